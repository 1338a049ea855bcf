#pragma once
// Where the program keeps its data files for this start.
//
// Started from a terminal, the data directory is the working directory, so a
// user (or a script) picks the folder with cd. Started from the desktop menu
// the working directory is whatever the session happens to use, usually the
// home folder, so the menu entry passes --desktop and the data goes into the
// user's XDG data folder (~/.local/share/zegarnik) instead.

#include <QString>
#include <QStringList>

// The option the menu entry passes.
inline QString desktopStartOption()
{
    return QStringLiteral("--desktop");
}

// The XDG data folder of the program (it may not exist yet).
QString desktopDataDirectory();

// The data directory for a program started with these arguments (the
// program's name first, as QCoreApplication::arguments() gives them) in the
// working directory workingDir. The directory is created when missing; a
// folder that cannot be created is still returned, and the program then
// reports the failed saves as it does for any unwritable directory.
QString chooseDataDirectory(const QStringList &arguments, const QString &workingDir);
