/*
 * Checks the monthly summary against the rest of the report code. Three sets of data are used: the
 * demo data, the March 2024 fixture and a generated April of odd cases. For each, every summary
 * row is compared with the SUMA of that employee's timesheet, and with work days, leave counts and
 * days to check recomputed through evaluateDay over the day slots from collectEachEmployeeMonth.
 * Other tests pin the exact text of the odd month and the list of days to check. They also cover
 * rounding of decimal hours in the text and in both CSV flavours, how the spreadsheet and plain
 * CSV differ, and the tab alignment of the text columns. Each helper builds a ReportBuilder, runs
 * one report function on it and returns its reportText.
 */
#include "report_test_data.h"
#include "reports/month_summary.h"
#include "reports/monthly_report.h"
#include "reports/report_file.h"
#include "reports/work_time.h"
#include "store/data_files.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTest>

using namespace report_test;

namespace {

QString demoDir()
{
    // The demo data folder is found relative to the test data folder.
    return QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/../../resources/demo");
}

// A month of April 2024 (30 days) holding what the work-time rules treat
// specially, for five employees and a card of nobody.
void addOddMonth(Database &db)
{
    const QString a = QStringLiteral("00000000a1");
    const QString b = QStringLiteral("00000000b2");
    const QString c = QStringLiteral("00000000c3");
    const QString d = QStringLiteral("00000000d4");
    const QString e = QStringLiteral("00000000e5");
    addUser(db, a, QStringLiteral("Adamska Ewa"), QStringLiteral("A1"));
    // Borowy has an empty identifier, so the row name ends in a space: "Borowy Jan ".
    addUser(db, b, QStringLiteral("Borowy Jan"), QString());
    addUser(db, c, QStringLiteral("Cichy Piotr"), QStringLiteral("C-3"));
    addUser(db, d, QStringLiteral("Dudek Anna"), QStringLiteral("D4"));
    addUser(db, e, QStringLiteral("Ekiert Zofia"), QStringLiteral("E5"));
    // Every event below goes to April through addEvent's month argument, while the year stays
    // Year.
    const uint32_t april = 4;
    auto event = [&](uint8_t type, const QString &card, uint8_t day, uint8_t hour, uint8_t minute) {
        addEvent(db, type, card, day, hour, minute, 0, april);
    };
    // Odd counts in table order 16:02, 7:58, 12:00; an open entry alone.
    event(CardEvent, a, 1, 16, 2);
    // Inserted out of order. Once sorted, 7:58 to 12:00 is a pair of 4:02 and 16:02 is left open,
    // which gives Adamska's 4:02 and her first day to check. The manual event counts as a time.
    event(CardEvent, a, 1, 7, 58);
    event(ManualEvent, a, 1, 12, 0);
    // A lone 22:00 leaves an open entry, so the 2nd becomes Adamska's second day to check and not
    // a work day.
    event(CardEvent, a, 2, 22, 0);
    // Leave before and after clock times on one day.
    event(PlannedLeave, a, 3, 0, 0);
    // According to oddCases, days 3 and 4 count only as their leave. They add no worked time and
    // no work day, and they are not days to check although they hold one and three times.
    event(CardEvent, a, 3, 8, 0);
    event(CardEvent, a, 4, 8, 0);
    event(CardEvent, a, 4, 9, 0);
    event(CardEvent, a, 4, 10, 0);
    event(HealthLeave, a, 4, 0, 0);
    // Two leaves on one day: the later one counts.
    event(HealthLeave, b, 5, 0, 0);
    // Borowy's 5th counts as unexcused absence and the 6th as leave on demand, so his health-leave
    // count is 0.
    event(UnexcusedAbsence, b, 5, 0, 0);
    event(LeaveOnDemand, b, 6, 0, 0);
    // Equal times: a pair of 0:00, which is a day with worked time.
    event(CardEvent, b, 8, 9, 15);
    // Two equal times make a 0:00 pair with an exit, which counts as a work day: Borowy 1 day,
    // 0:00.
    event(CardEvent, b, 8, 9, 15);
    // Deleted events and a card of nobody count for nothing.
    event(0, c, 9, 7, 0);
    event(1, c, 9, 15, 0);
    event(CardEvent, QStringLiteral("ffffffffff"), 9, 7, 0);
    event(CardEvent, c, 10, 6, 0);
    // 6:00 to 14:01 gives Cichy's 8:01, shown as 8,02 hours, because 481 / 60 = 8.016 rounds to
    // 8.02.
    event(CardEvent, c, 10, 14, 1);
    // Many times a day, in reverse, odd in number: 4:01 to 9:01.
    for (int k = 301; k > 0; --k)
        event(CardEvent, d, 11, uint8_t(k / 60 + 4), uint8_t(k % 60));
    // The 31st of a 30-day month, which the timesheet shows too.
    event(CardEvent, d, 31, 7, 0);
    // 7:00 to 19:30 is 12:30, which with the 2:30 above gives Dudek's 15:00 over 2 work days.
    event(CardEvent, d, 31, 19, 30);
    // Only deleted events: no row.
    event(0, e, 12, 8, 0);
}

// Every month of the table that holds any event.
QList<YearMonth> monthsWithEvents(const Database &db)
{
    QList<YearMonth> months;
    // Year y is stored at index y - FirstYear and month m at index m - 1. A month with a count of
    // 0 is left out.
    for (uint32_t y = 0; y < db.years.size(); ++y) {
        for (uint32_t m = 0; m < db.years[y].monthCount(); ++m) {
            if (db.years[y].months[m].count() > 0)
                months.append({ FirstYear + y, m + 1 });
        }
    }
    return months;
}

// The employee's timesheet total as the text timesheet prints it.
QString timesheetSuma(const Database &db, ReportRequest request, uint32_t employee)
{
    request.employeeIndex = employee;
    ReportBuilder builder { db, request, {} };
    monthlyBodyText(builder);
    // The marker is "SUMA:" plus two tabs, which is 7 characters, so the slice is the total text
    // to the end. If there is no marker the result is empty.
    const qsizetype at = builder.reportText.lastIndexOf(QStringLiteral("SUMA:\t\t"));
    return at < 0 ? QString() : builder.reportText.sliced(at + 7);
}

QString nameOf(const Database &db, uint32_t employee)
{
    // The same name, space and identifier join that the summary rows print.
    return db.users[employee].fullName + u' ' + db.users[employee].extraId;
}

// The fields of a tab-separated text line, empty ones dropped.
QStringList fields(QStringView line)
{
    QStringList result;
    // Skipping empty parts drops the tab runs used for alignment. So "Borowy Jan \t\t\t1" gives
    // "Borowy Jan " and "1", and every row has 9 fields.
    for (QStringView field : line.tokenize(u'\t', Qt::SkipEmptyParts))
        result.append(field.toString());
    return result;
}

// The text as a fixed-width view with tab stops every eight characters.
QString expandTabs(QStringView line)
{
    QString expanded;
    for (QChar c : line) {
        if (c == u'\t')
            expanded += QString(8 - expanded.size() % 8, u' ');
        else
            expanded += c;
    }
    return expanded;
}

QString summaryText(const Database &db, const ReportRequest &request)
{
    ReportBuilder builder { db, request, {} };
    monthSummaryText(builder);
    return builder.reportText;
}

ReportRequest summaryRequest(uint32_t year, uint32_t month)
{
    ReportRequest request;
    request.year = year;
    request.month = month;
    // Only the month and summaryMode are set. The employee index keeps its default, since the
    // summary covers all employees.
    request.summaryMode = true;
    return request;
}

} // namespace

class TestMonthSummary : public QObject {
    Q_OBJECT
private slots:
    // Each employee's worked time is the SUMA of that employee's timesheet,
    // in the row of the text document too; the days and leave counts follow
    // the day evaluation; nobody without events in the month has a row.
    void rowsAgreeWithTheTimesheets_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("demo data, every month with events") << QStringLiteral("demo");
        QTest::newRow("odd cases in a 30-day month") << QStringLiteral("odd");
        QTest::newRow("report fixture") << QStringLiteral("fixture");
    }
    void rowsAgreeWithTheTimesheets()
    {
        QFETCH(QString, data);
        Database db;
        if (data == u"odd")
            addOddMonth(db);
        else
            loadDataFiles(
                db, data == u"demo" ? demoDir() : fixtureDir(), nullptr, LoadPurpose::ForReadingOnly);
        const QList<YearMonth> months = monthsWithEvents(db);
        QVERIFY(!months.isEmpty());
        int rowsSeen = 0;
        for (const YearMonth &month : months) {
            const ReportRequest request = summaryRequest(month.year, month.month);
            const MonthSummary summary = computeMonthSummary(db, request);
            const EmployeeMonths each = collectEachEmployeeMonth(db, request);
            const QStringList lines = summaryText(db, request).split(QStringLiteral("\r\n"));
            QList<uint32_t> expectedRows;
            for (uint32_t i = 0; i < db.userCount(); ++i) {
                // The expected rows are the employees flagged with events, in index order. The
                // summary must list exactly these, in the same order.
                if (each.hasEvents[i])
                    expectedRows.append(i);
            }
            QCOMPARE(summary.rows.size(), size_t(expectedRows.size()));
            uint64_t totalMinutes = 0;
            for (size_t r = 0; r < summary.rows.size(); ++r) {
                const SummaryRow &row = summary.rows[r];
                const QString where = QStringLiteral("%1-%2 %3")
                                          .arg(month.year)
                                          .arg(month.month)
                                          .arg(nameOf(db, row.employee));
                QVERIFY2(row.employee == expectedRows[qsizetype(r)], qPrintable(where));
                const QString suma = timesheetSuma(db, request, row.employee);
                // The text row: name, days, h:mm, decimal hours, four leave kinds, days to check.
                const QStringList rowFields = fields(lines[qsizetype(r) + 2]);
                QCOMPARE(rowFields.size(), 9);
                QVERIFY2(
                    lines[qsizetype(r) + 2].startsWith(nameOf(db, row.employee) + u'\t'), qPrintable(where));
                QVERIFY2(rowFields[2] == suma, qPrintable(where + u' ' + rowFields[2] + u' ' + suma));
                const QStringList hm = suma.split(u':');
                // The h:mm total converted back to minutes, for example "15:00" gives 900.
                QCOMPARE(row.minutes, hm[0].toULongLong() * 60 + hm[1].toULongLong());
                totalMinutes += row.minutes;

                uint32_t workDays = 0;
                uint32_t checkDays = 0;
                std::array<uint32_t, SummaryLeaveKinds> leave {};
                for (const DaySlot &slot : each.days[row.employee]) {
                    const DayResult day = evaluateDay(slot);
                    // The index counts from HealthLeave, so the four leave kinds must follow it in
                    // value order, as the columns Zdrow. to Nieob. do.
                    if (day.leave != 0)
                        ++leave[day.leave - HealthLeave];
                    // A day is a work day only if some pair has an exit. A lone open entry does
                    // not count.
                    workDays += std::any_of(day.pairs.begin(), day.pairs.end(),
                        [](const WorkPair &pair) { return pair.exit.has_value(); });
                    // A day to check has no leave and an odd number of times, so Adamska's 3rd,
                    // with leave, is not one.
                    checkDays += slot.leave == 0 && slot.count() % 2 == 1;
                }
                QCOMPARE(row.workDays, workDays);
                QCOMPARE(row.leaveDays, leave);
                QCOMPARE(row.checkDays, checkDays);
                QCOMPARE(rowFields[1], QString::number(workDays));
                QCOMPARE(rowFields.mid(4),
                    (QStringList { QString::number(leave[0]), QString::number(leave[1]),
                        QString::number(leave[2]), QString::number(leave[3]), QString::number(checkDays) }));
                ++rowsSeen;
            }
            QCOMPARE(summary.total.minutes, totalMinutes);
            // The line right after the last row is the total, which starts with Razem.
            const QStringList total = fields(lines[qsizetype(summary.rows.size()) + 2]);
            QCOMPARE(total.first(), QStringLiteral("Razem"));
            // The minutes are zero-padded: 1623 minutes gives "27:03", the odd month's total of
            // 242 + 0 + 481 + 900.
            QCOMPARE(total[2],
                QStringLiteral("%1:%2").arg(totalMinutes / 60).arg(totalMinutes % 60, 2, 10, QChar(u'0')));
        }
        QVERIFY(rowsSeen > 0);
    }

    // What the generated month's odd cases give, row by row.
    void oddCases()
    {
        Database db;
        addOddMonth(db);
        // Month 4 of Year, which is April 2024.
        const ReportRequest april = summaryRequest(Year, 4);
        const QStringList lines = summaryText(db, april).split(QStringLiteral("\r\n"));
        // Dudek: 301 times 4:01..9:01 give 150 pairs of a minute and an open
        // entry at 9:01, plus 12:30 on the 31st: 15:00.
        QCOMPARE(lines.mid(0, 7),
            (QStringList { QStringLiteral("Zestawienie miesięczne - 04.2024"),
                QStringLiteral(
                    "Pracownik\t\t\tDni\tCzas\tGodziny\tZdrow.\tNa żąd.\tPlanowy\tNieob.\tDo spr."),
                QStringLiteral("Adamska Ewa A1\t\t\t1\t4:02\t4,03\t1\t0\t1\t0\t2"),
                QStringLiteral("Borowy Jan \t\t\t1\t0:00\t0,00\t0\t1\t0\t1\t0"),
                QStringLiteral("Cichy Piotr C-3\t\t\t1\t8:01\t8,02\t0\t0\t0\t0\t0"),
                QStringLiteral("Dudek Anna D4\t\t\t2\t15:00\t15,00\t0\t0\t0\t0\t1"),
                QStringLiteral("Razem\t\t\t\t5\t27:03\t27,05\t1\t1\t1\t1\t3") }));
        // After a blank line comes the heading and then one line per day to check, giving the
        // name, date, weekday, the open entry and all the day's times.
        QCOMPARE(lines[7], QString());
        QCOMPARE(lines[8], QStringLiteral("Dni do sprawdzenia"));
        QCOMPARE(lines[9],
            QStringLiteral(
                "Adamska Ewa A1 - 01.04.2024 Pon. - wejście 16:02 bez wyjścia; godziny: 7:58 12:00 16:02"));
        QCOMPARE(lines[10],
            QStringLiteral("Adamska Ewa A1 - 02.04.2024 Wt. - wejście 22:00 bez wyjścia; godziny: 22:00"));
        QVERIFY(lines[11].startsWith(QStringLiteral(
            "Dudek Anna D4 - 11.04.2024 Czw. - wejście 9:01 bez wyjścia; godziny: 4:01 4:02 ")));
        QVERIFY(lines[11].endsWith(QStringLiteral(" 9:00 9:01")));
        // Each of the 301 times has a colon, plus the open entry 9:01 and the word "godziny:".
        QCOMPARE(lines[11].count(u':'), 301 + 2); // the times, the entry and "godziny:"
        // Seven table lines, a blank line, the heading, three days to check and the empty string
        // left by the final line break.
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.last(), QString());
    }

    void noDayToCheck()
    {
        Database db;
        addUser(db, QStringLiteral("00000000a1"), QStringLiteral("Adamska Ewa"), QString());
        addEvent(db, CardEvent, QStringLiteral("00000000a1"), 4, 8, 0);
        addEvent(db, CardEvent, QStringLiteral("00000000a1"), 4, 16, 0);
        // A single closed 8:00 day leaves nothing to check, so the list says so in one line.
        QVERIFY(summaryText(db, summaryRequest(Year, Month))
                    .endsWith(QStringLiteral("\r\n\r\nDni do sprawdzenia\r\nBrak dni do sprawdzenia.\r\n")));

        ReportBuilder csv { db, summaryRequest(Year, Month), {} };
        // Called with a point as the separator, the CSV prints 8.00 unquoted.
        monthSummaryCsv(csv, u'.');
        QVERIFY(csv.reportText.endsWith(QStringLiteral(
            "Razem,1,8:00,8.00,0,0,0,0,0\r\n\r\nDni do sprawdzenia\r\nBrak dni do sprawdzenia.\r\n")));
    }

    // minutes / 60 rounded half up to hundredths, with either separator.
    void decimalHours_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("excel");
        QTest::addColumn<QString>("plain");
        QTest::newRow("0 min") << 0 << "0,00"
                               << "\"0,00\""
                               << "0.00";
        QTest::newRow("1 min") << 1 << "0,02"
                               << "\"0,02\""
                               << "0.02";
        // 20 / 60 = 0.333 rounds down to 0.33, while 40 / 60 = 0.667 rounds up to 0.67.
        QTest::newRow("20 min") << 20 << "0,33"
                                << "\"0,33\""
                                << "0.33";
        QTest::newRow("30 min") << 30 << "0,50"
                                << "\"0,50\""
                                << "0.50";
        QTest::newRow("40 min") << 40 << "0,67"
                                << "\"0,67\""
                                << "0.67";
        QTest::newRow("59 min") << 59 << "0,98"
                                << "\"0,98\""
                                << "0.98";
        QTest::newRow("8:00") << 480 << "8,00"
                              << "\"8,00\""
                              << "8.00";
        // 10030 / 60 = 167.167, which gives 167,17.
        QTest::newRow("167:10") << 10030 << "167,17"
                                << "\"167,17\""
                                << "167.17";
    }
    void decimalHours()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QFETCH(QString, excel);
        QFETCH(QString, plain);
        // Whole days of 8:00 from the 1st, the rest on the next day; a
        // single pair of equal times for none.
        Database db;
        const QString card = QStringLiteral("00000000a1");
        addUser(db, card, QStringLiteral("Adamska Ewa"), QStringLiteral("A1"));
        int left = minutes;
        uint8_t day = 1;
        // Each full 480 minutes becomes a 6:00 to 14:00 day, starting on the 1st.
        for (; left >= 480; left -= 480, ++day) {
            addEvent(db, CardEvent, card, day, 6, 0);
            addEvent(db, CardEvent, card, day, 14, 0);
        }
        // For 10030 minutes: 20 full days and 430 minutes left, so day 21 runs 6:00 to 13:10. For
        // 0 minutes a single pair of equal times still makes one work day.
        if (left > 0 || minutes == 0) {
            addEvent(db, CardEvent, card, day, 6, 0);
            addEvent(db, CardEvent, card, day, uint8_t(6 + left / 60), uint8_t(left % 60));
            ++day;
        }
        // day ends one past the last day used, so this is the number of days.
        const int workDays = day - 1;
        const ReportRequest request = summaryRequest(Year, Month);
        const QString clock = QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));

        const QStringList lines = summaryText(db, request).split(QStringLiteral("\r\n"));
        // With one employee the Razem row repeats that employee's numbers.
        const QString numbers = QStringLiteral("%1\t%2\t%3\t0\t0\t0\t0\t0").arg(workDays).arg(clock, text);
        QCOMPARE(lines[2], QStringLiteral("Adamska Ewa A1\t\t\t") + numbers);
        QCOMPARE(lines[3], QStringLiteral("Razem\t\t\t\t") + numbers);

        // The spreadsheet flavour writes the hours with a quoted comma, and the plain one with a
        // point.
        for (const auto &[format, hours] : { std::pair { ReportFileFormat::SpreadsheetCsv, excel },
                 std::pair { ReportFileFormat::PlainCsv, plain } }) {
            ReportBuilder builder { db, request, {} };
            buildReportFileText(builder, format, {});
            const QString csvNumbers
                = QStringLiteral("%1,%2,%3,0,0,0,0,0\r\n").arg(workDays).arg(clock, hours);
            QVERIFY2(builder.reportText.contains(QStringLiteral("\r\nAdamska Ewa A1,") + csvNumbers),
                qPrintable(builder.reportText));
            QVERIFY(builder.reportText.contains(QStringLiteral("\r\nRazem,") + csvNumbers));
        }
        // Hundredths as an integer: "167,17" with the comma removed is 16717.
        QCOMPARE(minutesToHundredths(uint64_t(minutes)), text.remove(u',').toULongLong());
    }

    // The spreadsheet file is the plain one after the byte-order mark, but
    // for the decimal hours: a quoted Polish comma instead of a point.
    void spreadsheetAndPlainDifferOnlyInDecimals_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("demo data") << QStringLiteral("demo");
        QTest::newRow("odd cases") << QStringLiteral("odd");
    }
    void spreadsheetAndPlainDifferOnlyInDecimals()
    {
        QFETCH(QString, data);
        Database db;
        if (data == u"odd")
            addOddMonth(db);
        else
            loadDataFiles(db, demoDir(), nullptr, LoadPurpose::ForReadingOnly);
        for (const YearMonth &month : monthsWithEvents(db)) {
            const ReportRequest request = summaryRequest(month.year, month.month);
            ReportBuilder excel { db, request, {} };
            buildReportFileText(excel, ReportFileFormat::SpreadsheetCsv, {});
            ReportBuilder plain { db, request, {} };
            buildReportFileText(plain, ReportFileFormat::PlainCsv, {});
            QVERIFY(excel.reportText.startsWith(QChar::ByteOrderMark));
            // Matches a quoted comma decimal that stands between two commas.
            static const QRegularExpression quotedDecimal(QStringLiteral(",\"(\\d+),(\\d\\d)\","));
            // The byte-order mark is dropped before the comparison with the plain file.
            QString unquoted = excel.reportText.sliced(1);
            const qsizetype decimals = unquoted.count(quotedDecimal);
            // Turning each match into the point form must leave exactly the plain file.
            unquoted.replace(quotedDecimal, QStringLiteral(",\\1.\\2,"));
            QCOMPARE(unquoted, plain.reportText);
            // One in every row and in the total.
            QCOMPARE(decimals, qsizetype(computeMonthSummary(db, request).rows.size() + 1));
        }
    }

    // In a fixed-width view with tab stops every eight characters, the days
    // of every row start under "Dni", at character 32 as the daily report's
    // times, for names of up to 31 characters; a longer name pushes its row
    // on by one tab.
    void textColumnsLineUp_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("extraId");
        QTest::addColumn<int>("daysAt");
        // The length counts name, space and identifier: "Lis L1" is 6. Up to 31 the days start at
        // 32, and at 32 they move to 40.
        QTest::newRow("empty name") << QString() << QString() << 32;
        QTest::newRow("6 characters") << QStringLiteral("Lis") << QStringLiteral("L1") << 32;
        QTest::newRow("7 characters") << QStringLiteral("Lis") << QStringLiteral("L12") << 32;
        QTest::newRow("8 characters") << QStringLiteral("Lis") << QStringLiteral("L123") << 32;
        QTest::newRow("15 characters") << QStringLiteral("Nowak Anna") << QStringLiteral("N-12") << 32;
        QTest::newRow("16 characters") << QStringLiteral("Nowak Anna") << QStringLiteral("N-123") << 32;
        QTest::newRow("24 characters")
            << QStringLiteral("Kowalski Jan Maria") << QStringLiteral("K-177") << 32;
        QTest::newRow("27 characters, diacritics")
            << QStringLiteral("Wiśniewska Małgorzata") << QStringLiteral("K-003") << 32;
        QTest::newRow("31 characters")
            << QStringLiteral("Wiśniewska-Zawadzka Anna") << QStringLiteral("W-1000") << 32;
        QTest::newRow("32 characters")
            << QStringLiteral("Wiśniewska-Zawadzka Anna") << QStringLiteral("W-10000") << 40;
    }
    void textColumnsLineUp()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, extraId);
        QFETCH(int, daysAt);
        Database db;
        addUser(db, QStringLiteral("00000000a1"), fullName, extraId);
        addEvent(db, CardEvent, QStringLiteral("00000000a1"), 4, 8, 0);
        addEvent(db, CardEvent, QStringLiteral("00000000a1"), 4, 16, 0);
        const QStringList lines = summaryText(db, summaryRequest(Year, Month)).split(QStringLiteral("\r\n"));
        // One data row after tab expansion, from the days column onward.
        const QString numbers = QStringLiteral("1       8:00    8,00    0       0       0       0       0");
        // "Pracownik" plus 23 spaces makes 32, where Dni starts.
        QCOMPARE(expandTabs(lines[1]),
            QStringLiteral("Pracownik") + QString(23, u' ')
                + QStringLiteral("Dni     Czas    Godziny Zdrow.  Na żąd. Planowy Nieob.  Do spr."));
        // leftJustified pads the name to daysAt. A 32-character name has no room before 32, so its
        // tab reaches 40.
        QCOMPARE(expandTabs(lines[2]), (fullName + u' ' + extraId).leftJustified(daysAt) + numbers);
        // The total row keeps 32 whatever the names are.
        QCOMPARE(expandTabs(lines[3]), QStringLiteral("Razem").leftJustified(32) + numbers);
    }
};

ZEGARNIK_TEST(TestMonthSummary);
#include "tst_month_summary.moc"
