#pragma once
// The daily report's body, and the company block and separator that text
// documents use.

#include "reports/report_builder.h"
#include "reports/work_time.h"

#include <vector>

// The five company lines; the last has no line end.
void companyBlockText(ReportBuilder &builder);
// A line end, a rule of 63 hyphens and three empty lines.
void separatorText(ReportBuilder &builder);

// Day slot d (0..30): a header and one row per pair, open entry or leave of
// every employee with something on day d + 1, in table order. Returns the
// lines appended (header included), 0 when nobody has anything that day.
// `all` is the collectAllEmployees result of the request's month; the
// overloads without it collect the month themselves.
uint32_t dailyBodyText(ReportBuilder &builder, uint32_t d);
uint32_t dailyBodyText(ReportBuilder &builder, const std::vector<MonthDays> &all, uint32_t d);
uint32_t dailyBodyCsv(ReportBuilder &builder, uint32_t d);
uint32_t dailyBodyCsv(ReportBuilder &builder, const std::vector<MonthDays> &all, uint32_t d);

// Tabs between the name and the first time of a text row, so that the time
// columns line up; nameLength counts fullName and extraId without the blank.
int dailyNameTabs(qsizetype nameLength);
