/*
 * Manages dated copy folders under dataDir/Kopie: it names and parses them, lists them oldest
 * first, reads the keep setting, prunes old ones and makes today's copy. makeDailyCopy copies only
 * when today's folder is absent, and prunes only after a copy that succeeded with at least one
 * file. copyBeforeFirstSaveOfDay wraps it for the savers. It keeps a process-wide, mutex-guarded
 * set of folder paths, so a failure for a given folder is warned about once per run.
 */
#include "store/daily_copies.h"

#include "platform/clock.h"
#include "platform/prompter.h"
#include "store/folder_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

const QStringList &copiedDataFileNames()
{
    static const QStringList names { QStringLiteral("users.txt"), QStringLiteral("company.txt"),
        QStringLiteral("events.dat") };
    return names;
}

QString dailyCopiesDir(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("Kopie"));
}

QString dailyCopyName(QDate date)
{
    return date.toString(DateFormat);
}

QDate dailyCopyDate(const QString &folderName)
{
    // A name with a one-digit month or day parses, but reformatting adds the leading zero, so the
    // comparison rejects it.
    const QDate date = QDate::fromString(folderName, DateFormat);
    // fromString also takes one-digit months and days; the name must be exact.
    return date.isValid() && dailyCopyName(date) == folderName ? date : QDate();
}

QList<QDate> dailyCopyDates(const QString &dataDir)
{
    QList<QDate> dates;
    const QStringList names
        = QDir(dailyCopiesDir(dataDir)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QDate date = dailyCopyDate(name);
        if (date.isValid())
            dates.append(date);
    }
    // QDate orders chronologically, so the list is oldest first whatever order the directory
    // gives.
    std::sort(dates.begin(), dates.end());
    return dates;
}

int keptDays(const QString &dataDir)
{
    QFile setting(QDir(dailyCopiesDir(dataDir)).filePath(QStringLiteral("dni-przechowywania.txt")));
    // A missing file gives the default; a file that exists but cannot be opened gives 0, so
    // nothing is pruned.
    if (!setting.exists())
        return DefaultKeepDays;
    if (!setting.open(QIODevice::ReadOnly))
        return 0;
    // Up to six digits after optional blanks, then a non-digit or the end: "14 dni" gives 14,
    // "1234567" does not match and gives 0. Only the first 64 bytes are read, as Latin-1.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d{1,6})(\\D|$)"));
    const QRegularExpressionMatch match = leadingNumber.match(QString::fromLatin1(setting.read(64)));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QStringList pruneDailyCopies(const QString &dataDir, QDate today, int keepDays)
{
    QStringList removed;
    if (keepDays <= 0)
        return removed;
    // With keepDays 30 the boundary is thirty days back: a copy of exactly that date is kept, one
    // from a day earlier is removed.
    const QDate oldestKept = today.addDays(-keepDays);
    const QDir copies(dailyCopiesDir(dataDir));
    for (const QDate date : dailyCopyDates(dataDir)) {
        const QString name = dailyCopyName(date);
        // What cannot be removed now is tried again with tomorrow's copy.
        if (date < oldestKept && QDir(copies.filePath(name)).removeRecursively())
            removed.append(name);
    }
    return removed;
}

DailyCopyResult makeDailyCopy(const QString &dataDir, QDate today)
{
    DailyCopyResult result;
    const QString copies = dailyCopiesDir(dataDir);
    result.folder = QDir(copies).filePath(dailyCopyName(today));
    // Any entry of that name, even a plain file, counts as today's copy; made stays false and
    // error empty.
    if (QFileInfo::exists(result.folder))
        return result;
    const FolderCopyResult copy
        = copyIntoNewFolder(dataDir, copiedDataFileNames(), copies, dailyCopyName(today));
    result.error = copy.error;
    result.copiedFiles = copy.copiedFiles;
    // made is false when no file was copied even without an error, so a data folder holding none
    // of the three files never triggers pruning.
    result.made = copy.error.isEmpty() && !copy.copiedFiles.isEmpty();
    // Old copies go only once today's is safe, so a failing disk never leaves fewer copies.
    if (result.made)
        result.removedCopies = pruneDailyCopies(dataDir, today, keptDays(dataDir));
    return result;
}

QString dailyCopyFailureText(const DailyCopyResult &result)
{
    return QStringLiteral("Nie udało się utworzyć kopii zapasowej danych w %1: %2. Dane zostały zapisane.")
        .arg(QDir::toNativeSeparators(result.folder), result.error);
}

void copyBeforeFirstSaveOfDay(const QString &dataDir, const Clock &clock, Prompter &prompter)
{
    const QDate today = clock.now().date();
    const DailyCopyResult result = makeDailyCopy(dataDir, today);
    if (result.error.isEmpty())
        return;
    // Static, so the set is shared by every call and thread; the mutex guards it, and entries are
    // never removed.
    static QMutex mutex;
    static QSet<QString> reported;
    {
        QMutexLocker lock(&mutex);
        if (reported.contains(result.folder))
            return;
        reported.insert(result.folder);
    }
    // The warning is shown after the lock is released, so other callers are not held while it is
    // on screen.
    prompter.warn(dailyCopyFailureText(result), QStringLiteral("Kopia zapasowa"));
}
