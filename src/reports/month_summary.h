#pragma once
// The month summary ("Zestawienie miesięczne"): per employee of the table
// with events or leave in the month, the worked days and time (also as
// decimal hours for payroll), the leave days of each kind and the days to
// check, then those days one by one. Worked time follows the timesheet's
// rules, so each row's time is that employee's timesheet SUMA.

#include "reports/report_builder.h"

#include <array>
#include <vector>

// Leave days of the four kinds, in type order from HealthLeave.
constexpr size_t SummaryLeaveKinds = 4;

struct SummaryRow {
    uint32_t employee = 0; // index into the employee table; unused in the total
    uint32_t workDays = 0; // days with at least one entry and exit
    uint64_t minutes = 0; // the timesheet's SUMA
    std::array<uint32_t, SummaryLeaveKinds> leaveDays {};
    uint32_t checkDays = 0; // days ending with an entry without an exit
};

// A day whose last clock time is an entry without an exit.
struct SummaryCheck {
    uint32_t employee = 0;
    uint32_t day = 0; // 1..31
    std::vector<uint32_t> times; // every clock time of the day, ascending
};

struct MonthSummary {
    std::vector<SummaryRow> rows; // table order
    SummaryRow total;
    std::vector<SummaryCheck> checks; // table order, then calendar order
};

MonthSummary computeMonthSummary(const Database &db, const ReportRequest &request);

// Hundredths of an hour, rounded half up: 10030 minutes (167:10) give 16717.
uint64_t minutesToHundredths(uint64_t minutes);

// The pieces of the text document, each line ending with CR LF. The
// printout draws them one by one.
void summaryTitleText(ReportBuilder &builder);
void summaryColumnsText(ReportBuilder &builder);
void summaryRowText(ReportBuilder &builder, const SummaryRow &row);
void summaryTotalText(ReportBuilder &builder, const SummaryRow &total);
void summaryChecksTitleText(ReportBuilder &builder);
// One line per day to check, or the line saying there is none.
void summaryCheckText(ReportBuilder &builder, const SummaryCheck &check);
void summaryNoChecksText(ReportBuilder &builder);

// Appends the summary's text document body (preview, text file, printout).
void monthSummaryText(ReportBuilder &builder);

// Appends the summary's CSV document body (both CSV files); decimal hours
// are written with decimalSeparator.
void monthSummaryCsv(ReportBuilder &builder, QChar decimalSeparator);
