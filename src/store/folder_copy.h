#pragma once
// A folder of copies that appears whole or not at all: the files are copied
// into a temporary folder beside it and that folder is renamed into place,
// so a crash or a full disk never leaves a half copy that looks finished.

#include <QString>
#include <QStringList>

struct FolderCopyResult {
    QStringList copiedFiles; // in the order asked for
    QString error; // empty on success; otherwise the reason, in Polish
};

// Copies those of fileNames that are files in sourceDir into
// parentDir/folderName (parentDir created when missing), each written and
// flushed to disk before the folder gets its name. When none of them
// exists, nothing is created. The unfinished folders of an earlier crash in
// parentDir are removed first.
FolderCopyResult copyIntoNewFolder(const QString &sourceDir, const QStringList &fileNames,
    const QString &parentDir, const QString &folderName);
