// The simulator's wire as the program reads it, over a real socket: a hello
// datagram of any bytes (vendor, product, product string), then input reports
// of any length. An open takes only the hello of the ids asked for, with its
// product string as sent; a read never gives more than the report holds or
// the buffer takes, and the end of the connection reads as a gone device.
//
// Input: the hello's length (two bytes, little-endian) and the hello, then
// reports, each a length byte and its bytes.

#include "device/recorder_map.h"
#include "device/socket_hid_port.h"
#include "fuzz_support.h"

#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int MaxReports = 32;
constexpr int HelloBufferSize = 512; // SocketHidPort reads the hello into as much

struct Listener {
    QTemporaryDir dir;
    int fd = -1;

    Listener()
    {
        const QByteArray path = SocketHidPort::socketPath(dir.path()).toLocal8Bit();
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        FUZZ_CHECK(size_t(path.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        FUZZ_CHECK(fd >= 0);
        FUZZ_CHECK(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
        FUZZ_CHECK(::listen(fd, 4) == 0);
    }
};

// Accepts one connection, sends everything at once and closes it: all is
// queued before the program reads, so a run depends on the input alone.
// sent counts the reports that went out before the socket's buffer was full.
void serve(int listenFd, const QByteArray &hello, const QList<QByteArray> &reports, int &sent)
{
    pollfd p { listenFd, POLLIN, 0 };
    if (::poll(&p, 1, 5000) <= 0)
        return;
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    ::send(fd, hello.constData(), size_t(hello.size()), MSG_NOSIGNAL);
    for (const QByteArray &report : reports) {
        if (::send(fd, report.constData(), size_t(report.size()), MSG_NOSIGNAL | MSG_DONTWAIT) != report.size())
            break;
        ++sent;
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Listener listener;

    FuzzInput input(data, size);
    const QByteArray hello = input.piece16();
    QList<QByteArray> reports;
    while (!input.atEnd() && reports.size() < MaxReports)
        reports.append(input.piece8());

    int sent = 0;
    std::thread recorder(serve, listener.fd, std::cref(hello), std::cref(reports), std::ref(sent));
    SocketHidPort port(listener.dir.path());
    std::unique_ptr<HidDevice> device = port.open(RecorderVendorId, RecorderProductIds[0]);
    recorder.join();

    const QByteArray received = hello.left(HelloBufferSize);
    const bool ours = received.size() >= 4 && uint8_t(received[0]) == (RecorderVendorId & 0xFF)
        && uint8_t(received[1]) == RecorderVendorId >> 8 && uint8_t(received[2]) == RecorderProductIds[0]
        && uint8_t(received[3]) == 0;
    FUZZ_CHECK(bool(device) == ours);
    if (!device)
        return 0;
    FUZZ_CHECK(device->productString() == QString::fromUtf8(received.mid(4)));

    uint8_t buffer[InputReportSize];
    for (const QByteArray &report : reports.first(sent)) {
        const int got = device->read(buffer, InputReportSize, 0);
        if (report.isEmpty()) {
            // An empty datagram cannot be told from the end of the connection.
            FUZZ_CHECK(got == -1);
            return 0;
        }
        FUZZ_CHECK(got == std::min(int(report.size()), InputReportSize));
        FUZZ_CHECK(std::memcmp(buffer, report.constData(), size_t(got)) == 0);
    }
    FUZZ_CHECK(device->read(buffer, InputReportSize, 0) == -1);
    return 0;
}
