#pragma once
// users.txt and company.txt (Windows-1250, CR LF, every record ended by "$"),
// and the order in which the three data files are read and written.

#include "platform/clock.h"
#include "store/records.h"

#include <QByteArray>
#include <QList>

class ActivityLog;
class Prompter;

// The lines of a file read in text mode: CR LF arrives as LF, and a line
// longer than 127 bytes is read as two lines.
QList<QByteArray> readTextLines(const QByteArray &contents);

// Parse and format the two text files. parseUsersFile appends to db.users and
// writes activity code 80 (when a log is given) for every malformed line.
void parseUsersFile(Database &db, const QByteArray &contents, ActivityLog *log);
QByteArray formatUsersFile(const Database &db);
CompanyInfo parseCompanyFile(const QByteArray &contents);
QByteArray formatCompanyFile(const CompanyInfo &company);

// Empties the store, then reads users.txt (and sorts it), company.txt and
// events.dat from dir, which becomes workDir. Missing files give empty tables.
// Code-80 lines go to log when given (at start-up the previous run's log).
// A file that held something the reader skips is copied aside (kept_files.h)
// unless the caller never saves (ForReadingOnly): then it is only named in
// db.keptFiles, without a copy.
enum class LoadPurpose { ForSaving, ForReadingOnly };
void loadDataFiles(Database &db, const QString &dir, ActivityLog *log, LoadPurpose purpose = LoadPurpose::ForSaving);

// Writes users.txt, company.txt and events.dat into workDir, each atomically
// and each whatever happened to the others; a failure shows its message and
// leaves that file as it was. A file that could not be read at start-up is
// moved aside, not overwritten. The first save of the clock's day copies the
// files first (daily_copies.h). Returns true when any file failed.
bool saveAll(Database &db, Prompter &prompter, ActivityLog &log, const Clock &clock = systemClock());
