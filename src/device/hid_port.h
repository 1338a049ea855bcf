#pragma once
// The seam to the recorder's HID interface: hidapi for a real recorder, a
// Unix socket for zegarnik-recorder-sim, and in-process doubles in tests.

#include <QString>
#include <cstdint>
#include <memory>

// One opened HID device. Closing is destruction.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    virtual QString productString() = 0;
    // Writes one output report (report id first); returns the bytes written or -1.
    virtual int write(const uint8_t *report, int size) = 0;
    // Reads one input report (report id removed) into buffer, waiting at most
    // timeoutMs; returns its length, 0 on time-out, -1 when the device is gone.
    virtual int read(uint8_t *buffer, int size, int timeoutMs) = 0;
};

class HidPort {
public:
    virtual ~HidPort() = default;
    // Null when no device with these ids is present.
    virtual std::unique_ptr<HidDevice> open(uint16_t vendorId, uint16_t productId) = 0;
};

// The socket backend when ZEGARNIK_SIMULATOR names a folder, hidapi otherwise.
std::unique_ptr<HidPort> createHidPort();

// Tests hand the command-line tool an in-process recorder: while set,
// createHidPort returns ports that forward to this one. Null restores the default.
void setHidPortForTesting(HidPort *port);
