/*
 * Builds the daily report: each day slot gets a header, then one row per leave day or work pair of
 * every employee, in tab-aligned text or in CSV. Both public forms run appendDay. It calls
 * evaluateDay on each employee's slot and writes the header only when it meets the first employee
 * with something that day. In CSV, names that users typed go through appendCsvField. The company
 * block and the separator are plain text pieces that the document builder puts around report
 * bodies.
 */
#include "reports/daily_report.h"

#include "reports/csv_field.h"
#include "reports/report_format.h"
#include "store/cards.h"
#include "store/employees.h"
#include "store/event_texts.h"

using namespace report_format;

namespace {

enum class Form { Text, Csv };

void appendLine(ReportBuilder &builder, const QString &text)
{
    appendReportText(builder, text);
    appendReportText(builder, u"\r\n");
}

void appendNames(ReportBuilder &builder, const UserRecord &user, Form form)
{
    if (form == Form::Csv) {
        appendCsvField(builder, { user.fullName, u" ", user.extraId });
        return;
    }
    appendReportText(builder, user.fullName);
    appendReportText(builder, u" ");
    appendReportText(builder, user.extraId);
}

// The header follows the first employee in table order who has something that day. If that
// employee is on leave, the header ends after the weekday with no column titles, even when later
// employees have pairs.
void appendDayHeader(ReportBuilder &builder, uint32_t day, bool leaveForm, Form form)
{
    const ReportRequest &request = builder.request;
    appendReportText(builder, u"\r\n");
    appendDate(builder, day, request.month, request.year);
    // The leave form is the same in both documents, tab included.
    appendReportText(builder, leaveForm || form == Form::Text ? u"\t" : u" ");
    appendReportText(builder, weekdayNames().at(weekdayOfDate(request.year, request.month, day)));
    if (leaveForm)
        appendReportText(builder, u".\r\n");
    else if (form == Form::Text)
        appendReportText(builder, u".\t\tGodz. wejścia\tGodz. wyjścia\tCzas pracy\r\n");
    else
        appendReportText(builder, u".,Godz. wejścia,Godz. wyjścia,Czas pracy\r\n");
}

uint32_t appendDay(ReportBuilder &builder, const std::vector<MonthDays> &all, uint32_t d, Form form)
{
    // Slots past the last one append nothing and return 0.
    if (d >= MonthDaySlots)
        return 0;
    const QStringView field = form == Form::Text ? QStringView(u"\t\t") : QStringView(u",");
    uint32_t lines = 0;
    // Bounded by both the collected vector and the user table, so all[i] and users[i] stay in
    // range even when the two sizes differ.
    const size_t employees = std::min(all.size(), size_t(builder.db.userCount()));
    for (size_t i = 0; i < employees; ++i) {
        const DayResult result = evaluateDay(all[i][d]);
        if (result.isEmpty())
            continue;
        // The header counts as a line, so a day with a single pair returns 2.
        if (lines == 0) {
            appendDayHeader(builder, d + 1, result.leave != 0, form);
            ++lines;
        }
        const UserRecord &user = builder.db.users[i];
        if (result.leave != 0) {
            // Leave rows keep their four tabs in the CSV document too, so
            // there the whole row is the one field that holds the name.
            const QString leave = leaveName(result.leave, LeaveNameForm::ReportShort);
            if (form == Form::Csv) {
                appendCsvField(builder, { user.fullName, u" ", user.extraId, u"\t\t\t\t", leave });
                appendReportText(builder, u"\r\n");
            } else {
                appendNames(builder, user, form);
                appendReportText(builder, u"\t\t\t\t");
                appendLine(builder, leave);
            }
            ++lines;
            continue;
        }
        for (const WorkPair &pair : result.pairs) {
            appendNames(builder, user, form);
            if (form == Form::Text) {
                // Example: a fullName of 10 and an extraId of 4 give 14, so 3 tabs; the 15 written
                // characters then step to 16, 24 and 32.
                const int tabs = dailyNameTabs(user.fullName.size() + user.extraId.size());
                appendReportText(builder, QStringView(u"\t\t\t\t").first(tabs));
            } else {
                appendReportText(builder, u",");
            }
            appendPairTimes(builder, pair, field);
            appendReportText(builder, u"\r\n");
            ++lines;
        }
    }
    return lines;
}

} // namespace

int dailyNameTabs(qsizetype nameLength)
{
    // Tab stops are 8 apart and the entry column is character 32. L = 23 writes 24 characters, and
    // one tab reaches 32. Longer names still get one tab and push the times further right.
    if (nameLength >= 23)
        return 1;
    // "name extraId" of L = 15 is 16 characters and ends on a tab stop, so
    // like 16 to 22 it needs two tabs to reach the entry column.
    if (nameLength >= 15)
        return 2;
    // L = 7 writes 8 characters, exactly one stop, so three tabs are needed; below 7 the text ends
    // before the first stop and needs four.
    if (nameLength >= 7)
        return 3;
    return 4;
}

void companyBlockText(ReportBuilder &builder)
{
    // Postcode and town share the fourth line. The fifth line, extra2, gets no line end; the
    // separator that usually follows begins with one.
    const CompanyInfo company = getCompany(builder.db);
    appendLine(builder, company.name);
    appendLine(builder, company.street);
    appendReportText(builder, company.postcode);
    appendReportText(builder, u" ");
    appendLine(builder, company.town);
    appendLine(builder, company.extra1);
    appendReportText(builder, company.extra2);
}

void separatorText(ReportBuilder &builder)
{
    appendReportText(
        builder, u"\r\n---------------------------------------------------------------\r\n\r\n\r\n\r\n");
}

uint32_t dailyBodyText(ReportBuilder &builder, uint32_t d)
{
    // Collects every employee's month for this single slot; a caller writing many slots should
    // collect once and pass it to the overload below.
    return dailyBodyText(builder, collectAllEmployees(builder.db, builder.request), d);
}

uint32_t dailyBodyText(ReportBuilder &builder, const std::vector<MonthDays> &all, uint32_t d)
{
    return appendDay(builder, all, d, Form::Text);
}

uint32_t dailyBodyCsv(ReportBuilder &builder, uint32_t d)
{
    return dailyBodyCsv(builder, collectAllEmployees(builder.db, builder.request), d);
}

uint32_t dailyBodyCsv(ReportBuilder &builder, const std::vector<MonthDays> &all, uint32_t d)
{
    return appendDay(builder, all, d, Form::Csv);
}
