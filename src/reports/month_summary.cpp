/*
 * Computes and writes the month summary. computeMonthSummary turns each employee's collected month
 * into a SummaryRow, adds the row into the total and records each open-ended day as a
 * SummaryCheck. The text document writes these in tab-aligned columns with a comma in decimal
 * hours. The CSV document writes the same numbers as fields, using the decimal separator the
 * caller chooses, and passes names through appendCsvField. Both documents go through
 * appendNumbers, so rows and the total always share one column layout.
 */
#include "reports/month_summary.h"

#include "reports/csv_field.h"
#include "reports/report_format.h"
#include "reports/work_time.h"
#include "store/cards.h"
#include "store/employees.h"
#include "store/event_texts.h"
#include "store/event_types.h"

using namespace report_format;

namespace {

// The name column of the text document is four tab stops wide, as the daily
// report's: a name of up to 31 characters and its tabs reach the first
// number at character 32.
constexpr qsizetype NameColumnWidth = 32;
// The tab stop spacing appendNameCell assumes; NameColumnWidth is four such stops.
constexpr qsizetype TabWidth = 8;

QString employeeName(const Database &db, uint32_t employee)
{
    const UserRecord &user = db.users[employee];
    return user.fullName + u' ' + user.extraId;
}

// The name and the tabs that bring the first number to its column; a longer
// name takes one tab and pushes the rest of its line on.
void appendNameCell(ReportBuilder &builder, const QString &name)
{
    appendReportText(builder, name);
    // Tabs from the end of the name to column 32, at least one. "Razem" (5) gives 26 / 8 + 1 = 4,
    // a name of 24 gives 7 / 8 + 1 = 1, and a name of 31 also gives 1. The count stays between 1
    // and 4, within the four-tab literal.
    const qsizetype tabs
        = name.size() < NameColumnWidth ? (NameColumnWidth - name.size() - 1) / TabWidth + 1 : 1;
    appendReportText(builder, QStringView(u"\t\t\t\t").first(tabs));
}

enum class Form { Text, Csv };

QString hoursText(uint64_t minutes, QChar decimalSeparator)
{
    const uint64_t hundredths = minutesToHundredths(minutes);
    // Whole hours, the separator, then the remainder padded to two digits. 10030 minutes give
    // 16717 hundredths, written "167,17" with a comma; 1 minute gives 130 / 60 = 2, written
    // "0,02".
    return QString::number(hundredths / 100) + decimalSeparator
        + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QChar(u'0'));
}

// The numbers of a row or of the total, each after a field separator, and
// the line end.
void appendNumbers(ReportBuilder &builder, const SummaryRow &row, Form form, QChar decimalSeparator)
{
    const QStringView field = form == Form::Text ? QStringView(u"\t") : QStringView(u",");
    appendNumber(builder, row.workDays);
    appendReportText(builder, field);
    appendClock(builder, row.minutes);
    appendReportText(builder, field);
    const QString hours = hoursText(row.minutes, decimalSeparator);
    if (form == Form::Csv)
        appendCsvField(builder, { hours }); // quoted when it holds the Polish comma
    else
        appendReportText(builder, hours);
    // Four columns, one per leave kind, in the order of leaveDays.
    for (uint32_t days : row.leaveDays) {
        appendReportText(builder, field);
        appendNumber(builder, days);
    }
    appendReportText(builder, field);
    appendNumber(builder, row.checkDays);
    appendReportText(builder, u"\r\n");
}

void appendCheckTimes(ReportBuilder &builder, const SummaryCheck &check)
{
    for (size_t i = 0; i < check.times.size(); ++i) {
        if (i > 0)
            appendReportText(builder, u" ");
        appendClock(builder, check.times[i]);
    }
}

// Under these rules the unpaired time of a day is always its last, an entry.
void appendCheckDescription(ReportBuilder &builder, const SummaryCheck &check)
{
    appendReportText(builder, u"wejście ");
    // times is never empty here. computeMonthSummary makes a check only from a day with at least
    // one pair, and each pair adds its entry.
    appendClock(builder, check.times.back());
    appendReportText(builder, u" bez wyjścia");
}

void appendCheckDate(ReportBuilder &builder, const SummaryCheck &check, QStringView between)
{
    const ReportRequest &request = builder.request;
    appendDate(builder, check.day, request.month, request.year);
    appendReportText(builder, between);
    appendReportText(builder, weekdayNames().at(weekdayOfDate(request.year, request.month, check.day)));
    appendReportText(builder, u".");
}

void addRow(SummaryRow &total, const SummaryRow &row)
{
    total.workDays += row.workDays;
    total.minutes += row.minutes;
    for (size_t k = 0; k < SummaryLeaveKinds; ++k)
        total.leaveDays[k] += row.leaveDays[k];
    total.checkDays += row.checkDays;
}

} // namespace

uint64_t minutesToHundredths(uint64_t minutes)
{
    // minutes / 60 to two decimals, half up: (100 m + 30) / 60.
    return (minutes * 100 + 30) / 60;
}

MonthSummary computeMonthSummary(const Database &db, const ReportRequest &request)
{
    MonthSummary summary;
    const EmployeeMonths months = collectEachEmployeeMonth(db, request);
    for (uint32_t i = 0; i < db.userCount(); ++i) {
        // Employees without events in the month get no row and no checks. An employee whose events
        // yield nothing counted is still listed with a row of zeros.
        if (!months.hasEvents[i])
            continue;
        SummaryRow row;
        row.employee = i;
        for (uint32_t d = 0; d < MonthDaySlots; ++d) {
            const DayResult day = evaluateDay(months.days[i][d]);
            // A leave day counts under kind leave - HealthLeave. It adds no worked time and no day
            // to check, whatever pairs evaluateDay also returns.
            if (day.leave != 0) {
                ++row.leaveDays[day.leave - HealthLeave];
                continue;
            }
            bool worked = false;
            for (const WorkPair &pair : day.pairs) {
                // A pair without a duration adds no minutes, so a day whose pairs all lack one is
                // not counted as worked.
                if (pair.duration) {
                    worked = true;
                    row.minutes += *pair.duration;
                }
            }
            row.workDays += worked ? 1 : 0;
            // A day is to be checked when its last pair has no exit. Such a day can still count as
            // worked: a timed pair 8:00 to 12:00 followed by an entry at 13:00 adds 240 minutes,
            // one work day and one check day.
            if (!day.pairs.empty() && !day.pairs.back().exit) {
                ++row.checkDays;
                SummaryCheck check;
                check.employee = i;
                check.day = d + 1;
                // Times are added in pair order, entry then exit, so the open entry ends the list.
                for (const WorkPair &pair : day.pairs) {
                    check.times.push_back(pair.entry);
                    if (pair.exit)
                        check.times.push_back(*pair.exit);
                }
                summary.checks.push_back(std::move(check));
            }
        }
        // Each row goes into the total as it is stored, so summary.total is the column sum of
        // summary.rows.
        addRow(summary.total, row);
        summary.rows.push_back(row);
    }
    return summary;
}

void summaryTitleText(ReportBuilder &builder)
{
    appendReportText(builder, u"Zestawienie miesięczne - ");
    appendNumber(builder, builder.request.month, 2);
    appendReportText(builder, u".");
    appendNumber(builder, builder.request.year);
    appendReportText(builder, u"\r\n");
}

void summaryColumnsText(ReportBuilder &builder)
{
    appendReportText(
        builder, u"Pracownik\t\t\tDni\tCzas\tGodziny\tZdrow.\tNa żąd.\tPlanowy\tNieob.\tDo spr.\r\n");
}

void summaryRowText(ReportBuilder &builder, const SummaryRow &row)
{
    appendNameCell(builder, employeeName(builder.db, row.employee));
    appendNumbers(builder, row, Form::Text, u',');
}

void summaryTotalText(ReportBuilder &builder, const SummaryRow &total)
{
    appendNameCell(builder, QStringLiteral("Razem"));
    appendNumbers(builder, total, Form::Text, u',');
}

void summaryChecksTitleText(ReportBuilder &builder)
{
    appendReportText(builder, u"Dni do sprawdzenia\r\n");
}

void summaryCheckText(ReportBuilder &builder, const SummaryCheck &check)
{
    appendReportText(builder, employeeName(builder.db, check.employee));
    appendReportText(builder, u" - ");
    appendCheckDate(builder, check, u" ");
    appendReportText(builder, u" - ");
    appendCheckDescription(builder, check);
    appendReportText(builder, u"; godziny: ");
    appendCheckTimes(builder, check);
    appendReportText(builder, u"\r\n");
}

void summaryNoChecksText(ReportBuilder &builder)
{
    appendReportText(builder, u"Brak dni do sprawdzenia.\r\n");
}

void monthSummaryText(ReportBuilder &builder)
{
    // Computes once, then writes the title, the column titles, the rows, the total, an empty line
    // and the check section.
    const MonthSummary summary = computeMonthSummary(builder.db, builder.request);
    summaryTitleText(builder);
    summaryColumnsText(builder);
    for (const SummaryRow &row : summary.rows)
        summaryRowText(builder, row);
    summaryTotalText(builder, summary.total);
    appendReportText(builder, u"\r\n");
    summaryChecksTitleText(builder);
    for (const SummaryCheck &check : summary.checks)
        summaryCheckText(builder, check);
    if (summary.checks.empty())
        summaryNoChecksText(builder);
}

namespace {

// The employee's "fullName extraId" as the first field of a CSV record.
void appendCsvName(ReportBuilder &builder, uint32_t employee)
{
    const UserRecord &user = builder.db.users[employee];
    appendCsvField(builder, { user.fullName, u" ", user.extraId });
    appendReportText(builder, u",");
}

} // namespace

void monthSummaryCsv(ReportBuilder &builder, QChar decimalSeparator)
{
    const MonthSummary summary = computeMonthSummary(builder.db, builder.request);
    appendReportText(builder, u"Zestawienie miesięczne,");
    appendNumber(builder, builder.request.month, 2);
    appendReportText(builder, u".");
    appendNumber(builder, builder.request.year);
    appendReportText(builder, u"\r\n");
    // Nine titles: the name field plus the eight fields appendNumbers writes (work days, time,
    // hours, four leave kinds, days to check).
    appendReportText(builder,
        u"Pracownik,Dni pracy,Czas pracy,Godziny,Urlop zdrowotny,Wolne na żądanie,Urlop planowy,"
        u"Nieobecność,Dni do sprawdzenia\r\n");
    for (const SummaryRow &row : summary.rows) {
        appendCsvName(builder, row.employee);
        appendNumbers(builder, row, Form::Csv, decimalSeparator);
    }
    // The total's first field is a fixed word with nothing users typed, so it is written directly.
    appendReportText(builder, u"Razem,");
    appendNumbers(builder, summary.total, Form::Csv, decimalSeparator);
    // An empty line after the total separates the check section's title.
    appendReportText(builder, u"\r\nDni do sprawdzenia\r\n");
    for (const SummaryCheck &check : summary.checks) {
        appendCsvName(builder, check.employee);
        // With a comma as the separator, date and weekday become two fields, so a check record has
        // five: name, date, weekday, times and description.
        appendCheckDate(builder, check, u",");
        appendReportText(builder, u",");
        appendCheckTimes(builder, check);
        appendReportText(builder, u",");
        appendCheckDescription(builder, check);
        appendReportText(builder, u"\r\n");
    }
    // The no-check message is the text document's single line, without separators.
    if (summary.checks.empty())
        summaryNoChecksText(builder);
}
