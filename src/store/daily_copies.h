#pragma once
// Daily copies of the data files. Before the first save of each day the three
// files as they are on disk go into Kopie/RRRR-MM-DD in the data folder, so a
// mistaken change (a removed employee, a wrong leave range) can be mended
// from the day before. Copies older than the kept number of days are removed.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Clock;
class Prompter;

inline constexpr int DefaultKeepDays = 30;

// users.txt, company.txt and events.dat: what a copy holds.
const QStringList &copiedDataFileNames();

// dataDir/Kopie.
QString dailyCopiesDir(const QString &dataDir);
QString dailyCopyName(QDate date);
// The date a folder name stands for; invalid unless the name is exactly a
// date written as RRRR-MM-DD. Only such folders are ever removed.
QDate dailyCopyDate(const QString &folderName);
// The dates of the copies in dataDir/Kopie, oldest first.
QList<QDate> dailyCopyDates(const QString &dataDir);

// How many days copies are kept: the number at the start of
// Kopie/dni-przechowywania.txt, DefaultKeepDays without that file, and 0
// (nothing is removed) when the file holds no positive number: an unclear
// setting must never cost a copy.
int keptDays(const QString &dataDir);

// Removes the copies dated more than keepDays days before today (none when
// keepDays is 0). Returns the names of the folders removed.
QStringList pruneDailyCopies(const QString &dataDir, QDate today, int keepDays);

struct DailyCopyResult {
    bool made = false; // Kopie/<today> was created now
    QString folder; // dataDir/Kopie/<today>
    QStringList copiedFiles;
    QStringList removedCopies;
    QString error; // empty unless the copy failed
};

// When Kopie/<today> does not exist yet: copies the data files there, then
// removes the copies that are too old. Nothing happens on later calls that day.
DailyCopyResult makeDailyCopy(const QString &dataDir, QDate today);

// What the user is told when the copy failed.
QString dailyCopyFailureText(const DailyCopyResult &result);

// For the savers: makes the day's copy and reports a failure through the
// prompter once a day per data folder (the window saves after every change,
// and a warning after each one would drown the work). Never stops a save.
void copyBeforeFirstSaveOfDay(const QString &dataDir, const Clock &clock, Prompter &prompter);
