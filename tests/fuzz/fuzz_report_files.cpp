// A data directory as `zegarnik-cli report` and the report dialog read it:
// users.txt, company.txt and events.dat of any bytes, then every kind of
// report of a few of its months in every file format. The one-pass
// collections must agree with their references, and the month summary's
// worked time with the timesheets' totals.

#include "event_years.h"
#include "fuzz_support.h"
#include "reports/month_summary.h"
#include "reports/monthly_report.h"
#include "reports/report_file.h"
#include "reports/work_time.h"
#include "store/data_files.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_table.h"

#include <QRegularExpression>
#include <utility>

namespace {

// The input: a byte of choices, users.txt and company.txt (each after a
// two-byte length), then events.dat.
struct Directory {
    uint8_t choices;
    QByteArray users;
    QByteArray company;
};

Directory readDirectory(FuzzInput &input)
{
    Directory directory;
    directory.choices = input.byte();
    directory.users = input.piece16();
    directory.company = input.piece16();
    return directory;
}

bool sameDays(const MonthDays &a, const MonthDays &b)
{
    for (uint32_t d = 0; d < MonthDaySlots; ++d) {
        if (a[d].times != b[d].times || a[d].leave != b[d].leave)
            return false;
    }
    return true;
}

void checkCollections(const Database &db, ReportRequest request)
{
    const std::vector<MonthDays> all = collectAllEmployees(db, request);
    const std::vector<MonthDays> linear = collectAllEmployeesLinear(db, request);
    const EmployeeMonths each = collectEachEmployeeMonth(db, request);
    FUZZ_CHECK(all.size() == db.users.size() && linear.size() == all.size());
    FUZZ_CHECK(each.days.size() == all.size() && each.hasEvents.size() == all.size());
    for (uint32_t i = 0; i < db.userCount(); ++i) {
        request.employeeIndex = i;
        FUZZ_CHECK(sameDays(all[i], linear[i]));
        FUZZ_CHECK(sameDays(each.days[i], collectEmployeeMonth(db, request)));
        FUZZ_CHECK(each.hasEvents[i] == employeeHasMonthEvents(db, request));
        for (const DaySlot &slot : each.days[i])
            evaluateDay(slot);
    }
}

// The month summary's worked time of each employee is the SUMA of that
// employee's timesheet.
void checkSummary(const Database &db, ReportRequest request)
{
    const MonthSummary summary = computeMonthSummary(db, request);
    const EmployeeMonths each = collectEachEmployeeMonth(db, request);
    uint64_t total = 0;
    for (const SummaryRow &row : summary.rows) {
        FUZZ_CHECK(row.employee < db.userCount() && each.hasEvents[row.employee]);
        request.employeeIndex = row.employee;
        ReportBuilder timesheet { db, request, {} };
        monthlyBodyText(timesheet, each.days[row.employee]);
        const QString suma = QStringLiteral("\t\t\t\t\t\t SUMA:\t\t%1:%2")
                                 .arg(row.minutes / 60)
                                 .arg(row.minutes % 60, 2, 10, QChar(u'0'));
        FUZZ_CHECK(timesheet.reportText.endsWith(suma));
        total += row.minutes;
    }
    FUZZ_CHECK(summary.total.minutes == total);
    FUZZ_CHECK(summary.total.checkDays == summary.checks.size());
}

// The fields of each record of a CSV document (RFC 4180).
QList<QStringList> csvRecords(QStringView text)
{
    QList<QStringList> records(1);
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            records.last().append(std::exchange(field, QString()));
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            records.last().append(std::exchange(field, QString()));
            records.append(QStringList());
            ++i;
        } else {
            field += c;
        }
    }
    records.last().append(field);
    return records;
}

// The spreadsheet's summary reads as the plain one but for its decimal
// hours, which take the Polish comma.
bool sameButDecimals(QStringView excel, QStringView plain)
{
    const QList<QStringList> a = csvRecords(excel);
    const QList<QStringList> b = csvRecords(plain);
    if (a.size() != b.size())
        return false;
    static const QRegularExpression decimal(QStringLiteral("^\\d+,\\d\\d$"));
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (qsizetype f = 0; f < a[r].size(); ++f) {
            if (a[r][f] != b[r][f]
                && !(decimal.match(a[r][f]).hasMatch() && QString(a[r][f]).replace(u',', u'.') == b[r][f]))
                return false;
        }
    }
    return true;
}

} // namespace

size_t eventsOffset(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    readDirectory(input);
    return size - input.remaining();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const Directory directory = readDirectory(input);
    const uint8_t choices = directory.choices;
    Database db;
    parseUsersFile(db, directory.users, nullptr);
    sortUsers(db);
    db.company = parseCompanyFile(directory.company);
    decodeEventFile(db, input.rest());

    // The newest month, as the program first shows it, and the oldest one.
    QList<YearMonth> months;
    if (const auto newest = newestMonth(db))
        months.append(*newest);
    for (uint32_t y = 0; y < db.years.size() && months.size() < 2; ++y) {
        if (db.years[y].monthCount() > 0)
            months.append({ FirstYear + y, 1 });
    }

    for (const YearMonth &month : months) {
        ReportRequest request;
        request.year = month.year;
        request.month = month.month;
        checkCollections(db, request);
        checkSummary(db, request);
        for (const ReportKind kind :
            { ReportKind::Single, ReportKind::Selected, ReportKind::Daily, ReportKind::Summary }) {
            request.selectedMode = kind == ReportKind::Selected;
            request.dailyMode = kind == ReportKind::Daily;
            request.summaryMode = kind == ReportKind::Summary;
            request.employeeIndex = db.users.empty() ? 0 : choices % db.userCount();
            ReportOptions options;
            options.includeCompany = choices & 1;
            if (choices & 2)
                options.isRowChecked = [choices](uint32_t row) { return (row + choices) % 3 != 0; };
            QString documents[3];
            int at = 0;
            for (const ReportFileFormat format :
                { ReportFileFormat::Text, ReportFileFormat::SpreadsheetCsv, ReportFileFormat::PlainCsv }) {
                ReportBuilder builder { db, request, {} };
                buildReportFileText(builder, format, options);
                FUZZ_CHECK(reportFileBytes(builder.reportText).size() == 2 * builder.reportText.size());
                documents[at++] = builder.reportText;
            }
            // A spreadsheet reads both CSV files as one table: they differ by
            // the byte-order mark alone, which the text file has too, and in
            // the summary by the decimal separator of its hours.
            FUZZ_CHECK(documents[0].startsWith(QChar::ByteOrderMark));
            if (kind == ReportKind::Summary) {
                FUZZ_CHECK(documents[1].startsWith(QChar::ByteOrderMark));
                FUZZ_CHECK(sameButDecimals(QStringView(documents[1]).sliced(1), documents[2]));
            } else {
                FUZZ_CHECK(documents[1] == QChar::ByteOrderMark + documents[2]);
            }
        }
    }
    return 0;
}
