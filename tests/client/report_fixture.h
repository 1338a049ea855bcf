#pragma once
// A data folder whose employees have the names that break careless report
// files: separators and quotation marks, leading characters a spreadsheet
// takes for a formula, Polish letters, identifiers with leading zeros. Every
// employee has pairs, an open entry and a leave day in ReportFixtureMonth.

#include <QList>
#include <QString>
#include <QStringList>

struct FixtureEmployee {
    QString card;
    QString fullName;
    QString extraId;
};

// "RRRR-MM", as --month takes it.
extern const char ReportFixtureMonth[];

// In the order the program sorts them (by full name, code unit by code unit).
const QList<FixtureEmployee> &reportFixtureEmployees();

// The employees of the "selected" report; the one of the "single" report.
QStringList reportFixtureSelection();
QString reportFixtureSingleCard();

// Writes users.txt, company.txt and events.dat into dir with the store's own
// functions, after the employee dialog's checks accepted every name, then
// reads the folder back as the program does at start-up. Returns what went
// wrong, or empty.
QString writeReportFixture(const QString &dir);

// The "report" arguments of zegarnik-cli for a kind ("single", "selected",
// "daily") of the fixture's month, without --format and --output.
QStringList reportFixtureArguments(const QString &dataDir, const QString &kind);

// Runs the real zegarnik-cli to write one report file. Returns what went
// wrong, or empty.
QString writeReportWithCli(const QStringList &reportArguments, const QString &format, const QString &output);
