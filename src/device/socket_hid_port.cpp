/*
 * Implements HidPort over the simulator's Unix socket. open connects, checks the greeting's ids
 * and wraps the socket in a SocketHidDevice, which sends and receives one report per datagram. The
 * device owns the descriptor and closes it when destroyed.
 */
#include "device/socket_hid_port.h"

#include "device/recorder_map.h"

#include <QByteArray>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Waits for a datagram; true when one is ready, false on time-out or error.
bool waitReadable(int fd, int timeoutMs)
{
    pollfd p { fd, POLLIN, 0 };
    for (;;) {
        const int ready = ::poll(&p, 1, timeoutMs);
        // A signal interrupting poll is not a time-out, so the wait starts again with the full
        // time-out.
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

class SocketHidDevice final : public HidDevice {
public:
    SocketHidDevice(int fd, QString product)
        : m_fd(fd)
        , m_product(std::move(product))
    { }
    ~SocketHidDevice() override { ::close(m_fd); }

    QString productString() override { return m_product; }

    int write(const uint8_t *report, int size) override
    {
        // MSG_NOSIGNAL makes a closed peer fail the send with -1 instead of raising SIGPIPE.
        const ssize_t sent = ::send(m_fd, report, size_t(size), MSG_NOSIGNAL);
        return sent < 0 ? -1 : int(sent);
    }

    int read(uint8_t *buffer, int size, int timeoutMs) override
    {
        pollfd p { m_fd, POLLIN, 0 };
        int ready;
        do
            ready = ::poll(&p, 1, timeoutMs);
        while (ready < 0 && errno == EINTR);
        // 0 means no report within timeoutMs; callers can tell this apart from -1, which is an
        // error or a closed connection.
        if (ready == 0)
            return 0;
        if (ready < 0)
            return -1;
        uint8_t report[InputReportSize];
        const ssize_t got = ::recv(m_fd, report, sizeof report, 0);
        if (got <= 0) // 0: the simulator closed the connection, as an unplug
            return -1;
        // A report longer than the caller's buffer is cut to the buffer's size.
        const int n = std::min(int(got), size);
        std::memcpy(buffer, report, size_t(n));
        return n;
    }

private:
    int m_fd;
    QString m_product;
};

} // namespace

SocketHidPort::SocketHidPort(const QString &folder, int helloTimeoutMs)
    : m_folder(folder)
    , m_helloTimeoutMs(helloTimeoutMs)
{ }

QString SocketHidPort::socketPath(const QString &folder)
{
    return folder + QStringLiteral("/hid.sock");
}

std::unique_ptr<HidDevice> SocketHidPort::open(uint16_t vendorId, uint16_t productId)
{
    const QByteArray path = socketPath(m_folder).toLocal8Bit();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The length must stay below the size of sun_path so the zeroed address keeps a terminating
    // NUL.
    if (size_t(path.size()) >= sizeof address.sun_path)
        return nullptr;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return nullptr;
    }
    char hello[512];
    const ssize_t got = waitReadable(fd, m_helloTimeoutMs) ? ::recv(fd, hello, sizeof hello, 0) : -1;
    // No greeting within the hello time-out, or fewer than the four id bytes, counts as no device.
    if (got < 4) {
        ::close(fd);
        return nullptr;
    }
    // Little-endian: the bytes 0xC9, 0x1F read as 0x1FC9.
    const auto u16 = [&](int at) { return uint16_t(uint8_t(hello[at]) | uint8_t(hello[at + 1]) << 8); };
    // A different id closes the connection and returns null, so a caller trying several product
    // ids moves on to the next.
    if (u16(0) != vendorId || u16(2) != productId) {
        ::close(fd);
        return nullptr;
    }
    // Everything after the ids, up to the 512-byte buffer, is the product string.
    return std::make_unique<SocketHidDevice>(fd, QString::fromUtf8(hello + 4, got - 4));
}
