/*
 * Wraps external tools for the stick's volume. runTool starts a program with a time limit and
 * turns a failure into a text naming the command. blkid probes the file system type, mcopy puts a
 * file onto the unmounted volume before the device is synced, and mount and umount attach and
 * detach the volume. Each function returns an error text or empty, except holdsFatVolume and
 * isMountPoint, which answer yes or no.
 */
#include "sim/volume_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int ToolTimeoutMs = 30000;

} // namespace

QString runTool(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // mtools otherwise refuses a volume whose size fits no floppy geometry.
    environment.insert(QStringLiteral("MTOOLS_SKIP_CHECK"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    // When no output is wanted, stderr joins stdout so a failure's text carries both; when output
    // is wanted, stderr stays out of the returned bytes.
    process.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::MergedChannels);
    process.start(program, arguments);
    const QString command = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    if (!process.waitForStarted())
        return QStringLiteral("%1: %2").arg(command, process.errorString());
    // A tool still running after 30 s is killed and reaped before the error is returned.
    if (!process.waitForFinished(ToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("%1: nie skończył się w %2 s").arg(command).arg(ToolTimeoutMs / 1000);
    }
    const QByteArray out = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // With merged channels the error stream is empty, so this is just the merged output.
        const QByteArray said = (out + process.readAllStandardError()).trimmed();
        return QStringLiteral("%1: kod %2 %3")
            .arg(command)
            .arg(process.exitCode())
            .arg(QString::fromLocal8Bit(said));
    }
    if (output)
        *output = out;
    return QString();
}

namespace {

// Probing the device itself, not udev's cache, which may lag behind a fresh plug.
QByteArray probe(const QString &device, const QString &tag)
{
    QByteArray value;
    if (!runTool(QStringLiteral("blkid"),
            { QStringLiteral("-p"), QStringLiteral("-o"), QStringLiteral("value"), QStringLiteral("-s"), tag,
                device },
            &value)
             .isEmpty())
        return QByteArray();
    // Any failing run, including a device on which blkid finds nothing, gives empty, so
    // holdsFatVolume answers false.
    return value.endsWith('\n') ? value.chopped(1) : value;
}

} // namespace

bool holdsFatVolume(const QString &device)
{
    return probe(device, QStringLiteral("TYPE")) == "vfat";
}

QString putFile(const QString &device, const QString &name, const QByteArray &bytes)
{
    QTemporaryFile file;
    // The flush puts the bytes into the file before mcopy reads it by name.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("nie można zapisać %1").arg(file.fileName());
    const QString error = runTool(QStringLiteral("mcopy"),
        { QStringLiteral("-o"), QStringLiteral("-i"), device, file.fileName(), QStringLiteral("::") + name });
    if (!error.isEmpty())
        return error;
    // Whoever else has the device open (udev probing after the write) would
    // otherwise keep the blocks in the page cache after mcopy's close.
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced ? QString() : QStringLiteral("nie można zapisać %1 na %2").arg(name, device);
}

QString mountVolume(const QString &device, const QString &mountPoint, uid_t uid, gid_t gid)
{
    if (!QDir().mkpath(mountPoint))
        return QStringLiteral("nie można utworzyć %1").arg(mountPoint);
    // uid and gid give the files to the user; shortname=mixed and utf8 set how FAT names are
    // shown.
    const QString options = QStringLiteral("uid=%1,gid=%2,shortname=mixed,utf8").arg(uid).arg(gid);
    return runTool(QStringLiteral("mount"),
        { QStringLiteral("-t"), QStringLiteral("vfat"), QStringLiteral("-o"), options, device, mountPoint });
}

bool isMountPoint(const QString &path)
{
    const QStorageInfo storage(path);
    // A path is a mount point only when the volume holding it has that path as its root; a missing
    // path gives an invalid storage and so false.
    return storage.isValid() && QFileInfo(storage.rootPath()) == QFileInfo(path);
}

QString unmountLazily(const QString &mountPoint)
{
    const QString error = runTool(QStringLiteral("umount"), { QStringLiteral("-l"), mountPoint });
    // Removes the folder mountVolume made; a failure here is ignored and only umount's error is
    // returned.
    QDir().rmdir(mountPoint);
    return error;
}
