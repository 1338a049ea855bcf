#pragma once
// "Drukuj" of the report dialog: the system's print dialog, then the report's
// printout on the chosen printer (or PDF file).

#include "reports/report_document.h"

class QWidget;

// Shows the print dialog owned by parent; on OK draws every page of the
// request's report. builder.request.eachOnNewPage and
// options.includeCompany are the dialog's boxes 806 and 807. Printing
// failures are not reported: the printer's own queue shows them.
void printReport(QWidget *parent, ReportBuilder &builder, const ReportOptions &options);
