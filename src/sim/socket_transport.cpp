/*
 * Plays the recorder's HID side over a Unix seqpacket socket. showHid binds and listens on the
 * socket path. While no client is connected, hidFd is the listening descriptor, so when the caller
 * wakes on it, receiveOutputReport accepts a connection instead of reading. Each accepted client
 * first gets a hello built from the identity, then exchanges whole datagrams. A failed send, or a
 * recv of zero or less, drops the client, and the listener takes the next one. pullOut keeps
 * listening but closes each new connection at once, while stopListening also deletes the socket
 * file.
 */
#include "sim/socket_transport.h"

#include "device/socket_hid_port.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How often the drive's readme is looked at: well inside the program's 3 s
// between writing the switch and opening the device.
constexpr int DriveWatchMs = 150;

// The largest datagram taken from a client; anything longer is no report of ours.
constexpr size_t MaxDatagram = 512;

} // namespace

SocketTransport::SocketTransport(const QString &folder)
    : m_drive(folder)
    , m_path(SocketHidPort::socketPath(folder))
{ }

SocketTransport::~SocketTransport()
{
    removeHid();
}

QString SocketTransport::removeDrive()
{
    m_drive.remove();
    // The drive is a folder here, so removing it reports no error.
    return QString();
}

int SocketTransport::driveWatchMs() const
{
    return DriveWatchMs;
}

QString SocketTransport::showHid(const HidIdentity &identity)
{
    m_identity = identity;
    m_pulledOut = false;
    // The socket's parent folder may not exist yet, and bind would then fail with no such file.
    if (!QDir().mkpath(QFileInfo(m_path).path()))
        return QStringLiteral("nie można utworzyć %1").arg(QFileInfo(m_path).path());
    const QByteArray path = m_path.toLocal8Bit();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The test is >= because sun_path needs room for the terminating zero, which the zeroed
    // address leaves after the copied bytes.
    if (size_t(path.size()) >= sizeof address.sun_path)
        return QStringLiteral("socket path too long: %1").arg(m_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // A socket file left by an earlier run would make bind fail with address in use.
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

void SocketTransport::removeHid()
{
    dropClient();
    stopListening();
}

void SocketTransport::pullOut()
{
    // The socket file stays, as the device node of a recorder that stopped
    // answering would: a connection gets no hello, just its end.
    dropClient();
    m_pulledOut = true;
}

void SocketTransport::stopListening()
{
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        QFile::remove(m_path);
    }
}

void SocketTransport::dropClient()
{
    if (m_clientFd >= 0) {
        ::close(m_clientFd);
        m_clientFd = -1;
    }
}

bool SocketTransport::receiveOutputReport(QByteArray &report)
{
    // Without a client, readiness on hidFd means a connection is pending on the listener, so it is
    // accepted here and no report is returned.
    if (m_clientFd < 0) {
        acceptClient();
        return false;
    }
    report.resize(MaxDatagram);
    const ssize_t got = ::recv(m_clientFd, report.data(), MaxDatagram, 0);
    // Zero is the client's orderly close; after the drop, hidFd is the listener again.
    if (got <= 0) {
        dropClient();
        return false;
    }
    report.resize(got);
    return true;
}

void SocketTransport::acceptClient()
{
    if (m_listenFd < 0)
        return;
    m_clientFd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (m_clientFd < 0)
        return;
    if (m_pulledOut) {
        dropClient();
        return;
    }
    QByteArray hello;
    // Ids go low byte first: a vendorId of 0x1234 gives the bytes 0x34, 0x12.
    hello.append(char(m_identity.vendorId & 0xFF)).append(char(m_identity.vendorId >> 8));
    hello.append(char(m_identity.productId & 0xFF)).append(char(m_identity.productId >> 8));
    hello.append(m_identity.productString.toUtf8());
    // MSG_NOSIGNAL turns a send to a gone client into an EPIPE error instead of a SIGPIPE that
    // would end the process.
    if (::send(m_clientFd, hello.constData(), size_t(hello.size()), MSG_NOSIGNAL) < 0)
        dropClient();
}

bool SocketTransport::sendInputReport(const InputReport &report)
{
    // With no client the report is dropped, not queued.
    if (m_clientFd < 0)
        return false;
    if (::send(m_clientFd, report.data(), report.size(), MSG_NOSIGNAL) < 0) {
        dropClient();
        return false;
    }
    return true;
}
