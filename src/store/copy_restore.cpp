/*
 * Restores a daily copy in three phases: read every copied file from Kopie/<date> into memory,
 * copy the current data files into a fresh aside folder, then write or remove each data file so
 * the folder matches the copy. A failure before the third phase returns Failed with nothing
 * changed. A failure during it stops at that file; the files handled before it stay replaced and
 * are listed in restored or removed. copyIntoNewFolder does the aside copying under a name from
 * freeAsideName.
 */
#include "store/copy_restore.h"

#include "platform/atomic_file.h"
#include "store/daily_copies.h"
#include "store/folder_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

// Takes the result by value so the restored and removed lists gathered so far go back with the
// failure.
RestoreResult failed(RestoreResult result, const QString &error)
{
    result.outcome = RestoreOutcome::Failed;
    result.error = error;
    return result;
}

// A free name for the aside folder: two restores in one second keep both.
QString freeAsideName(const QString &copiesDir, const QDateTime &now)
{
    const QString base = asideFolderName(now);
    QString name = base;
    // When base is taken, base-2 is tried, then base-3, and so on, until no file or folder of that
    // name exists in copiesDir.
    for (int n = 2; QFileInfo::exists(QDir(copiesDir).filePath(name)); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

} // namespace

QString asideFolderName(const QDateTime &now)
{
    // The name has one-second precision, so two restores within one second give the same base;
    // freeAsideName numbers the second.
    return QStringLiteral("przed-przywróceniem-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
}

RestoreResult restoreDailyCopy(const QString &dataDir, QDate date, const QDateTime &now)
{
    RestoreResult result;
    const QString copiesDir = dailyCopiesDir(dataDir);
    const QDir copy(QDir(copiesDir).filePath(dailyCopyName(date)));
    // An invalid date or a missing copy folder ends here, before any file is read or changed.
    if (!date.isValid() || !QFileInfo(copy.path()).isDir()) {
        result.outcome = RestoreOutcome::NoSuchCopy;
        return result;
    }

    // Read whole before anything changes, so an unreadable copy changes nothing.
    QMap<QString, QByteArray> copied;
    for (const QString &name : copiedDataFileNames()) {
        // A name the copy lacks is skipped here and later removed from the data folder.
        if (!QFileInfo(copy.filePath(name)).isFile())
            continue;
        QFile file(copy.filePath(name));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        // The error is checked rather than the result of open, so an open that fails and a read
        // that fails both stop the restore.
        if (file.error() != QFileDevice::NoError)
            return failed(result,
                QStringLiteral("nie można odczytać pliku %1 kopii (%2); nic nie zmieniono")
                    .arg(name, file.errorString()));
        copied.insert(name, bytes);
    }

    const QString aside = freeAsideName(copiesDir, now);
    const FolderCopyResult kept = copyIntoNewFolder(dataDir, copiedDataFileNames(), copiesDir, aside);
    if (!kept.error.isEmpty())
        return failed(result,
            QStringLiteral("nie udało się odłożyć bieżących plików: %1; nic nie zmieniono").arg(kept.error));
    // asideFolder stays empty when no current file was copied aside, and keptNote is then left out
    // of later messages.
    if (!kept.copiedFiles.isEmpty())
        result.asideFolder = aside;

    const QDir data(dataDir);
    // Added to every error from the write phase, so the user learns where the previous files are.
    const QString keptNote = result.asideFolder.isEmpty()
        ? QString()
        : QStringLiteral("; dotychczasowe pliki są w %1")
              .arg(QDir::toNativeSeparators(QDir(copiesDir).filePath(result.asideFolder)));
    // Files are handled in the order of copiedDataFileNames; a failure part way leaves the earlier
    // names already in restored or removed.
    for (const QString &name : copiedDataFileNames()) {
        const QString path = data.filePath(name);
        if (copied.contains(name)) {
            const QString error = writeFileAtomically(path, copied.value(name));
            if (!error.isEmpty())
                return failed(
                    result, QStringLiteral("nie można zapisać pliku %1 (%2)%3").arg(name, error, keptNote));
            result.restored.append(name);
        } else if (QFileInfo(path).isFile()) {
            QFile file(path);
            if (!file.remove())
                return failed(result,
                    QStringLiteral("nie można usunąć pliku %1 (%2)%3")
                        .arg(name, file.errorString(), keptNote));
            result.removed.append(name);
        }
    }
    result.outcome = RestoreOutcome::Restored;
    return result;
}
