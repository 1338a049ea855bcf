#pragma once
// How a simulated recorder shows itself to the computer: as its drive while it
// is one, as its HID device while it is that. SimulatorServer runs the
// recorder's life cycle over any of them, so zegarnik-recorder-sim (the socket
// wire and a drive folder) and zegarnik-recorder-usb (the kernel's uhid and a
// real USB stick) share every decision about when the recorder is what.

#include "sim/simulated_recorder.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// What a HID open sees of the recorder.
struct HidIdentity {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString productString;
};

class RecorderTransport {
public:
    virtual ~RecorderTransport() = default;

    // A fresh drive, as the recorder shows it when plugged in; an error text or empty.
    virtual QString showDrive() = 0;
    virtual QString removeDrive() = 0;
    // Whether "sdlncrlt" has reached the start of the drive's readme.
    virtual bool hidRequested() = 0;
    // How often hidRequested() is asked while the drive is shown.
    virtual int driveWatchMs() const = 0;

    virtual QString showHid(const HidIdentity &identity) = 0;
    // The recorder is about to leave the bus: nobody may open it any more,
    // while whoever holds it open still gets its last replies.
    virtual void refuseOpens() = 0;
    // Off the bus, as on a restart or when the drive comes back.
    virtual void removeHid() = 0;
    // Pulled out: whoever holds the device open loses it and no open succeeds
    // until the recorder shows itself again.
    virtual void pullOut() = 0;

    // Readable when input for the HID side waits; -1 when there is nothing to watch.
    virtual int hidFd() const = 0;
    // Takes what made hidFd() readable; true with report set when it was an
    // output report (65 bytes, report id first) for the recorder.
    virtual bool receiveOutputReport(QByteArray &report) = 0;
    // False when it could not be delivered.
    virtual bool sendInputReport(const InputReport &report) = 0;
};
