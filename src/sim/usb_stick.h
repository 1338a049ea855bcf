#pragma once
// A USB stick as the computer sees it, plugged in and pulled out through its
// authorized switch in sysfs (the port stays, the device goes and comes as
// with a real plug), with the block devices the kernel makes for it.

#include <QString>
#include <QStringList>

class UsbStick {
public:
    // usbDevice: /sys/bus/usb/devices/<port>; the roots change only in tests.
    explicit UsbStick(const QString &usbDevice, const QString &sysRoot = QStringLiteral("/sys"),
        const QString &devRoot = QStringLiteral("/dev"));

    QString usbDevice() const { return m_usbDevice; }
    // An error text or empty.
    QString setAuthorized(bool authorized) const;
    // The nodes of the stick's disk and its partitions, the disk first.
    QStringList blockDevices() const;
    // The node holding the FAT volume once the kernel has it, within timeoutMs;
    // empty when it did not come.
    QString waitForVolume(int timeoutMs) const;

private:
    QString m_usbDevice;
    QString m_sysRoot;
    QString m_devRoot;
};
