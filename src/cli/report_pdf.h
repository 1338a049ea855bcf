#pragma once
// The report's printout as a PDF file: what "Drukuj" prints, on A4.

#include "reports/report_document.h"

#include <QString>

constexpr int DefaultPdfDpi = 600;

// Draws the printout on A4 pages at dpi dots per inch, the whole sheet being
// printable, and writes the PDF atomically: a failure leaves an existing file
// whole. Needs a QGuiApplication for the fonts. Returns the reason of a
// failure, or empty.
QString writeReportPdf(const QString &path, int dpi, ReportBuilder &builder, const ReportOptions &options);
