#pragma once
// Writing the data files without ever losing one. A data file that exists but
// could not be read at start-up left its table empty; saving that empty table
// over it would destroy the data. Such a file is moved aside to
// "<name>.nieczytelny" (numbered when taken) before the first save writes anew.

#include "store/records.h"

#include <QByteArray>
#include <QString>

// Reads dir/fileName whole. Returns false when it cannot be read; a file that
// exists but cannot be read is remembered in db.unreadableFiles.
bool readDataFile(Database &db, const QString &dir, const QString &fileName, QByteArray &contents);

// Writes db.workDir/fileName atomically, first moving an unreadable earlier
// file aside. Returns an empty string on success, otherwise the reason.
QString writeDataFile(Database &db, const QString &fileName, const QByteArray &bytes);
