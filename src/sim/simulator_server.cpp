#include "sim/simulator_server.h"

#include "sim/simulated_recorder.h"
#include "sim/simulator_console.h"
#include "sim/socket_transport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

SimulatorServer::SimulatorServer(SimulatedRecorder &recorder, const QString &folder)
    : SimulatorServer(recorder, folder, std::make_unique<SocketTransport>(folder))
{ }

SimulatorServer::SimulatorServer(
    SimulatedRecorder &recorder, const QString &folder, std::unique_ptr<RecorderTransport> transport)
    : m_recorder(recorder)
    , m_transport(std::move(transport))
    , m_folder(folder)
{
    if (::pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_stopPipe[0] = m_stopPipe[1] = -1;
}

SimulatorServer::~SimulatorServer()
{
    // Gone as a pulled-out recorder is: neither a HID device nor a drive is left.
    m_transport->removeHid();
    if (m_isDrive)
        m_transport->removeDrive();
    for (int fd : m_stopPipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

QString SimulatorServer::writtenImagePath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("written/app.img"));
}

QString SimulatorServer::writtenFirmwarePath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("written/firmware.bin"));
}

QString SimulatorServer::start(StartAs as)
{
    // Left by an earlier run they would pass for what this one wrote.
    QFile::remove(writtenImagePath(m_folder));
    QFile::remove(writtenFirmwarePath(m_folder));
    QDir().rmdir(QFileInfo(writtenImagePath(m_folder)).path());
    const QString error = as == StartAs::Hid ? becomeHid() : becomeDrive();
    m_started = error.isEmpty();
    return error;
}

void SimulatorServer::readCommands(int inputFd, int answerFd)
{
    m_console = std::make_unique<SimulatorConsole>(m_recorder, inputFd, answerFd);
}

void SimulatorServer::stop()
{
    const char byte = 1;
    if (m_stopPipe[1] >= 0) [[maybe_unused]]
        const ssize_t written = ::write(m_stopPipe[1], &byte, 1);
}

QString SimulatorServer::becomeHid()
{
    const QString error = m_transport->removeDrive();
    m_isDrive = false;
    return error.isEmpty() ? showHid() : error;
}

QString SimulatorServer::showHid()
{
    const QString error
        = m_transport->showHid({ m_recorder.vendorId, m_recorder.enumeratedProductId(), m_recorder.productString });
    // Pulled out before its first exchange: there, but nobody gets an answer.
    if (error.isEmpty() && m_recorder.unplugged())
        m_transport->pullOut();
    return error;
}

QString SimulatorServer::becomeDrive()
{
    m_transport->removeHid();
    m_backAt.reset();
    m_recorder.driveMode = false;
    m_isDrive = true;
    return m_transport->showDrive();
}

QString SimulatorServer::run()
{
    const QString error = serve();
    const QString keepError = keepWritten();
    return error.isEmpty() ? keepError : error;
}

QString SimulatorServer::keepWritten()
{
    const auto keep = [](const QString &path, const QByteArray &bytes, int committed, int &kept) {
        if (committed == kept)
            return QString();
        QSaveFile file(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly)
            || file.write(bytes) != bytes.size() || !file.commit())
            return QStringLiteral("nie można zapisać %1").arg(path);
        kept = committed;
        return QString();
    };
    const QString imageError = keep(
        writtenImagePath(m_folder), m_recorder.image, m_recorder.imageBlocksCommitted(), m_keptImageBlocks);
    const QString firmwareError = keep(writtenFirmwarePath(m_folder), m_recorder.firmware,
        m_recorder.firmwareBlocksCommitted(), m_keptFirmwareBlocks);
    return imageError.isEmpty() ? firmwareError : imageError;
}

int SimulatorServer::pollTimeoutMs() const
{
    if (m_isDrive)
        return m_transport->driveWatchMs();
    if (!m_backAt)
        return -1;
    using namespace std::chrono;
    const auto left = ceil<milliseconds>(*m_backAt - steady_clock::now()).count();
    return int(std::max<decltype(left)>(left, 0));
}

QString SimulatorServer::serve()
{
    if (!m_started)
        return QStringLiteral("nie uruchomiono");
    for (;;) {
        // While restarting there is no HID side to watch: the wait ends when the restart does.
        pollfd fds[3] = { { m_stopPipe[0], POLLIN, 0 }, { m_console ? m_console->inputFd() : -1, POLLIN, 0 },
            { m_isDrive ? -1 : m_transport->hidFd(), POLLIN, 0 } };
        const int ready = ::poll(fds, 3, pollTimeoutMs());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        if (fds[0].revents != 0)
            return QString();
        // Commands first: a card typed before a connection is there when it reads.
        if (fds[1].revents != 0 && !m_console->readAvailable())
            m_console.reset();
        QString error;
        if (m_isDrive && m_transport->hidRequested())
            error = becomeHid();
        else if (m_backAt && std::chrono::steady_clock::now() >= *m_backAt) {
            m_backAt.reset();
            // The bootloader answers as a HID device; the firmware starts as
            // when the recorder is plugged in, with its drive.
            error = m_recorder.inBootloader ? showHid() : becomeDrive();
        } else if (fds[2].fd >= 0 && fds[2].revents != 0)
            error = serveReport();
        if (!error.isEmpty())
            return error;
    }
}

QString SimulatorServer::serveReport()
{
    QByteArray report;
    if (!m_transport->receiveOutputReport(report))
        return QString();
    if (m_recorder.unplugged()) {
        m_transport->pullOut();
        return QString();
    }
    const int bootCount = m_recorder.bootCount();
    std::vector<InputReport> replies;
    m_recorder.handleOutputReport(
        reinterpret_cast<const uint8_t *>(report.constData()), int(report.size()), replies);
    const bool restarted = m_recorder.bootCount() != bootCount;
    // Nobody can open the recorder any more, and what was written is kept,
    // before the acknowledgement is out: whoever reads it and opens again finds
    // no recorder, never the one that is about to leave, and finds the files
    // that go with the restart.
    QString error;
    if (restarted || m_recorder.driveMode) {
        m_transport->refuseOpens();
        error = keepWritten();
    }
    for (const InputReport &reply : replies) {
        if (!m_transport->sendInputReport(reply))
            break;
    }
    if (m_recorder.driveMode) {
        const QString driveError = becomeDrive();
        return error.isEmpty() ? driveError : error;
    }
    if (restarted) {
        m_transport->removeHid();
        m_backAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_restartMs);
    }
    return error;
}
