/*
 * Decides whether a loaded data file holds something that its reader skips, and if so keeps a
 * dated copy of the original. The three loss functions each return a reason text or an empty one;
 * the text-file checks look at line ends first. keepIfLossy takes that reason and copies the file
 * aside under a unique name, recording the copy in db.keptFiles. If the copy fails, the file is
 * added to db.unreadableFiles instead. logKeptFiles and keptFileMessage report from db.keptFiles
 * afterwards.
 */
#include "store/kept_files.h"

#include "platform/activity_log.h"
#include "store/data_files.h"
#include "store/event_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A piece of exactly this size without a trailing LF is counted as cut. A final line of exactly
// 127 bytes with no LF is therefore reported too.
constexpr qsizetype MaxLineBytes = 127;

bool isBlank(const QByteArray &line)
{
    return line.trimmed().isEmpty();
}

// A CR that does not end a line with its LF: the reader takes it for part of the text.
bool hasLoneCarriageReturn(const QByteArray &contents)
{
    for (qsizetype at = contents.indexOf('\r'); at >= 0; at = contents.indexOf('\r', at + 1)) {
        // In "a\rb\r\n" the first CR is followed by 'b', so the result is true. A CR as the last
        // byte also counts.
        if (at + 1 >= contents.size() || contents[at + 1] != '\n')
            return true;
    }
    return false;
}

// A line that the read limit cuts into pieces.
bool hasOverlongLine(const QByteArray &contents)
{
    for (const QByteArray &line : readTextLines(contents)) {
        if (line.size() == MaxLineBytes && !line.endsWith('\n'))
            return true;
    }
    return false;
}

QString lineEndLoss(const QByteArray &contents)
{
    // Only one reason is returned, and line-end problems take precedence over the file-specific
    // checks.
    if (hasLoneCarriageReturn(contents))
        return QStringLiteral("wiersze zakończone samym znakiem CR");
    if (hasOverlongLine(contents))
        return QStringLiteral("wiersz dłuższy niż %1 bajtów").arg(MaxLineBytes);
    return QString();
}

QString asideName(const QString &path, const QDateTime &now)
{
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString aside = QStringLiteral("%1.%2.bak").arg(path, stamp);
    // If "users.txt.<stamp>.bak" exists, the name tried next is "users.txt.<stamp>-2.bak", then
    // "-3", and so on.
    for (int n = 2; QFile::exists(aside); ++n)
        aside = QStringLiteral("%1.%2-%3.bak").arg(path, stamp).arg(n);
    return aside;
}

} // namespace

QString usersFileLoss(const QByteArray &contents)
{
    if (const QString loss = lineEndLoss(contents); !loss.isEmpty())
        return loss;
    int skipped = 0;
    for (const QByteArray &line : readTextLines(contents)) {
        // "abc;def" has one semicolon and is counted; a line of spaces is not.
        if (line.count(';') < 2 && !isBlank(line))
            ++skipped;
    }
    return skipped == 0 ? QString() : QStringLiteral("wiersze bez dwóch średników: %1").arg(skipped);
}

QString companyFileLoss(const QByteArray &contents)
{
    if (const QString loss = lineEndLoss(contents); !loss.isEmpty())
        return loss;
    // The reading stops at the first line without "$", a blank one too, and
    // takes six lines; blank lines lose something only before a line.
    int taken = 0;
    bool stopped = false;
    // Lines "A$", "", "B$" stop at "B$" with the blank-line reason. Blank lines after the last
    // line are allowed. A seventh "$" line gives the more-than-six reason.
    for (const QByteArray &line : readTextLines(contents)) {
        if (isBlank(line)) {
            stopped = true;
            continue;
        }
        if (stopped)
            return QStringLiteral("wiersze po pustym wierszu");
        if (!line.contains('$'))
            return QStringLiteral("wiersz bez znaku $");
        if (++taken > 6)
            return QStringLiteral("więcej niż sześć wierszy");
    }
    return QString();
}

QString eventFileLoss(qsizetype size, int refusedRecords)
{
    // A size that is not a multiple of the record size means a cut-off tail. That reason hides any
    // refused records.
    if (size % EventFileRecordSize != 0)
        return QStringLiteral("niepełny ostatni zapis");
    if (refusedRecords > 0)
        return QStringLiteral("zapisy z niemożliwą datą: %1").arg(refusedRecords);
    return QString();
}

void keepIfLossy(Database &db, const QString &fileName, const QString &loss, bool copyAside, const QDateTime &now)
{
    if (loss.isEmpty())
        return;
    // With keptAs empty, logKeptFiles skips this entry and the message does not name a copy.
    if (!copyAside) {
        db.keptFiles.append({ fileName, QString(), loss });
        return;
    }
    const QString path = QDir(db.workDir).filePath(fileName);
    const QString aside = asideName(path, now);
    // A copy that fails leaves the file as unreadable: the save moves it aside instead.
    if (!QFile::copy(path, aside)) {
        // Each file name is added to unreadableFiles at most once.
        if (!db.unreadableFiles.contains(fileName))
            db.unreadableFiles.append(fileName);
        return;
    }
    // keptAs holds only the file name of the copy, not its path.
    db.keptFiles.append({ fileName, QFileInfo(aside).fileName(), loss });
}

void logKeptFiles(const Database &db, ActivityLog &log)
{
    for (const KeptFile &kept : db.keptFiles) {
        // One activity code is logged for each copy made. Entries recorded without a copy are not
        // logged.
        if (!kept.keptAs.isEmpty())
            log.logCode(ActivityDataFileKept);
    }
}

QString keptFileMessage(const KeptFile &kept)
{
    if (kept.keptAs.isEmpty())
        return QStringLiteral("Nie wszystko w pliku %1 dało się odczytać (%2).").arg(kept.fileName, kept.reason);
    return QStringLiteral("Nie wszystko w pliku %1 dało się odczytać (%2). Oryginał zachowano jako %3.")
        .arg(kept.fileName, kept.reason, kept.keptAs);
}
