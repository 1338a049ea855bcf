/*
 * readDataFile records files that exist but cannot be opened in db.unreadableFiles. Before writing
 * a file on that list, writeDataFile renames the old one aside, then drops the name, so later
 * saves write directly.
 */
#include "store/data_file_writer.h"

#include "platform/atomic_file.h"

#include <QFile>

bool readDataFile(Database &db, const QString &dir, const QString &fileName, QByteArray &contents)
{
    QFile file(dir + QLatin1Char('/') + fileName);
    if (file.open(QIODevice::ReadOnly)) {
        contents = file.readAll();
        return true;
    }
    // A missing file is not unreadable and is not recorded; a name already listed is not added
    // twice.
    if (file.exists() && !db.unreadableFiles.contains(fileName))
        db.unreadableFiles.append(fileName);
    return false;
}

static QString freeAsideName(const QString &path)
{
    QString aside = path + QStringLiteral(".nieczytelny");
    // When x.nieczytelny is taken, x.nieczytelny2 is tried, then x.nieczytelny3.
    for (int n = 2; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".nieczytelny%1").arg(n);
    return aside;
}

QString writeDataFile(Database &db, const QString &fileName, const QByteArray &bytes)
{
    const QString path = db.workDir + QLatin1Char('/') + fileName;
    if (db.unreadableFiles.contains(fileName)) {
        // If the rename fails, the name stays listed and the next save tries the move again; if
        // the file is gone, there is nothing to move.
        if (QFile::exists(path) && !QFile::rename(path, freeAsideName(path)))
            return QStringLiteral("Nie można przenieść nieczytelnego pliku %1").arg(fileName);
        db.unreadableFiles.removeAll(fileName);
    }
    return writeFileAtomically(path, bytes);
}
