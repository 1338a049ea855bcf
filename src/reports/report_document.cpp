/*
 * Assembles whole report documents. buildReportText clears reportText and may add the company
 * block; buildReportCsv appends to what is already there. Both then call appendBody, which picks
 * the single, selected, summary or daily body from the request. The selected and daily bodies
 * collect every employee's month once and pass each employee's or each slot's part to the body
 * writers.
 */
#include "reports/report_document.h"

#include "reports/daily_report.h"
#include "reports/month_summary.h"
#include "reports/monthly_report.h"
#include "reports/work_time.h"

namespace {

enum class Form { Text, Csv };

// Each document collects the month once: every employee in one pass for the
// selected and daily reports, instead of once per employee or per day.
void appendBody(ReportBuilder &builder, const ReportOptions &options, Form form)
{
    switch (reportKind(builder.request)) {
    case ReportKind::Single:
        if (form == Form::Text) {
            monthlyHeaderText(builder);
            monthlyBodyText(builder);
        } else {
            monthlyHeaderCsv(builder);
            monthlyBodyCsv(builder);
            // monthlyBodyCsv already ends its last row, so this adds an empty line.
            appendReportText(builder, u"\r\n");
        }
        return;
    case ReportKind::Selected: {
        const EmployeeMonths months = collectEachEmployeeMonth(builder.db, builder.request);
        for (uint32_t i = 0; i < builder.db.userCount(); ++i) {
            // Set before the skip so that the header and body, which read request.employeeIndex,
            // see this employee. The request stays changed and holds the last index visited.
            builder.request.employeeIndex = i;
            // An empty isRowChecked ticks every row; employees without events are skipped even
            // when ticked.
            if (!months.hasEvents[i] || (options.isRowChecked && !options.isRowChecked(i)))
                continue;
            if (form == Form::Text) {
                monthlyHeaderText(builder);
                monthlyBodyText(builder, months.days[i]);
                separatorText(builder);
            } else {
                monthlyHeaderCsv(builder);
                monthlyBodyCsv(builder, months.days[i]);
                appendReportText(builder, u"\r\n");
            }
        }
        return;
    }
    case ReportKind::Summary:
        if (form == Form::Text)
            monthSummaryText(builder);
        else
            monthSummaryCsv(builder, options.csvDecimalSeparator);
        return;
    case ReportKind::Daily: {
        const std::vector<MonthDays> all = collectAllEmployees(builder.db, builder.request);
        for (uint32_t d = 0; d < MonthDaySlots; ++d) {
            if (form == Form::Text) {
                dailyBodyText(builder, all, d);
            } else {
                dailyBodyCsv(builder, all, d);
                // In CSV, a line end follows each of the 31 slots, including slots that wrote no
                // rows.
                appendReportText(builder, u"\r\n");
            }
        }
        return;
    }
    }
}

} // namespace

void buildReportText(ReportBuilder &builder, const ReportOptions &options)
{
    // Only the text document clears; the CSV path keeps the file start already placed in
    // reportText.
    builder.reportText.clear();
    if (options.includeCompany) {
        companyBlockText(builder);
        separatorText(builder);
    }
    appendBody(builder, options, Form::Text);
}

void buildReportCsv(ReportBuilder &builder, const ReportOptions &options)
{
    appendBody(builder, options, Form::Csv);
}
