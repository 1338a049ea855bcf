#pragma once
// Putting a daily copy (daily_copies.h) back in place of the data files. The
// current files are first copied aside into Kopie/przed-przywróceniem-<time>,
// a name that is no date, so the pruning of daily copies never removes it:
// it is the only copy of what the restore replaced.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

enum class RestoreOutcome { Restored, NoSuchCopy, Failed };

struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::Failed;
    QString asideFolder; // the folder's name inside Kopie/; empty when there was nothing to keep
    QStringList restored; // files written back from the copy
    QStringList removed; // files the copy did not hold: kept aside, then removed
    QString error; // with Failed: the reason, in Polish
};

// The name of the folder the current files are kept in, for a restore at now.
QString asideFolderName(const QDateTime &now);

// Makes the data files in dataDir exactly those of Kopie/<date>. Nothing is
// changed unless the copy was read whole and the current files are safe
// aside. Each file is replaced atomically; should one fail, the result says
// which were already replaced, and the aside folder still holds them all.
// The caller holds the data-folder lock.
RestoreResult restoreDailyCopy(const QString &dataDir, QDate date, const QDateTime &now);
