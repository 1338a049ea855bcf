#pragma once
// The save-file dialog. The program shows QFileDialog (ui/file_dialog_chooser.h);
// tests answer with a scripted path or a cancel.

#include <QList>
#include <QString>

struct FileFilter {
    QString name; // as the dialog lists it, e.g. "Pliki tekstowe (*.txt)"
    QString pattern; // e.g. "*.txt"; "*.*" is every file
};

struct SaveFileQuestion {
    QList<FileFilter> filters;
    QString defaultSuffix; // added to a typed name that has no extension
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or empty when the user cancelled. An existing file is
    // offered without an overwrite question: the caller replaces it.
    virtual QString chooseSaveFile(const SaveFileQuestion &question) = 0;
};
