#pragma once
// The monthly timesheet of employee request.employeeIndex, in text form
// (with a total) and in CSV form.

#include "reports/report_builder.h"
#include "reports/work_time.h"

// Title line; then, when the employee exists, the name line and column titles.
void monthlyHeaderText(ReportBuilder &builder);
void monthlyHeaderCsv(ReportBuilder &builder);

// One row per leave day, pair or open entry, then the total line without a
// line end. Returns the number of rows before the total; appends nothing and
// returns 0 when the employee does not exist. The overloads without days
// collect the employee's month themselves.
uint32_t monthlyBodyText(ReportBuilder &builder);
uint32_t monthlyBodyText(ReportBuilder &builder, const MonthDays &days);

// The same rows in CSV form, without a total.
void monthlyBodyCsv(ReportBuilder &builder);
void monthlyBodyCsv(ReportBuilder &builder, const MonthDays &days);
