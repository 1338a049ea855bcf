/*
 * Copies chosen data files into a new folder that appears only once every file is written. The
 * present files are collected first, and the parent folder is created if needed. Leftovers of
 * earlier unfinished copies are removed, and a hidden temporary folder is created beside the
 * target. Each file is copied with copyFlushed, then the temporary folder is renamed to
 * folderName. On any failure the function returns with the reason, and QTemporaryDir removes the
 * temporary folder when it goes out of scope.
 */
#include "store/folder_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// Hidden, and never a valid date, so no one takes it for a finished copy.
const QLatin1String UnfinishedPrefix(".w-toku-");

void removeUnfinishedCopies(const QString &parentDir)
{
    const QDir parent(parentDir);
    // NoSymLinks keeps symlinks with the prefix out of the list, so removeRecursively is never run
    // through a link.
    const QStringList leftovers = parent.entryList(
        { UnfinishedPrefix + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : leftovers)
        QDir(parent.filePath(name)).removeRecursively();
}

// Empty on success, otherwise the reason.
QString copyFlushed(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("nie można odczytać pliku %1 (%2)")
            .arg(QFileInfo(from).fileName(), source.errorString());
    // The whole file is read into memory, and read errors are checked only after readAll.
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return QStringLiteral("nie można odczytać pliku %1 (%2)")
            .arg(QFileInfo(from).fileName(), source.errorString());
    // QSaveFile's commit flushes the file to disk, which a plain copy does not.
    QSaveFile target(to);
    // A failed open, a short write or a failed commit all return the same message. QSaveFile
    // leaves the target file absent unless commit succeeds.
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit())
        return QStringLiteral("nie można zapisać kopii pliku %1 (%2)")
            .arg(QFileInfo(from).fileName(), target.errorString());
    return {};
}

} // namespace

FolderCopyResult copyIntoNewFolder(const QString &sourceDir, const QStringList &fileNames,
    const QString &parentDir, const QString &folderName)
{
    FolderCopyResult result;
    const QDir source(sourceDir);
    QStringList present;
    for (const QString &name : fileNames) {
        // isFile drops names that are missing or are directories, and keeps the order of
        // fileNames.
        if (QFileInfo(source.filePath(name)).isFile())
            present.append(name);
    }
    // With no file present the result is empty with no error, and parentDir is not created.
    if (present.isEmpty())
        return result;

    if (!QDir().mkpath(parentDir)) {
        result.error
            = QStringLiteral("nie można utworzyć katalogu %1").arg(QDir::toNativeSeparators(parentDir));
        return result;
    }
    // This runs before the new temporary folder exists, so the cleanup cannot remove it.
    removeUnfinishedCopies(parentDir);
    QTemporaryDir unfinished(QDir(parentDir).filePath(UnfinishedPrefix + QStringLiteral("XXXXXX")));
    if (!unfinished.isValid()) {
        result.error = QStringLiteral("nie można utworzyć katalogu w %1 (%2)")
                           .arg(QDir::toNativeSeparators(parentDir), unfinished.errorString());
        return result;
    }
    for (const QString &name : present) {
        // The loop stops at the first failing file. The partly filled temporary folder is then
        // removed on return.
        result.error = copyFlushed(source.filePath(name), unfinished.filePath(name));
        if (!result.error.isEmpty())
            return result;
    }
    const QString finished = QDir(parentDir).filePath(folderName);
    if (!QDir().rename(unfinished.path(), finished)) {
        result.error
            = QStringLiteral("nie można nadać kopii nazwy %1").arg(QDir::toNativeSeparators(finished));
        return result;
    }
    // Auto-removal is turned off so the destructor does not act on the folder that has just been
    // renamed.
    unfinished.setAutoRemove(false);
    // QTemporaryDir made it private; the copy is for whoever may use the data folder.
    QFile::setPermissions(finished, QFileInfo(sourceDir).permissions());
    // copiedFiles is filled only on full success.
    result.copiedFiles = present;
    return result;
}
