#include "sim/usb_transport.h"

#include "sim/simulated_drive.h"
#include "sim/volume_tools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QByteArray HidCommand("sdlncrlt");

// A flash poll well inside the time between the program's write and its
// first open, so the moment of arrival is known to a few tens of ms.
constexpr int FlashPollMs = 20;
// usb-storage waits a second before it scans a new stick; a slow virtual
// machine takes longer still.
constexpr int PlugTimeoutMs = 30000;

} // namespace

UsbTransport::UsbTransport(
    const QString &folder, const UsbRecorderOptions &options, std::function<void(const QString &)> notice)
    : m_folder(folder)
    , m_options(options)
    , m_notice(std::move(notice))
    , m_stick(options.stick)
    , m_mountPoint(QStringLiteral("/media/%1/ZGR Disk").arg(options.mountUser))
{ }

UsbTransport::~UsbTransport()
{
    if (m_readmeWrites >= 0)
        ::close(m_readmeWrites);
}

QString UsbTransport::writtenAtPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("readme-written-at"));
}

QString UsbTransport::switchedAtPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("switched-at"));
}

int UsbTransport::driveWatchMs() const
{
    return FlashPollMs;
}

QString UsbTransport::showDrive()
{
    // Pulled out first, so the drive always arrives as a fresh plug, whatever
    // state an earlier run or the boot left the stick in.
    if (const QString error = removeDrive(); !error.isEmpty())
        return error;
    if (const QString error = m_stick.setAuthorized(true); !error.isEmpty())
        return error;
    const QString device = m_stick.waitForVolume(PlugTimeoutMs);
    if (device.isEmpty())
        return QStringLiteral("%1: brak woluminu FAT po %2 s")
            .arg(m_stick.usbDevice())
            .arg(PlugTimeoutMs / 1000);
    if (const QString error = prepareVolume(device); !error.isEmpty())
        return error;
    ++m_plugs;
    if (m_options.mount) {
        if (const QString error = mountVolume(device, m_mountPoint, m_options.uid, m_options.gid);
            !error.isEmpty())
            return error;
        m_notice(QStringLiteral("Dysk: %1 w %2").arg(device, m_mountPoint));
        watchMountedReadme();
    } else {
        m_notice(QStringLiteral("Dysk: %1").arg(device));
    }
    return QString();
}

QString UsbTransport::prepareVolume(const QString &device)
{
    // A fresh readme on every plug: the switch word the program left in the
    // last one would switch the recorder at once. The time in it makes its
    // first bytes found nowhere else on the stick.
    const QByteArray readme = QStringLiteral("Rejestrator czasu pracy - dysk rejestratora (%1).\r\n")
                                  .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
                                  .toUtf8();
    if (const QString error = putFile(device, QStringLiteral("readme"), readme); !error.isEmpty())
        return error;
    // The first plug shows the stick as it was given (a scenario chooses
    // whether the installer is on it); the recorder comes back with its
    // installer, as after an image update.
    if (m_plugs > 0) {
        if (const QString error
            = putFile(device, QStringLiteral("setup.exe"), SimulatedDrive::installerStandIn());
            !error.isEmpty())
            return error;
    }
    return m_watch.start(device, readme);
}

// inotify sees a write when it reaches the page cache, long before any
// write-back: the moment the program wrote.
void UsbTransport::watchMountedReadme()
{
    m_writtenAt = 0;
    if (m_readmeWrites < 0)
        m_readmeWrites = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_readmeWrites < 0
        || ::inotify_add_watch(m_readmeWrites, QFile::encodeName(m_mountPoint + QStringLiteral("/readme")).constData(),
               IN_MODIFY)
            < 0)
        m_notice(QStringLiteral("inotify: nie można obserwować %1/readme").arg(m_mountPoint));
}

void UsbTransport::noteReadmeWrites()
{
    if (m_readmeWrites < 0)
        return;
    alignas(inotify_event) char buffer[4096];
    bool written = false;
    while (::read(m_readmeWrites, buffer, sizeof buffer) > 0)
        written = true;
    if (written && m_writtenAt == 0) {
        m_writtenAt = QDateTime::currentMSecsSinceEpoch();
        m_notice(QStringLiteral("Zapis do readme w pamięci podręcznej: %1").arg(m_writtenAt));
    }
}

void UsbTransport::keepTime(const QString &path, qint64 at)
{
    QSaveFile file(path);
    const QByteArray line = QByteArray::number(at) + '\n';
    if (!QDir().mkpath(m_folder) || !file.open(QIODevice::WriteOnly) || file.write(line) != line.size()
        || !file.commit())
        m_notice(QStringLiteral("nie można zapisać %1").arg(file.fileName()));
}

QString UsbTransport::removeDrive()
{
    m_watch.close();
    if (m_readmeWrites >= 0) {
        // Its watch went with the unmount; a new plug makes a new one.
        ::close(m_readmeWrites);
        m_readmeWrites = -1;
    }
    // Also a mount an earlier run left behind.
    const QString error = isMountPoint(m_mountPoint) ? unmountLazily(m_mountPoint) : QString();
    const QString unplugError = m_stick.setAuthorized(false);
    return error.isEmpty() ? unplugError : error;
}

bool UsbTransport::hidRequested()
{
    noteReadmeWrites();
    if (!m_watch.isWatching() || !m_watch.sectorStartsWith(HidCommand))
        return false;
    const qint64 at = QDateTime::currentMSecsSinceEpoch();
    m_notice(QStringLiteral("Słowo sdlncrlt na nośniku: %1").arg(at));
    if (m_writtenAt != 0)
        keepTime(writtenAtPath(m_folder), m_writtenAt);
    keepTime(switchedAtPath(m_folder), at);
    return true;
}
