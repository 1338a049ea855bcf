#pragma once
// "Drukuj" of the report dialog: the print dialog, then the report's printout
// on the chosen printer (or PDF file), with the outcome told to the caller.

#include "reports/report_document.h"

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// Asks the user for the printer, the pages and the copies; true on OK. The
// window shows the system's print dialog; tests answer in the user's place
// and print on a real queue.
using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *parent)>;

// The system's print dialog owned by parent, in Polish. Offers a page range,
// neither a selection nor a current page.
bool runSystemPrintDialog(QPrinter &printer, QWidget *parent);

struct PrintResult {
    enum Outcome { Cancelled, Printed, Failed };
    Outcome outcome = Cancelled;
    // Why it failed, in Polish, as the message area shows it.
    QString failure;
    // Pages laid out and pages drawn (a page range leaves some undrawn).
    int pagesLaidOut = 0;
    int pagesDrawn = 0;
};

// Asks askUser for a printer, then draws every page of the request's report
// that the chosen page range holds. builder.request.eachOnNewPage and
// options.includeCompany are the dialog's boxes 806 and 807.
PrintResult printReport(const PrintDialogRunner &askUser, QWidget *parent, ReportBuilder &builder,
    const ReportOptions &options);
