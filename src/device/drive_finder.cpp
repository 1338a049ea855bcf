#include "device/drive_finder.h"

#include "device/udisks_mount.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <unistd.h>

namespace {

class VolumeDriveFinder final : public DriveFinder {
public:
    std::optional<QString> findRecorderDrive() override
    {
        for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
            if (volume.isValid() && volume.isReady() && volume.name() == QLatin1String(RecorderDriveLabel))
                return volume.rootPath();
        }
        return std::nullopt;
    }
    std::unique_ptr<TemporaryMount> mountRecorderDrive(QString &problem) override
    {
        return mountLabelledVolume(QLatin1String(RecorderDriveLabel), problem);
    }
};

class FolderDriveFinder final : public DriveFinder {
public:
    explicit FolderDriveFinder(const QString &folder)
        : m_drive(folder)
    { }
    std::optional<QString> findRecorderDrive() override
    {
        if (QFileInfo(m_drive).isDir())
            return m_drive;
        return std::nullopt;
    }

private:
    QString m_drive;
};

} // namespace

std::unique_ptr<DriveFinder> createFolderDriveFinder(const QString &folder)
{
    return std::make_unique<FolderDriveFinder>(folder);
}

std::unique_ptr<DriveFinder> createDriveFinder()
{
    // zegarnik-recorder-sim keeps its drive in a folder while it is in drive mode.
    const QString simulator = qEnvironmentVariable("ZEGARNIK_SIMULATOR");
    if (!simulator.isEmpty())
        return createFolderDriveFinder(QDir(simulator).filePath(QStringLiteral("drive")));
    return std::make_unique<VolumeDriveFinder>();
}

bool requestHidMode(const QString &driveRoot)
{
    // ReadWrite keeps the file's length; ExistingOnly never creates one.
    QFile readme(QDir(driveRoot).filePath(QStringLiteral("readme")));
    if (!readme.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray command("sdlncrlt");
    if (readme.write(command) != command.size() || !readme.flush())
        return false;
    // The recorder reads its flash, not our page cache: on a volume mounted
    // without "flush" the kernel would write the word back only some 30 s later.
    return ::fdatasync(readme.handle()) == 0;
}
