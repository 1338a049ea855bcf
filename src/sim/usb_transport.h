#pragma once
// zegarnik-recorder-usb's side of the recorder, through the real kernel: the
// drive is a USB stick plugged in and pulled out through sysfs and mounted as
// a desktop mounts it; the switch word counts once it is on the stick, read
// past the page cache as the recorder's flash sees it; the HID device is made
// with /dev/uhid, so hidapi finds it through hidraw like the real one.

#include "sim/flash_sector_watch.h"
#include "sim/recorder_transport.h"
#include "sim/uhid_device.h"
#include "sim/usb_recorder_options.h"
#include "sim/usb_stick.h"

#include <functional>

class UsbTransport final : public RecorderTransport {
public:
    // What was seen and done goes to notice, one line each.
    UsbTransport(const QString &folder, const UsbRecorderOptions &options,
        std::function<void(const QString &)> notice);

    ~UsbTransport() override;
    static QString switchedAtPath(const QString &folder);
    // When the program's write reached the mounted readme (the page cache):
    // set beside switched-at, so the time the word took to the stick is known.
    static QString writtenAtPath(const QString &folder);

    QString showDrive() override;
    QString removeDrive() override;
    bool hidRequested() override;
    int driveWatchMs() const override;

    QString showHid(const HidIdentity &identity) override { return m_hid.create(identity); }
    // A HID device cannot turn opens away and stay; it goes a moment later.
    void refuseOpens() override { }
    void removeHid() override { m_hid.destroy(); }
    void pullOut() override { m_hid.destroy(); }

    int hidFd() const override { return m_hid.fd(); }
    bool receiveOutputReport(QByteArray &report) override { return m_hid.readOutputReport(report); }
    bool sendInputReport(const InputReport &report) override { return m_hid.sendInputReport(report); }

private:
    QString prepareVolume(const QString &device);
    void watchMountedReadme();
    void noteReadmeWrites();
    void keepTime(const QString &path, qint64 at);

    QString m_folder;
    UsbRecorderOptions m_options;
    std::function<void(const QString &)> m_notice;
    UsbStick m_stick;
    FlashSectorWatch m_watch;
    UhidDevice m_hid;
    QString m_mountPoint; // as the automounter names it: the user, the drive's label
    int m_plugs = 0;
    int m_readmeWrites = -1; // inotify on the mounted readme
    qint64 m_writtenAt = 0;
};
