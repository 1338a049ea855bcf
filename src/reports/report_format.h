#pragma once
// Number pieces of report lines, appended in place: reports write tens of
// thousands of them, so they avoid a temporary string per number.

#include "reports/report_builder.h"
#include "reports/work_time.h"

#include <QStringView>
#include <cstdint>

namespace report_format {

// "%d", or "%02d" with minDigits 2.
inline void appendNumber(ReportBuilder &builder, uint64_t value, int minDigits = 1)
{
    char16_t digits[24];
    int at = 24;
    do {
        digits[--at] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0 || 24 - at < minDigits);
    appendReportText(builder, QStringView(digits + at, 24 - at));
}

// "%d:%02d" of a number of minutes: hours without a leading zero, and more
// than 23 of them for a monthly total.
inline void appendClock(ReportBuilder &builder, uint64_t minutes)
{
    appendNumber(builder, minutes / 60);
    appendReportText(builder, u":");
    appendNumber(builder, minutes % 60, 2);
}

// "%02d.%02d.%d": day, month, full year.
inline void appendDate(ReportBuilder &builder, uint32_t day, uint32_t month, uint32_t year)
{
    appendNumber(builder, day, 2);
    appendReportText(builder, u".");
    appendNumber(builder, month, 2);
    appendReportText(builder, u".");
    appendNumber(builder, year);
}

// The times of one pair row: entry, exit and worked time separated by field,
// or "??:??" twice for an entry without an exit. No line end.
inline void appendPairTimes(ReportBuilder &builder, const WorkPair &pair, QStringView field)
{
    appendClock(builder, pair.entry);
    appendReportText(builder, field);
    if (pair.exit) {
        appendClock(builder, *pair.exit);
        appendReportText(builder, field);
        appendClock(builder, *pair.duration);
    } else {
        appendReportText(builder, u"??:??");
        appendReportText(builder, field);
        appendReportText(builder, u"??:??");
    }
}

} // namespace report_format
