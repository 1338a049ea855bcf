#include "device/drive_finder.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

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
};

// zegarnik-recorder-sim keeps its drive in a folder while it is in drive mode.
class SimulatorDriveFinder final : public DriveFinder {
public:
    explicit SimulatorDriveFinder(const QString &folder)
        : m_drive(QDir(folder).filePath(QStringLiteral("drive")))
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

std::unique_ptr<DriveFinder> createDriveFinder()
{
    const QString simulator = qEnvironmentVariable("ZEGARNIK_SIMULATOR");
    if (!simulator.isEmpty())
        return std::make_unique<SimulatorDriveFinder>(simulator);
    return std::make_unique<VolumeDriveFinder>();
}

bool requestHidMode(const QString &driveRoot)
{
    // ReadWrite keeps the file's length; ExistingOnly never creates one.
    QFile readme(QDir(driveRoot).filePath(QStringLiteral("readme")));
    if (!readme.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray command("sdlncrlt");
    return readme.write(command) == command.size() && readme.flush();
}
