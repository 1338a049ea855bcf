#pragma once
// Reading and writing the files a test looks at.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The file's bytes, or "<missing>" when it cannot be read, so that a missing
// file never passes for an expected (even empty) content.
QByteArray readTestFile(const QString &path);

// Writes a fixture file; a fixture that cannot be written stops the test run.
void writeTestFile(const QString &path, const QByteArray &bytes);

// The activity codes of a log file in order, as "0x23".
QStringList loggedCodes(const QString &logPath);

// n bytes that are the same for the same seed: a disk image or firmware file
// whose every block differs.
QByteArray randomBytes(qsizetype n, quint32 seed);
