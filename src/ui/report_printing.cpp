#include "ui/report_printing.h"

#include "reports/report_printout.h"

#include <QPrintDialog>
#include <QPrinter>

void printReport(QWidget *parent, ReportBuilder &builder, const ReportOptions &options)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    // The printout is always the whole report: there is no selection, and
    // a page range would be ignored.
    QAbstractPrintDialog::PrintDialogOptions dialogOptions = dialog.options();
    dialogOptions.setFlag(QAbstractPrintDialog::PrintSelection, false);
    dialogOptions.setFlag(QAbstractPrintDialog::PrintPageRange, false);
    dialogOptions.setFlag(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOptions(dialogOptions);
    if (dialog.exec() != QDialog::Accepted)
        return;

    printReportOn(printer, builder, options);
}
