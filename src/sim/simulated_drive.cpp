/*
 * Keeps the simulated drive as a folder on disk. show() creates it and writes a fresh readme and
 * setup.exe, remove() deletes the folder with all it holds, and hidRequested() reads the readme's
 * first bytes to see whether the program has written the HID command there. Errors come back as
 * text, empty on success.
 */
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
    const QString error = writeFile(QStringLiteral("readme"), "Symulowany dysk rejestratora.\r\n");
    if (!error.isEmpty())
        return error;
    return writeFile(QStringLiteral("setup.exe"), installerStandIn());
}

QByteArray SimulatedDrive::installerStandIn()
{
    return "Zamiast instalatora z dysku rejestratora; symulator niczego nie instaluje.\r\n";
}

QString SimulatedDrive::writeFile(const QString &name, const QByteArray &text) const
{
    QFile file(QDir(m_path).filePath(name));
    // A short write or a failed flush counts as a failure, so a half-written readme is never
    // reported as shown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()
        || !file.flush())
        return QStringLiteral("nie można zapisać %1").arg(file.fileName());
    return QString();
}

void SimulatedDrive::remove()
{
    QDir(m_path).removeRecursively();
}

bool SimulatedDrive::hidRequested() const
{
    QFile readme(QDir(m_path).filePath(QStringLiteral("readme")));
    // A missing, unreadable or too short readme means no request, and the command only counts at
    // the very start of the file.
    return readme.open(QIODevice::ReadOnly) && readme.read(HidCommand.size()) == HidCommand;
}
