#include "ui/report_printing.h"

#include "reports/report_printout.h"

#include <QPrintDialog>
#include <QPrinter>
#include <cups/cups.h>

namespace {

QString printerLabel(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("pliku %1").arg(printer.outputFileName());
    return QStringLiteral("drukarce „%1”").arg(printer.printerName());
}

// Qt hands a printer's job to CUPS when the document ends and keeps the
// answer to itself; libcups keeps the last answer of this thread, and nothing
// asks CUPS anything between the two.
QString cupsRefusal(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace

bool runSystemPrintDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    // A page range is drawn by the printout itself, on a printer and into a
    // file alike; there is no selection and no current page.
    QAbstractPrintDialog::PrintDialogOptions dialogOptions = dialog.options();
    dialogOptions.setFlag(QAbstractPrintDialog::PrintSelection, false);
    dialogOptions.setFlag(QAbstractPrintDialog::PrintPageRange, true);
    dialogOptions.setFlag(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOptions(dialogOptions);
    return dialog.exec() == QDialog::Accepted;
}

PrintResult printReport(
    const PrintDialogRunner &askUser, QWidget *parent, ReportBuilder &builder, const ReportOptions &options)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(printJobName(builder));
    if (!askUser(printer, parent))
        return {};

    PrintResult result;
    result.outcome = PrintResult::Failed;
    const QPageRanges range = printer.pageRanges();
    if (!range.isEmpty()) {
        // A range past the report's end would send a blank page.
        const int dpi = printer.logicalDpiY();
        const int pages = countPrintoutPages(printer.pageLayout(), dpi, builder, options);
        if (range.firstPage() > pages) {
            result.pagesLaidOut = pages;
            result.failure = QStringLiteral("Wydruk nie powiódł się: raport ma %1 str., a wybrano strony %2.")
                                 .arg(pages)
                                 .arg(range.toString());
            return result;
        }
    }

    const DevicePrintout printout = printReportOn(printer, builder, options);
    result.pagesLaidOut = printout.pages.laidOut;
    result.pagesDrawn = printout.pages.drawn;
    const QString where = printerLabel(printer);
    if (!printout.started)
        result.failure = QStringLiteral("Wydruk nie powiódł się: nie można rozpocząć wydruku na %1.").arg(where);
    else if (printout.pages.pageFailed)
        result.failure = QStringLiteral("Wydruk nie powiódł się: nie można rozpocząć kolejnej strony na %1.").arg(where);
    else if (!printout.finished || printer.printerState() == QPrinter::Error)
        result.failure = QStringLiteral("Wydruk nie powiódł się: nie można zakończyć wydruku na %1.").arg(where);
    else if (const QString refusal = cupsRefusal(printer); !refusal.isEmpty())
        result.failure = QStringLiteral("Wydruk nie powiódł się: system drukowania nie przyjął zadania dla %1 (%2).")
                             .arg(where, refusal);
    else
        result.outcome = PrintResult::Printed;
    return result;
}
