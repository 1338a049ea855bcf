/*
 * Provides the file helpers tests use: reading results, writing fixtures, taking activity codes
 * out of a log, and making repeatable random bytes.
 */
#include "test_files.h"

#include <QFile>
#include <QRandomGenerator>

QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture file %s", qPrintable(path));
}

QStringList loggedCodes(const QString &logPath)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList codes;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // For a line containing " - 0x23", at points to the space. Skipping three characters and
        // taking four gives "0x23". Lines without the marker are skipped, and an unreadable log
        // gives an empty list.
        const int at = line.indexOf(" - 0x");
        if (at >= 0)
            codes.append(QString::fromLatin1(line.mid(at + 3, 4)));
    }
    return codes;
}

QByteArray randomBytes(qsizetype n, quint32 seed)
{
    // The seeded generator gives the same bytes for the same seed; bounded(256) yields values 0 to
    // 255.
    QRandomGenerator generator(seed);
    QByteArray bytes(n, '\0');
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}
