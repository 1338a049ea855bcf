/*
 * Qt Test cases that pin down the exact text and CSV produced by the monthly and daily report
 * builders, the company block and the separator. Each case fills an in-memory Database with
 * addUser and addEvent, wraps it with a request in a ReportBuilder, then calls one or more builder
 * functions. Those functions append to the builder's reportText, so cases that check several
 * outputs from one builder clear reportText between calls. The expected strings use CRLF line ends
 * and tabs for alignment, with March 2024 as the reported month.
 */
#include "report_test_data.h"
#include "reports/daily_report.h"
#include "reports/monthly_report.h"
#include "reports/report_document.h"
#include "test_registry.h"

#include <QTest>

using namespace report_test;

namespace {

// Card ids for the two test employees; users and events are joined by these values, so an event
// whose card has no addUser entry belongs to nobody.
const QString CardA = QStringLiteral("000000000a");
const QString CardB = QStringLiteral("000000000b");

// Concatenates text the given number of times; a count of zero or less gives an empty string.
QString repeated(QStringView text, int times)
{
    QString result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

} // namespace

class TestReportText : public QObject {
    Q_OBJECT
private slots:
    void monthlyRowsAndTotal()
    {
        // 21 days of 8:00 and one of 0:30: hours beyond 23, minutes always two digits.
        Database db;
        addUser(db, CardA, QStringLiteral("Nowak"), QStringLiteral("7"));
        for (uint8_t day = 1; day <= 21; ++day) {
            addEvent(db, CardEvent, CardA, day, 8, 5);
            addEvent(db, CardEvent, CardA, day, 16, 5);
        }
        addEvent(db, ManualEvent, CardA, 22, 9, 0);
        addEvent(db, ManualEvent, CardA, 22, 9, 30);
        // 21 days of 8:00 plus 0:30 gives the total of 168:30, and the body returns 22, one row
        // per day that has events.
        ReportBuilder text { db, request(), {} };
        QCOMPARE(monthlyBodyText(text), 22u);
        QVERIFY(text.reportText.startsWith(QStringLiteral("01.03.2024\tPt.\t\t8:05\t\t16:05\t\t8:00\r\n")));
        QVERIFY(text.reportText.contains(QStringLiteral("\r\n22.03.2024\tPt.\t\t9:00\t\t9:30\t\t0:30\r\n")));
        QVERIFY(text.reportText.endsWith(QStringLiteral("\r\n\t\t\t\t\t\t SUMA:\t\t168:30")));

        // A fresh builder, so the CSV checks see no text left from the tab-separated run.
        ReportBuilder csv { db, request(), {} };
        monthlyBodyCsv(csv);
        QVERIFY(csv.reportText.startsWith(QStringLiteral("01.03.2024,Pt.,8:05,16:05,8:00\r\n")));
        QVERIFY(csv.reportText.endsWith(QStringLiteral("22.03.2024,Pt.,9:00,9:30,0:30\r\n")));
        QVERIFY(!csv.reportText.contains(QStringLiteral("SUMA")));
    }

    void unknownEmployeeGivesTitleOnly()
    {
        Database db;
        addUser(db, CardA, QStringLiteral("Nowak"), QStringLiteral("7"));
        addEvent(db, CardEvent, CardA, 1, 8, 0);
        // With only one user added, request(1) gives the title line with no name line and no rows,
        // even though CardA has an event.
        ReportBuilder builder { db, request(1), {} };
        monthlyHeaderText(builder);
        QCOMPARE(monthlyBodyText(builder), 0u);
        QCOMPARE(builder.reportText, QStringLiteral("Ewidencja czasu pracy - 03.2024\r\n"));
        builder.reportText.clear();
        monthlyHeaderCsv(builder);
        monthlyBodyCsv(builder);
        QCOMPARE(builder.reportText, QStringLiteral("Ewidencja czasu pracy,03.2024\r\n"));
    }

    void monthWithoutEvents()
    {
        Database db;
        addUser(db, CardA, QStringLiteral("Nowak Jan"), QString());
        // The only event falls in the following month, so March itself is empty.
        addEvent(db, CardEvent, CardA, 1, 8, 0, 0, Month + 1);

        ReportBuilder single { db, request(), {} };
        buildReportText(single, {});
        // The name line ends in a space because the extra id is empty.
        QCOMPARE(single.reportText,
            QStringLiteral("Ewidencja czasu pracy - 03.2024\r\nNowak Jan \r\n"
                           "Data\t\tDz. tyg.\tGodz. wejścia\tGodz. wyjścia\tCzas pracy\r\n"
                           "\t\t\t\t\t\t SUMA:\t\t0:00"));

        ReportRequest daily = request();
        daily.dailyMode = true;
        ReportBuilder dailyText { db, daily, {} };
        buildReportText(dailyText, {});
        QCOMPARE(dailyText.reportText, QString());
        ReportBuilder dailyCsv { db, daily, {} };
        buildReportCsv(dailyCsv, {});
        // Daily CSV still writes one empty line for each of 31 days, while daily text writes
        // nothing.
        QCOMPARE(dailyCsv.reportText, repeated(u"\r\n", 31));
        QCOMPARE(dailyBodyText(dailyCsv, 0), 0u);

        // Nobody with events: no timesheet at all, only what came before.
        ReportRequest selected = request();
        selected.selectedMode = true;
        ReportBuilder selectedText { db, selected, {} };
        buildReportText(selectedText, {});
        QCOMPARE(selectedText.reportText, QString());
        // This reuses the selected builder, which is still empty, so the check sees CSV output
        // alone.
        buildReportCsv(selectedText, {});
        QCOMPARE(selectedText.reportText, QString());
    }

    void selectedReportSkipsUntickedRows()
    {
        Database db;
        addUser(db, CardA, QStringLiteral("Adamska"), QStringLiteral("1"));
        addUser(db, CardB, QStringLiteral("Bednarz"), QStringLiteral("2"));
        addEvent(db, CardEvent, CardA, 4, 8, 0);
        addEvent(db, CardEvent, CardB, 4, 9, 0);
        ReportRequest selected = request();
        selected.selectedMode = true;
        ReportBuilder builder { db, selected, {} };
        ReportOptions options;
        // Rows are counted from zero in the order users were added, so only Bednarz is ticked.
        options.isRowChecked = [](uint32_t row) { return row == 1; };
        buildReportText(builder, options);
        QVERIFY(!builder.reportText.contains(QStringLiteral("Adamska")));
        QVERIFY(builder.reportText.startsWith(
            QStringLiteral("Ewidencja czasu pracy - 03.2024\r\nBednarz 2\r\n")));
        // One event per day has no exit time, so the total stays 0:00, and each timesheet ends
        // with the same separator that separatorText writes.
        QVERIFY(builder.reportText.endsWith(
            QStringLiteral("SUMA:\t\t0:00\r\n") + QString(63, u'-') + QStringLiteral("\r\n\r\n\r\n\r\n")));
    }

    // L is the length of fullName plus extraId; the written name adds a space, so it is L+1
    // characters. The expected tab count brings the entry time to column 32: 4 tabs below 8
    // characters, 3 for 8 to 15, 2 for 16 to 23, and 1 from 24 on.
    void dailyTabsByNameLength_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("extraId");
        QTest::addColumn<int>("tabs");
        QTest::newRow("L=6, no extra id") << QStringLiteral("Nowaka") << QString() << 4;
        QTest::newRow("L=7") << QStringLiteral("Nowak") << QStringLiteral("12") << 3;
        QTest::newRow("L=13") << QStringLiteral("Kowalczyk") << QStringLiteral("A-17") << 3;
        QTest::newRow("L=14") << QStringLiteral("Kowalski Jan") << QStringLiteral("K1") << 3;
        // "Kowalski Jan K-1" is 16 characters: a third tab would pass the entry column.
        QTest::newRow("L=15") << QStringLiteral("Kowalski Jan") << QStringLiteral("K-1") << 2;
        QTest::newRow("L=16") << QStringLiteral("Kowalski Jan") << QStringLiteral("K-17") << 2;
        QTest::newRow("L=22") << QStringLiteral("Żółkiewska Bożena") << QStringLiteral("Z-123") << 2;
        QTest::newRow("L=23") << QStringLiteral("Żółkiewska Bożena") << QStringLiteral("Z-1234") << 1;
        QTest::newRow("L=40") << QString(40, u'x') << QString() << 1;
    }
    // With tab stops every eight characters, as an editor shows the text file,
    // the entry time of every name up to 23 characters is at character 32,
    // under "Godz. wejścia".
    void dailyEntryTimesLineUpInATextEditor()
    {
        for (int length = 1; length <= 23; ++length) {
            const QString extraId = QStringLiteral("K");
            // fullName of length-1 characters plus " K" gives names of 2 to 24 characters in
            // total.
            const QString fullName(length - 1, u'x');
            Database db;
            addUser(db, CardA, fullName, extraId);
            addEvent(db, CardEvent, CardA, 1, 7, 58);
            addEvent(db, CardEvent, CardA, 1, 16, 2);
            ReportBuilder builder { db, request(), {} };
            dailyBodyText(builder, 0);
            const QStringList lines = builder.reportText.split(QStringLiteral("\r\n"));
            // Expands tabs to the next multiple of eight, as an editor does. If text is absent,
            // indexOf returns -1, the loop does not run and the column is 0.
            const auto columnOf = [](const QString &line, const QString &text) {
                int column = 0;
                for (qsizetype i = 0; i < line.indexOf(text); ++i)
                    column = line[i] == u'\t' ? (column / 8 + 1) * 8 : column + 1;
                return column;
            };
            // lines[0] is empty because the day block starts with CRLF. In the header "01.03.2024"
            // reaches 10, a tab moves to 16, "Pt." to 19, and two tabs move to 24 and then 32.
            QCOMPARE(columnOf(lines[1], QStringLiteral("Godz. wejścia")), 32);
            QVERIFY2(columnOf(lines[2], QStringLiteral("7:58")) == 32, qPrintable(QString::number(length)));
        }
    }

    void dailyTabsByNameLength()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, extraId);
        QFETCH(int, tabs);
        Database db;
        addUser(db, CardA, fullName, extraId);
        addEvent(db, CardEvent, CardA, 1, 7, 58);
        addEvent(db, CardEvent, CardA, 1, 16, 2);
        addEvent(db, CardEvent, CardA, 1, 18, 0);
        // Day index 0 is 01.03.2024 and index 1 is 02.03.2024.
        addEvent(db, PlannedLeave, CardA, 2, 0, 0);
        const QString name = fullName + u' ' + extraId;
        const QString gap(tabs, u'\t');

        ReportBuilder builder { db, request(), {} };
        QCOMPARE(dailyBodyText(builder, 0), 3u);
        QCOMPARE(builder.reportText,
            QStringLiteral("\r\n01.03.2024\tPt.\t\tGodz. wejścia\tGodz. wyjścia\tCzas pracy\r\n") + name + gap
                + QStringLiteral("7:58\t\t16:02\t\t8:04\r\n") + name + gap
                + QStringLiteral("18:00\t\t??:??\t\t??:??\r\n"));
        builder.reportText.clear();
        QCOMPARE(dailyBodyText(builder, 1), 2u);
        QCOMPARE(builder.reportText,
            QStringLiteral("\r\n02.03.2024\tSob.\r\n") + name + QStringLiteral("\t\t\t\tUrlop planowy\r\n"));

        // The CSV form has no alignment.
        builder.reportText.clear();
        QCOMPARE(dailyBodyCsv(builder, 0), 3u);
        QCOMPARE(builder.reportText,
            QStringLiteral("\r\n01.03.2024 Pt.,Godz. wejścia,Godz. wyjścia,Czas pracy\r\n") + name
                + QStringLiteral(",7:58,16:02,8:04\r\n") + name + QStringLiteral(",18:00,??:??,??:??\r\n"));
    }

    // The column titles appear only when the first employee reported that day has clock times. An
    // absence row keeps its tab layout even in CSV output.
    void dayHeaderFollowsFirstReportedEmployee_data()
    {
        QTest::addColumn<bool>("firstOnLeave");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leave first, text")
            << true << false
            << QStringLiteral("\r\n04.03.2024\tPon.\r\nAdamska 1\t\t\t\tNieobecność\r\n"
                              "Bednarz 2\t\t\t8:00\t\t16:00\t\t8:00\r\n");
        QTest::newRow("leave first, csv keeps the tabs")
            << true << true
            << QStringLiteral(
                   "\r\n04.03.2024\tPon.\r\nAdamska 1\t\t\t\tNieobecność\r\nBednarz 2,8:00,16:00,8:00\r\n");
        QTest::newRow("clock times first, text")
            << false << false
            << QStringLiteral("\r\n04.03.2024\tPon.\t\tGodz. wejścia\tGodz. wyjścia\tCzas pracy\r\n"
                              "Adamska 1\t\t\t8:00\t\t16:00\t\t8:00\r\nBednarz 2\t\t\t\tNieobecność\r\n");
        QTest::newRow("clock times first, csv")
            << false << true
            << QStringLiteral("\r\n04.03.2024 Pon.,Godz. wejścia,Godz. wyjścia,Czas pracy\r\n"
                              "Adamska 1,8:00,16:00,8:00\r\nBednarz 2\t\t\t\tNieobecność\r\n");
    }
    void dayHeaderFollowsFirstReportedEmployee()
    {
        QFETCH(bool, firstOnLeave);
        QFETCH(bool, csv);
        QFETCH(QString, expected);
        Database db;
        addUser(db, CardA, QStringLiteral("Adamska"), QStringLiteral("1"));
        addUser(db, CardB, QStringLiteral("Bednarz"), QStringLiteral("2"));
        const QString &onLeave = firstOnLeave ? CardA : CardB;
        const QString &working = firstOnLeave ? CardB : CardA;
        // The exit is added before the entry, yet the expected rows show 8:00 then 16:00. Rows
        // follow the order users were added, not the order of their events.
        addEvent(db, CardEvent, working, 4, 16, 0);
        addEvent(db, UnexcusedAbsence, onLeave, 4, 0, 0);
        addEvent(db, CardEvent, working, 4, 8, 0);
        ReportBuilder builder { db, request(), {} };
        // Day index 3 is 04.03.2024; both forms write three lines.
        const uint32_t lines = csv ? dailyBodyCsv(builder, 3) : dailyBodyText(builder, 3);
        QCOMPARE(builder.reportText, expected);
        QCOMPARE(lines, 3u);
    }

    void unknownCardsNeverReachTheDailyReport()
    {
        Database db;
        addUser(db, CardA, QStringLiteral("Adamska"), QStringLiteral("1"));
        // CardB has no user, so its events must not produce any output.
        addEvent(db, CardEvent, CardB, 4, 8, 0);
        addEvent(db, PlannedLeave, CardB, 5, 0, 0);
        ReportBuilder builder { db, request(), {} };
        for (uint32_t d = 0; d < MonthDaySlots; ++d)
            QCOMPARE(dailyBodyText(builder, d), 0u);
        // One further call at index 31 also writes nothing.
        QCOMPARE(dailyBodyText(builder, 31), 0u);
        QVERIFY(builder.reportText.isEmpty());
    }

    void companyBlockAndSeparator()
    {
        Database db;
        db.company = { QStringLiteral("Firma"), QStringLiteral("ul. Polna 1"), QStringLiteral("00-001"),
            QStringLiteral("Łódź"), QStringLiteral("NIP 1"), QStringLiteral("tel. 2") };
        ReportBuilder builder { db, request(), {} };
        companyBlockText(builder);
        QCOMPARE(
            builder.reportText, QStringLiteral("Firma\r\nul. Polna 1\r\n00-001 Łódź\r\nNIP 1\r\ntel. 2"));
        builder.reportText.clear();
        separatorText(builder);
        // The separator is a CRLF, 63 dashes, then four CRLFs.
        QCOMPARE(builder.reportText,
            QStringLiteral("\r\n") + QString(63, u'-') + QStringLiteral("\r\n\r\n\r\n\r\n"));
    }
};

ZEGARNIK_TEST(TestReportText);
#include "tst_report_text.moc"
