#pragma once
// The real FileChooser: QFileDialog, modal and without an owner.

#include "platform/file_chooser.h"

#include <QStringList>
#include <memory>

std::unique_ptr<FileChooser> createFileDialogChooser();

// The filters as QFileDialog takes them: "name (pattern)".
QStringList fileDialogNameFilters(const QList<FileFilter> &filters);
