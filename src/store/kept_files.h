#pragma once
// The readers of the data files skip what they cannot take (a line without
// its separators, a line cut by the read limit, a lone CR line end, a record
// with an impossible date, a cut-off tail), and the next save would write the
// file without it. Such a file is copied aside once, when it is loaded, so
// nothing the user had is ever lost without a copy.

#include "store/records.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class ActivityLog;

// Why a file would lose something at the next save; empty when it would not.
// Blank lines do not count.
QString usersFileLoss(const QByteArray &contents);
QString companyFileLoss(const QByteArray &contents);
// refusedRecords: whole records the table did not take.
QString eventFileLoss(qsizetype size, int refusedRecords);

// When loss is not empty: copies db.workDir/fileName to
// "<fileName>.<yyyy-MM-dd_HH-mm-ss>.bak" beside it (numbered when taken),
// and remembers it in db.keptFiles. Without copyAside only the loss is remembered.
void keepIfLossy(Database &db, const QString &fileName, const QString &loss, bool copyAside = true,
    const QDateTime &now = QDateTime::currentDateTime());

// Activity code 83 for every file copied aside.
void logKeptFiles(const Database &db, ActivityLog &log);

// What the user is told about a kept file.
QString keptFileMessage(const KeptFile &kept);
