// Report documents of a large company: 500 employees, one month of four card
// events per employee and working day plus leave days. Times each document
// against the literal method (collection per day slot or per employee with a
// linear card look-up, one reallocation per appended line) and checks that
// both give the same document.

#include "report_company.h"
#include "reports/daily_report.h"
#include "reports/monthly_report.h"
#include "reports/report_document.h"
#include "reports/work_time.h"
#include "store/cards.h"
#include "store/employees.h"
#include "store/event_table.h"
#include "store/event_types.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using namespace bench_company;

// One reallocation per appended line: a new buffer of the old and new
// lengths plus one, cleared, both copied in, the old one dropped.
void appendLiteral(QString &text, QStringView piece)
{
    // Builds the 500-employee company and makes four documents two ways: the builders the program
    // uses, and a literal method that collects data per employee or per day slot, finds cards with
    // a linear text comparison and reallocates on every appended line. The literal builders take
    // the scratch builder's lines after each piece. The two texts must be equal, and the process
    // exits with 1 if any pair differs.
    QString grown(text.size() + piece.size() + 1, QChar(0));
    // QString holds two-byte QChars, so the byte count is size times two. Example: text 10 and
    // piece 5 give a 16-unit buffer, and truncate keeps 15.
    std::memcpy(grown.data(), text.constData(), size_t(text.size()) * 2);
    std::memcpy(grown.data() + text.size(), piece.data(), size_t(piece.size()) * 2);
    grown.truncate(text.size() + piece.size());
    text = std::move(grown);
}

// Moves what a piece appended to a scratch builder into the literal text,
// one line at a time.
void appendLinesLiteral(QString &text, ReportBuilder &scratch)
{
    QStringView rest(scratch.reportText);
    while (!rest.isEmpty()) {
        // A last piece with no newline is taken whole. Example: "a\nb" moves as "a\n" and then
        // "b".
        const qsizetype end = rest.indexOf(u'\n');
        const qsizetype length = end < 0 ? rest.size() : end + 1;
        appendLiteral(text, rest.first(length));
        rest = rest.sliced(length);
    }
    // Cleared so the next piece the scratch builder appends starts from empty text.
    scratch.reportText.clear();
}

bool literalHasMonthEvents(const Database &db, const ReportRequest &request)
{
    UserRecord user;
    // A true result from getUser is treated as having no such employee.
    if (getUser(db, request.employeeIndex, user))
        return false;
    const MonthSlot *slot = db.monthSlot(request.year, request.month);
    for (uint32_t i = 0; slot && i < slot->count(); ++i) {
        EventRecord event;
        getEvent(db, request.year, request.month, i, event);
        // Every event of the month is checked by comparing its card as text, with no index.
        if (isEmployeeEvent(event.type) && cardToText(event.card()) == user.rfid)
            return true;
    }
    return false;
}

MonthDays literalCollectEmployeeMonth(const Database &db, const ReportRequest &request)
{
    MonthDays days;
    UserRecord user;
    if (getUser(db, request.employeeIndex, user))
        return days;
    const MonthSlot *slot = db.monthSlot(request.year, request.month);
    for (uint32_t i = 0; slot && i < slot->count(); ++i) {
        EventRecord event;
        getEvent(db, request.year, request.month, i, event);
        // Events with a day outside 1 to 31 are skipped, so days[event.day - 1] stays in range.
        if (event.day < 1 || event.day > 31 || cardToText(event.card()) != user.rfid)
            continue;
        DaySlot &day = days[event.day - 1];
        // Times are minutes since midnight, so 7:30 gives 450. Card and manual events after a
        // leave day's type is set are not kept.
        if ((event.type == CardEvent || event.type == ManualEvent) && day.leave == 0)
            day.times.push_back(uint32_t(event.hour) * 60 + event.minute);
        else if (isLeaveType(event.type))
            day.leave = event.type;
    }
    return days;
}

QString literalSelected(const Database &db, bool csv)
{
    // The same flags as fastDocument's request with daily false.
    ReportRequest request { 0, Month, Year, false, true, false };
    ReportBuilder scratch { db, request, {} };
    QString text;
    for (uint32_t i = 0; i < db.userCount(); ++i) {
        // Every employee is visited in order, and those without events this month are skipped.
        scratch.request.employeeIndex = i;
        if (!literalHasMonthEvents(db, scratch.request))
            continue;
        const MonthDays days = literalCollectEmployeeMonth(db, scratch.request);
        if (csv) {
            monthlyHeaderCsv(scratch);
            monthlyBodyCsv(scratch, days);
            appendReportText(scratch, u"\r\n");
        } else {
            monthlyHeaderText(scratch);
            monthlyBodyText(scratch, days);
            separatorText(scratch);
        }
        appendLinesLiteral(text, scratch);
    }
    return text;
}

QString literalDaily(const Database &db, bool csv)
{
    ReportRequest request { 0, Month, Year, false, false, true };
    ReportBuilder scratch { db, request, {} };
    QString text;
    for (uint32_t d = 0; d < MonthDaySlots; ++d) {
        // All employees are collected again for each day slot.
        const std::vector<MonthDays> all = collectAllEmployeesLinear(db, request);
        if (csv) {
            dailyBodyCsv(scratch, all, d);
            appendReportText(scratch, u"\r\n");
        } else {
            dailyBodyText(scratch, all, d);
        }
        appendLinesLiteral(text, scratch);
    }
    return text;
}

QString fastDocument(const Database &db, bool daily, bool csv)
{
    ReportRequest request { 0, Month, Year, false, !daily, daily };
    ReportBuilder builder { db, request, {} };
    if (csv)
        buildReportCsv(builder, {});
    else
        buildReportText(builder, {});
    return builder.reportText;
}

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main()
{
    const Database db = makeCompany();
    uint32_t eventCount = 0;
    forEachEvent(db, [&](const EventRecord &) { ++eventCount; });
    std::printf("bench_reports.employees: %u count\n", db.userCount());
    std::printf("bench_reports.events: %u count\n", eventCount);

    struct Document {
        const char *name;
        bool daily;
        bool csv;
    };
    const Document documents[] = { { "selected_text", false, false }, { "selected_csv", false, true },
        { "daily_text", true, false }, { "daily_csv", true, true } };
    bool allIdentical = true;
    for (const Document &document : documents) {
        // Best of five for the fast method; the literal one runs once.
        QString fast;
        double best = 1e300;
        for (int i = 0; i < 5; ++i)
            best = std::min(
                best, milliseconds([&] { fast = fastDocument(db, document.daily, document.csv); }));
        QString literal;
        const double literalTime = milliseconds([&] {
            literal = document.daily ? literalDaily(db, document.csv) : literalSelected(db, document.csv);
        });
        // The first document that differs makes the process exit with 1.
        const bool identical = fast == literal;
        allIdentical = allIdentical && identical;
        std::printf("bench_reports.%s: %.2f ms\n", document.name, best);
        std::printf("bench_reports.%s_literal: %.1f ms\n", document.name, literalTime);
        std::printf("bench_reports.%s_speedup: %.1f x\n", document.name, literalTime / best);
        std::printf("bench_reports.%s_length: %lld units\n", document.name, qlonglong(fast.size()));
        std::printf("bench_reports.%s_identical: %d bool\n", document.name, identical ? 1 : 0);
    }
    return allIdentical ? 0 : 1;
}
