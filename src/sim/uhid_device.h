#pragma once
// The recorder's HID device made by the kernel from /dev/uhid: it enumerates
// on the USB bus with the recorder's ids, hidraw gives it to hidapi, and the
// program's reports reach us as the device's output reports. One vendor-defined
// 64-byte input report and one 64-byte output report, without report ids, as
// the recorder's interface has them.

#include "sim/recorder_transport.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

struct uhid_event;

class UhidDevice {
public:
    UhidDevice() = default;
    ~UhidDevice() { destroy(); }
    UhidDevice(const UhidDevice &) = delete;
    UhidDevice &operator=(const UhidDevice &) = delete;

    static constexpr const char *DefaultNode = "/dev/uhid";

    // An error text or empty.
    QString create(const HidIdentity &identity, const QString &node = QString::fromLatin1(DefaultNode));
    void destroy();
    int fd() const { return m_fd; }
    // One event from the kernel (call when fd() is readable); true with
    // report set when it was an output report. Requests for feature reports
    // get an error reply, so no reader waits for one.
    bool readOutputReport(QByteArray &report);
    bool sendInputReport(const InputReport &report);

    // The event that makes the device.
    static void fillCreate(uhid_event &event, const HidIdentity &identity);

private:
    bool writeEvent(const uhid_event &event);

    int m_fd = -1;
    std::optional<std::chrono::steady_clock::time_point> m_lastInputAt;
};
