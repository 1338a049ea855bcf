/*
 * Renders the report's printout into a PDF and puts it at the destination atomically. A QPrinter
 * is aimed at an open temporary file, set to A4 portrait with zero margins at the given
 * resolution, and printReportOn draws into it; once the printer's scope ends, the temporary file
 * is read back and written through QSaveFile, which replaces the target only on commit.
 */
#include "cli/report_pdf.h"

#include "reports/report_printout.h"

#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>

QString writeReportPdf(const QString &path, int dpi, ReportBuilder &builder, const ReportOptions &options)
{
    // QPrinter writes to a file name of its own choosing only; the finished
    // PDF is then moved into place through QSaveFile.
    QTemporaryFile draft;
    if (!draft.open())
        return draft.errorString();

    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(draft.fileName());
        printer.setResolution(dpi);
        printer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
        printer.setDocName(printJobName(builder));
        const DevicePrintout printout = printReportOn(printer, builder, options);
        // An unfinished printout, a failed page or a printer error all give the same reason, and
        // the target file is never touched.
        if (!printout.finished || printout.pages.pageFailed || printer.printerState() == QPrinter::Error)
            return QStringLiteral("nie można utworzyć dokumentu PDF");
    }

    const QByteArray pdf = draft.readAll();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(pdf) != pdf.size()) {
        const QString reason = file.errorString();
        // Dropping the partial write leaves any existing file at path as it was.
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
