#include "sim/simulator_server.h"

#include "device/socket_hid_port.h"
#include "sim/simulated_recorder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

SimulatorServer::SimulatorServer(SimulatedRecorder &recorder, const QString &folder)
    : m_recorder(recorder)
    , m_path(SocketHidPort::socketPath(folder))
{
    if (::pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_stopPipe[0] = m_stopPipe[1] = -1;
}

SimulatorServer::~SimulatorServer()
{
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        QFile::remove(m_path);
    }
    for (int fd : m_stopPipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

QString SimulatorServer::listen()
{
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

void SimulatorServer::stop()
{
    const char byte = 1;
    if (m_stopPipe[1] >= 0) [[maybe_unused]]
        const ssize_t written = ::write(m_stopPipe[1], &byte, 1);
}

// Waits for fd or the stop pipe; true when fd is readable and no stop was asked.
bool SimulatorServer::waitReadable(int fd)
{
    pollfd fds[2] = { { fd, POLLIN, 0 }, { m_stopPipe[0], POLLIN, 0 } };
    for (;;) {
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || fds[1].revents != 0)
            return false;
        return fds[0].revents != 0;
    }
}

void SimulatorServer::run()
{
    if (m_listenFd < 0)
        return;
    while (waitReadable(m_listenFd)) {
        const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        serveClient(client);
        ::close(client);
    }
}

void SimulatorServer::serveClient(int client)
{
    if (m_recorder.unplugged())
        return;
    QByteArray hello;
    hello.append(char(m_recorder.vendorId & 0xFF)).append(char(m_recorder.vendorId >> 8));
    hello.append(char(m_recorder.productId & 0xFF)).append(char(m_recorder.productId >> 8));
    hello.append(m_recorder.productString.toUtf8());
    if (::send(client, hello.constData(), size_t(hello.size()), MSG_NOSIGNAL) < 0)
        return;
    const int bootCount = m_recorder.bootCount();
    std::vector<InputReport> replies;
    uint8_t report[512];
    while (waitReadable(client)) {
        const ssize_t got = ::recv(client, report, sizeof report, 0);
        if (got <= 0 || m_recorder.unplugged())
            return;
        replies.clear();
        m_recorder.handleOutputReport(report, int(got), replies);
        for (const InputReport &reply : replies) {
            if (::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
                return;
        }
        if (m_recorder.bootCount() != bootCount)
            return;
    }
}
