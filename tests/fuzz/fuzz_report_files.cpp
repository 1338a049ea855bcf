// A data directory as `zegarnik-cli report` and the report dialog read it:
// users.txt, company.txt and events.dat of any bytes, then every kind of
// report of a few of its months in every file format. The one-pass
// collections must agree with their references.

#include "event_years.h"
#include "fuzz_support.h"
#include "reports/report_file.h"
#include "reports/work_time.h"
#include "store/data_files.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_table.h"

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
        for (const ReportKind kind : { ReportKind::Single, ReportKind::Selected, ReportKind::Daily }) {
            request.selectedMode = kind == ReportKind::Selected;
            request.dailyMode = kind == ReportKind::Daily;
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
            // the byte-order mark alone, which the text file has too.
            FUZZ_CHECK(documents[0].startsWith(QChar::ByteOrderMark));
            FUZZ_CHECK(documents[1] == QChar::ByteOrderMark + documents[2]);
        }
    }
    return 0;
}
