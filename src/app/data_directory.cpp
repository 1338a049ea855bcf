#include "app/data_directory.h"

#include <QDir>
#include <QStandardPaths>

QString desktopDataDirectory()
{
    // GenericDataLocation plus our own lower-case name rather than
    // AppDataLocation: the latter follows the application name ("Zegarnik")
    // and the organisation name, and the folder must not move when either
    // changes.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("zegarnik"));
}

QString chooseDataDirectory(const QStringList &arguments, const QString &workingDir)
{
    const bool fromDesktop = arguments.size() > 1 && arguments.mid(1).contains(desktopStartOption());
    const QString dir = QDir::cleanPath(
        QDir(workingDir).absoluteFilePath(fromDesktop ? desktopDataDirectory() : QStringLiteral(".")));
    QDir().mkpath(dir);
    return dir;
}
