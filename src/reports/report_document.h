#pragma once
// The whole documents of a report: the text document (preview and text file)
// and the CSV document (both CSV files).

#include "reports/report_builder.h"

#include <QChar>
#include <functional>

struct ReportOptions {
    // The dialog's "Dołącz dane firmy do wydruku lub pliku .txt"; text only.
    bool includeCompany = false;
    // Whether row i of the report list is ticked (selected report); an empty
    // function ticks every row.
    std::function<bool(uint32_t row)> isRowChecked;
    // Between the whole and the fraction of decimal hours in a CSV document:
    // the spreadsheet flavour takes the Polish comma, the plain one a point.
    QChar csvDecimalSeparator = u'.';
};

// Replaces reportText with the text document of the request's kind.
void buildReportText(ReportBuilder &builder, const ReportOptions &options);

// Appends the CSV document to the start already in reportText (empty, or the
// spreadsheet flavour's start). Never holds the company block.
void buildReportCsv(ReportBuilder &builder, const ReportOptions &options);
