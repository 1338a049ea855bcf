/*
 * Shows a modal save dialog for a FileChooser request and turns the request's filters into the
 * "name (pattern)" strings QFileDialog takes.
 */
#include "ui/file_dialog_chooser.h"

#include <QFileDialog>

namespace {

class FileDialogChooser final : public FileChooser {
public:
    QString chooseSaveFile(const SaveFileQuestion &question) override
    {
        QFileDialog dialog;
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Saving over a file replaces it without asking.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilters(fileDialogNameFilters(question.filters));
        dialog.setDefaultSuffix(question.defaultSuffix);
        // A cancelled dialog, or one with no selected file, yields an empty string; otherwise the
        // first selected path is returned.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

} // namespace

std::unique_ptr<FileChooser> createFileDialogChooser()
{
    return std::make_unique<FileDialogChooser>();
}

// Example: the name "Text (*.txt)" with pattern "*.txt" loses its " (*.txt)" tail and comes back
// as "Text (*.txt)", and "All (*.*)" with "*.*" becomes "All (*)"; a name without that tail just
// gains one.
QStringList fileDialogNameFilters(const QList<FileFilter> &filters)
{
    QStringList names;
    for (const FileFilter &filter : filters) {
        // "*.*" would hide names without a dot here; it means every file.
        const QString pattern = filter.pattern == u"*.*" ? QStringLiteral("*") : filter.pattern;
        const QString suffix = QStringLiteral(" (") + filter.pattern + QLatin1Char(')');
        QString name = filter.name;
        if (name.endsWith(suffix))
            name.chop(suffix.size());
        names.append(name + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return names;
}
