/*
 * Finds and drives a USB stick through sysfs. setAuthorized writes the port's authorized switch to
 * plug or pull the device. blockDevices matches block class entries whose real path lies under the
 * stick's. waitForVolume polls those nodes until one probes as FAT or the time runs out.
 */
#include "sim/usb_stick.h"

#include "sim/volume_tools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

UsbStick::UsbStick(const QString &usbDevice, const QString &sysRoot, const QString &devRoot)
    : m_usbDevice(usbDevice)
    , m_sysRoot(sysRoot)
    , m_devRoot(devRoot)
{ }

QString UsbStick::setAuthorized(bool authorized) const
{
    QFile file(QDir(m_usbDevice).filePath(QStringLiteral("authorized")));
    const QByteArray value = authorized ? "1\n" : "0\n";
    // ExistingOnly keeps a wrong path from creating a plain file, and Unbuffered makes the
    // kernel's refusal show in the write's result.
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)
        || file.write(value) != value.size())
        return QStringLiteral("nie można zapisać %1: %2").arg(file.fileName(), file.errorString());
    return QString();
}

QStringList UsbStick::blockDevices() const
{
    // Every block device's sysfs entry lies below the USB device it came from.
    const QString stick = QFileInfo(m_usbDevice).canonicalFilePath() + QLatin1Char('/');
    // The added slash keeps port 1-1 from matching 1-10. An empty canonical path, as when the
    // device is gone, leaves just the slash, which every entry would match.
    if (stick.size() == 1)
        return {};
    const QDir classBlock(m_sysRoot + QStringLiteral("/class/block"));
    QStringList disks;
    QStringList partitions;
    for (const QString &name : classBlock.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString entry = QFileInfo(classBlock.filePath(name)).canonicalFilePath();
        if (!entry.startsWith(stick))
            continue;
        const QString node = m_devRoot + QLatin1Char('/') + name;
        (QFileInfo::exists(entry + QStringLiteral("/partition")) ? partitions : disks).append(node);
    }
    return disks + partitions;
}

QString UsbStick::waitForVolume(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QStringList nodes = blockDevices();
        const auto volume = std::find_if(nodes.begin(), nodes.end(),
            [](const QString &node) { return QFileInfo::exists(node) && holdsFatVolume(node); });
        if (volume != nodes.end())
            return *volume;
        // The deadline is checked after a probe, so even a zero timeout looks once; the probe's
        // own running time can carry the wait past the deadline.
        if (deadline.hasExpired())
            return QString();
        QThread::msleep(100);
    }
}
