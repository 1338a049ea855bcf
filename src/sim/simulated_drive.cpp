#include "sim/simulated_drive.h"

#include <QDir>
#include <QFile>

namespace {

const QByteArray HidCommand("sdlncrlt");

} // namespace

SimulatedDrive::SimulatedDrive(const QString &folder)
    : m_path(QDir(folder).filePath(QStringLiteral("drive")))
{ }

QString SimulatedDrive::show()
{
    if (!QDir().mkpath(m_path))
        return QStringLiteral("nie można utworzyć %1").arg(m_path);
    // Never the old readme: a command left in it would switch the recorder at once.
    QFile readme(QDir(m_path).filePath(QStringLiteral("readme")));
    const QByteArray text("Symulowany dysk rejestratora.\r\n");
    if (!readme.open(QIODevice::WriteOnly | QIODevice::Truncate) || readme.write(text) != text.size()
        || !readme.flush())
        return QStringLiteral("nie można zapisać %1").arg(readme.fileName());
    return QString();
}

void SimulatedDrive::remove()
{
    QDir(m_path).removeRecursively();
}

bool SimulatedDrive::hidRequested() const
{
    QFile readme(QDir(m_path).filePath(QStringLiteral("readme")));
    return readme.open(QIODevice::ReadOnly) && readme.read(HidCommand.size()) == HidCommand;
}
