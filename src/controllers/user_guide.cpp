#include "controllers/user_guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Set by the build for this file alone: the guide's install folder relative
// to the folder of the executables, and the guide in the source tree.
#ifndef ZEGARNIK_HELP_FROM_BINDIR
#define ZEGARNIK_HELP_FROM_BINDIR "../share/zegarnik/help"
#endif
#ifndef ZEGARNIK_SOURCE_HELP_DIR
#define ZEGARNIK_SOURCE_HELP_DIR ""
#endif

QStringList userGuideFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders.append(QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
            + QStringLiteral(ZEGARNIK_HELP_FROM_BINDIR)));
    if (!QStringLiteral(ZEGARNIK_SOURCE_HELP_DIR).isEmpty())
        folders.append(QStringLiteral(ZEGARNIK_SOURCE_HELP_DIR));
    for (const QString &dataDir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(dataDir + QStringLiteral("/zegarnik/help"));
    return folders;
}

QString userGuideIndex(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString index = QDir(folder).filePath(QStringLiteral("index.html"));
        if (QFileInfo(index).isFile())
            return QFileInfo(index).absoluteFilePath();
    }
    return {};
}
