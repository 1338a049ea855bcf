/*
 * Writes one employee's monthly timesheet in text or CSV form. appendHeader writes the title, the
 * name and the column titles. appendBody writes a row per leave day or work pair over the day
 * slots and sums the pair durations. The text body appends that sum as a SUMA line; the CSV body
 * drops it. Every body entry point first checks employeeIndex against the user table and appends
 * nothing for an index outside it.
 */
#include "reports/monthly_report.h"

#include "reports/csv_field.h"
#include "reports/report_format.h"
#include "store/cards.h"
#include "store/employees.h"
#include "store/event_texts.h"

using namespace report_format;

namespace {

enum class Form { Text, Csv };

void appendHeader(ReportBuilder &builder, Form form)
{
    const ReportRequest &request = builder.request;
    appendReportText(builder, form == Form::Text ? u"Ewidencja czasu pracy - " : u"Ewidencja czasu pracy,");
    appendNumber(builder, request.month, 2);
    appendReportText(builder, u".");
    appendNumber(builder, request.year);
    appendReportText(builder, u"\r\n");

    UserRecord user;
    // When getUser returns true, the header stops after the title, with no name line and no column
    // titles.
    if (getUser(builder.db, request.employeeIndex, user))
        return;
    if (form == Form::Text) {
        appendReportText(builder, user.fullName);
        appendReportText(builder, u" ");
        appendReportText(builder, user.extraId);
    } else {
        appendCsvField(builder, { user.fullName, u" ", user.extraId });
    }
    appendReportText(builder, u"\r\n");
    appendReportText(builder,
        form == Form::Text ? u"Data\t\tDz. tyg.\tGodz. wejścia\tGodz. wyjścia\tCzas pracy\r\n"
                           : u"Data,Dzień tyg.,Godz. wejścia,Godz. wyjścia,Czas pracy,Uwagi\r\n");
}

// Rows of all 31 slots; returns the row count and the summed durations.
uint32_t appendBody(ReportBuilder &builder, const MonthDays &days, Form form, uint64_t &total)
{
    const ReportRequest &request = builder.request;
    const QStringView field = form == Form::Text ? QStringView(u"\t\t") : QStringView(u",");
    // Text rows take the short leave name and CSV rows the long one.
    const LeaveNameForm leaveForm
        = form == Form::Text ? LeaveNameForm::ReportShort : LeaveNameForm::ReportLong;
    uint32_t rows = 0;
    total = 0;
    // All slots are walked whatever the month's length; a slot that evaluates empty writes
    // nothing.
    for (uint32_t day = 1; day <= MonthDaySlots; ++day) {
        const DayResult result = evaluateDay(days[day - 1]);
        if (result.isEmpty())
            continue;
        const QString &weekday = weekdayNames().at(weekdayOfDate(request.year, request.month, day));
        if (result.leave != 0) {
            appendDate(builder, day, request.month, request.year);
            appendReportText(builder, form == Form::Text ? u"\t" : u",");
            appendReportText(builder, weekday);
            // CSV leave rows leave the three time fields empty, so the leave name lands in the
            // sixth column, Uwagi; text rows put it after two tabs.
            appendReportText(builder, form == Form::Text ? u"\t\t" : u",,,,");
            appendReportText(builder, leaveName(result.leave, leaveForm));
            appendReportText(builder, u"\r\n");
            ++rows;
            continue;
        }
        for (const WorkPair &pair : result.pairs) {
            appendDate(builder, day, request.month, request.year);
            appendReportText(builder, form == Form::Text ? u"\t" : u",");
            appendReportText(builder, weekday);
            // Pair rows end the weekday with a period; leave rows do not.
            appendReportText(builder, form == Form::Text ? u".\t\t" : u".,");
            appendPairTimes(builder, pair, field);
            if (pair.duration)
                total += *pair.duration;
            appendReportText(builder, u"\r\n");
            ++rows;
        }
    }
    return rows;
}

bool employeeExists(const ReportBuilder &builder)
{
    return builder.request.employeeIndex < builder.db.userCount();
}

} // namespace

void monthlyHeaderText(ReportBuilder &builder)
{
    appendHeader(builder, Form::Text);
}

void monthlyHeaderCsv(ReportBuilder &builder)
{
    appendHeader(builder, Form::Csv);
}

uint32_t monthlyBodyText(ReportBuilder &builder)
{
    // Checked before collecting, so no month is gathered for an index outside the table.
    if (!employeeExists(builder))
        return 0;
    return monthlyBodyText(builder, collectEmployeeMonth(builder.db, builder.request));
}

uint32_t monthlyBodyText(ReportBuilder &builder, const MonthDays &days)
{
    if (!employeeExists(builder))
        return 0;
    uint64_t total = 0;
    const uint32_t rows = appendBody(builder, days, Form::Text, total);
    // The SUMA line gets no line end; whatever follows in the document supplies it.
    appendReportText(builder, u"\t\t\t\t\t\t SUMA:\t\t");
    appendClock(builder, total);
    return rows;
}

void monthlyBodyCsv(ReportBuilder &builder)
{
    if (employeeExists(builder))
        monthlyBodyCsv(builder, collectEmployeeMonth(builder.db, builder.request));
}

void monthlyBodyCsv(ReportBuilder &builder, const MonthDays &days)
{
    if (!employeeExists(builder))
        return;
    uint64_t total = 0;
    // The CSV form has no total, so the computed sum is dropped.
    appendBody(builder, days, Form::Csv, total);
}
