#include "sim/uhid_device.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/uhid.h>
#include <thread>
#include <unistd.h>

namespace {

// Usage page 0xFF00 (vendor), one 64-byte input and one 64-byte output report.
constexpr uint8_t ReportDescriptor[] = { 0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF,
    0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01, 0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0 };

// hidapi gives up on a device whose node reports a hang-up, even with a report
// still queued: a reply sent just before the device goes must have been read
// by then. The program reads a reply as soon as it is there.
constexpr std::chrono::milliseconds ReplyReadMs(250);

// The kernel's name field holds this many bytes with its terminating zero;
// a product string cut there keeps whole characters.
QByteArray nameBytes(const QString &productString, size_t room)
{
    QString name = productString;
    while (size_t(name.toUtf8().size()) >= room)
        name.chop(1);
    return name.toUtf8();
}

} // namespace

void UhidDevice::fillCreate(uhid_event &event, const HidIdentity &identity)
{
    std::memset(&event, 0, sizeof event);
    event.type = UHID_CREATE2;
    uhid_create2_req &create = event.u.create2;
    const QByteArray name = nameBytes(identity.productString, sizeof create.name);
    std::memcpy(create.name, name.constData(), size_t(name.size()));
    create.rd_size = sizeof ReportDescriptor;
    std::memcpy(create.rd_data, ReportDescriptor, sizeof ReportDescriptor);
    create.bus = BUS_USB;
    create.vendor = identity.vendorId;
    create.product = identity.productId;
}

QString UhidDevice::create(const HidIdentity &identity, const QString &node)
{
    destroy();
    m_fd = ::open(node.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        return QStringLiteral("%1: %2").arg(node, QString::fromLocal8Bit(std::strerror(errno)));
    uhid_event event;
    fillCreate(event, identity);
    if (!writeEvent(event)) {
        const QString error
            = QStringLiteral("%1: UHID_CREATE2: %2").arg(node, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(std::exchange(m_fd, -1));
        return error;
    }
    return QString();
}

void UhidDevice::destroy()
{
    if (m_fd < 0)
        return;
    if (m_lastInputAt) {
        const auto readBy = *m_lastInputAt + ReplyReadMs;
        if (std::chrono::steady_clock::now() < readBy)
            std::this_thread::sleep_until(readBy);
    }
    uhid_event event;
    std::memset(&event, 0, sizeof event);
    event.type = UHID_DESTROY;
    writeEvent(event); // closing destroys it as well
    ::close(std::exchange(m_fd, -1));
    m_lastInputAt.reset();
}

bool UhidDevice::writeEvent(const uhid_event &event)
{
    for (;;) {
        const ssize_t written = ::write(m_fd, &event, sizeof event);
        if (written < 0 && errno == EINTR)
            continue;
        return written == ssize_t(sizeof event);
    }
}

bool UhidDevice::readOutputReport(QByteArray &report)
{
    if (m_fd < 0)
        return false;
    uhid_event event;
    const ssize_t got = ::read(m_fd, &event, sizeof event);
    if (got < ssize_t(sizeof event.type))
        return false;
    switch (event.type) {
    case UHID_OUTPUT: {
        const uhid_output_req &output = event.u.output;
        if (output.rtype != UHID_OUTPUT_REPORT)
            return false;
        report = QByteArray(
            reinterpret_cast<const char *>(output.data), std::min<int>(output.size, UHID_DATA_MAX));
        return true;
    }
    case UHID_GET_REPORT: {
        const uint32_t id = event.u.get_report.id;
        std::memset(&event, 0, sizeof event);
        event.type = UHID_GET_REPORT_REPLY;
        event.u.get_report_reply.id = id;
        event.u.get_report_reply.err = EIO;
        writeEvent(event);
        return false;
    }
    case UHID_SET_REPORT: {
        const uint32_t id = event.u.set_report.id;
        std::memset(&event, 0, sizeof event);
        event.type = UHID_SET_REPORT_REPLY;
        event.u.set_report_reply.id = id;
        event.u.set_report_reply.err = EIO;
        writeEvent(event);
        return false;
    }
    default:
        // Start, stop, open and close change nothing for the recorder.
        return false;
    }
}

bool UhidDevice::sendInputReport(const InputReport &report)
{
    if (m_fd < 0)
        return false;
    uhid_event event;
    std::memset(&event, 0, sizeof event);
    event.type = UHID_INPUT2;
    event.u.input2.size = uint16_t(report.size());
    std::memcpy(event.u.input2.data, report.data(), report.size());
    if (!writeEvent(event))
        return false;
    m_lastInputAt = std::chrono::steady_clock::now();
    return true;
}
