#pragma once
// Report files: the document as UTF-16 little-endian without a terminator,
// in the flavour of the dialog button that saves it.

#include "reports/report_document.h"

#include <QByteArray>
#include <QString>

class Prompter;

enum class ReportFileFormat {
    Text = 803, // "Zapis txt": starts with U+FEFF
    SpreadsheetCsv = 804, // "Zapis csv (Excel)": starts with U+FEFF
    PlainCsv = 805, // "Zapis csv (Open Office)"
};

// What reportText holds before a document of that flavour is built.
QString reportFileStart(ReportFileFormat format);

// Replaces reportText with the whole document the button writes.
void buildReportFileText(ReportBuilder &builder, ReportFileFormat format, const ReportOptions &options);

// The bytes of a report file holding text.
QByteArray reportFileBytes(const QString &text);

// Writes the file atomically, replacing an existing one: a failed write
// leaves the previous file whole. Returns the reason of a failure, or empty.
QString writeReportFile(const QString &path, const QString &text);

// writeReportFile, telling the user of a failure with the dialog's box.
// Returns true when it failed.
bool saveReportText(const QString &path, const QString &text, Prompter &prompter);
