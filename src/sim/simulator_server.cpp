#include "sim/simulator_server.h"

#include "device/socket_hid_port.h"
#include "sim/simulated_recorder.h"
#include "sim/simulator_console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How often the drive's readme is looked at: well inside the program's 3 s
// between writing the switch and opening the device.
constexpr int DriveWatchMs = 150;

} // namespace

SimulatorServer::SimulatorServer(SimulatedRecorder &recorder, const QString &folder)
    : m_recorder(recorder)
    , m_drive(folder)
    , m_folder(folder)
    , m_path(SocketHidPort::socketPath(folder))
{
    if (::pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_stopPipe[0] = m_stopPipe[1] = -1;
}

SimulatorServer::~SimulatorServer()
{
    // Gone as a pulled-out recorder is: neither a socket nor a drive is left.
    closeSocket();
    if (m_isDrive)
        m_drive.remove();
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
    if (as == StartAs::Hid)
        return becomeHid();
    return becomeDrive();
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
    m_drive.remove();
    m_isDrive = false;
    return listen();
}

QString SimulatorServer::listen()
{
    if (!QDir().mkpath(QFileInfo(m_path).path()))
        return QStringLiteral("nie można utworzyć %1").arg(QFileInfo(m_path).path());
    const QByteArray path = m_path.toLocal8Bit();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return QStringLiteral("socket path too long: %1").arg(m_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QFile::remove(m_path);
    m_listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (::bind(m_listenFd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listenFd, 4) != 0) {
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(m_listenFd);
        m_listenFd = -1;
        return error;
    }
    return QString();
}

QString SimulatorServer::becomeDrive()
{
    // No socket file at all, so an open fails at once instead of waiting for a hello.
    closeSocket();
    m_recorder.driveMode = false;
    m_isDrive = true;
    return m_drive.show();
}

void SimulatorServer::closeSocket()
{
    dropClient();
    stopListening();
    m_backAt.reset();
}

void SimulatorServer::stopListening()
{
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        QFile::remove(m_path);
    }
}

void SimulatorServer::dropClient()
{
    if (m_clientFd >= 0) {
        ::close(m_clientFd);
        m_clientFd = -1;
    }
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
        return DriveWatchMs;
    if (!m_backAt)
        return -1;
    using namespace std::chrono;
    const auto left = ceil<milliseconds>(*m_backAt - steady_clock::now()).count();
    return int(std::max<decltype(left)>(left, 0));
}

QString SimulatorServer::serve()
{
    if (!m_isDrive && m_listenFd < 0 && !m_backAt)
        return QStringLiteral("nie uruchomiono");
    for (;;) {
        // While restarting there is neither a client nor a listening socket to watch: the wait
        // ends when the restart does.
        pollfd fds[3] = { { m_stopPipe[0], POLLIN, 0 }, { m_console ? m_console->inputFd() : -1, POLLIN, 0 },
            { m_clientFd >= 0 ? m_clientFd : m_listenFd, POLLIN, 0 } };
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
        if (m_isDrive && m_drive.hidRequested())
            error = becomeHid();
        else if (m_backAt && std::chrono::steady_clock::now() >= *m_backAt) {
            m_backAt.reset();
            // The bootloader answers as a HID device; the firmware starts as
            // when the recorder is plugged in, with its drive.
            error = m_recorder.inBootloader ? listen() : becomeDrive();
        } else if (fds[2].revents != 0 && fds[2].fd == m_clientFd)
            error = serveReport();
        else if (fds[2].revents != 0 && fds[2].fd == m_listenFd)
            acceptClient();
        if (!error.isEmpty())
            return error;
    }
}

void SimulatorServer::acceptClient()
{
    m_clientFd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (m_clientFd < 0)
        return;
    if (m_recorder.unplugged()) {
        dropClient();
        return;
    }
    m_clientBootCount = m_recorder.bootCount();
    QByteArray hello;
    hello.append(char(m_recorder.vendorId & 0xFF)).append(char(m_recorder.vendorId >> 8));
    hello.append(char(m_recorder.productId & 0xFF)).append(char(m_recorder.productId >> 8));
    hello.append(m_recorder.productString.toUtf8());
    if (::send(m_clientFd, hello.constData(), size_t(hello.size()), MSG_NOSIGNAL) < 0)
        dropClient();
}

QString SimulatorServer::serveReport()
{
    uint8_t report[512];
    const ssize_t got = ::recv(m_clientFd, report, sizeof report, 0);
    if (got <= 0 || m_recorder.unplugged()) {
        dropClient();
        return QString();
    }
    std::vector<InputReport> replies;
    m_recorder.handleOutputReport(report, int(got), replies);
    const bool restarted = m_recorder.bootCount() != m_clientBootCount;
    // Gone from the bus, and what was written kept, before the acknowledgement
    // is out: whoever reads it and opens again finds no recorder, never the one
    // that is about to leave, and finds the files that go with the restart.
    QString error;
    if (restarted || m_recorder.driveMode) {
        stopListening();
        error = keepWritten();
    }
    for (const InputReport &reply : replies) {
        if (::send(m_clientFd, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) {
            dropClient();
            break;
        }
    }
    if (m_recorder.driveMode) {
        const QString driveError = becomeDrive();
        return error.isEmpty() ? driveError : error;
    }
    if (restarted) {
        dropClient();
        m_backAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_restartMs);
    }
    return error;
}
