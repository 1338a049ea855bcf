/*
 * Checks how names and identifiers reach the report files. oneEmployee builds a one-employee March
 * 2024 database, and csvDocument runs buildReportFileText on a ReportBuilder and returns its
 * reportText. Each data row is compared against whole expected documents: the plain and
 * spreadsheet CSV, the selected and daily modes, and the text format. In the expected CSV fields,
 * a comma, quotation mark or line break puts quotes around the field, and quotation marks inside
 * are doubled. A field that would start with =, + , - or @ gets a leading apostrophe.
 */
#include "report_test_data.h"
#include "reports/daily_report.h"
#include "reports/report_file.h"
#include "store/event_types.h"
#include "test_registry.h"

#include <QTest>

using namespace report_test;

namespace {

// One card text is shared by the user and every event, so the events belong to that employee.
const QString Card = QStringLiteral("000000000a");

// One employee with a pair on Friday the 1st and planned leave on Saturday the 2nd.
Database oneEmployee(const QString &fullName, const QString &extraId)
{
    Database db;
    addUser(db, Card, fullName, extraId);
    // The pair 7:58 to 16:02 gives the 8:04 that every expected document shows for Friday.
    addEvent(db, CardEvent, Card, 1, 7, 58);
    addEvent(db, CardEvent, Card, 1, 16, 2);
    // Planned leave at 0:00 gives Saturday's row empty times and the leave text.
    addEvent(db, PlannedLeave, Card, 2, 0, 0);
    return db;
}

QString csvDocument(const Database &db, ReportRequest request, ReportFileFormat format)
{
    // The document is read back from the builder once buildReportFileText has filled reportText.
    // The third argument of both calls is left empty.
    ReportBuilder builder { db, request, {} };
    buildReportFileText(builder, format, {});
    return builder.reportText;
}

} // namespace

// Names and identifiers in the CSV documents: each stays in its own column and
// none is read as a formula, while the text document shows them as typed.
class TestCsvFields : public QObject {
    Q_OBJECT
private slots:
    void namesKeepTheirColumns_data()
    {
        // field: the name as the CSV document holds it; leaveRow: the daily
        // leave row, which holds the name, its four tabs and the leave text in
        // one field.
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("extraId");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("leaveRow");
        // The name and the identifier are joined by one space into a single field, so a comma in
        // either one quotes the whole field.
        QTest::newRow("comma in the name") << QStringLiteral("Kowalski, Jan") << QStringLiteral("K-17")
                                           << QStringLiteral("\"Kowalski, Jan K-17\"")
                                           << QStringLiteral("\"Kowalski, Jan K-17\t\t\t\tUrlop planowy\"");
        QTest::newRow("comma in the identifier")
            << QStringLiteral("Lis") << QStringLiteral("L,1") << QStringLiteral("\"Lis L,1\"")
            << QStringLiteral("\"Lis L,1\t\t\t\tUrlop planowy\"");
        QTest::newRow("quotation marks doubled")
            << QStringLiteral("Nowak \"Szef\"") << QStringLiteral("7")
            << QStringLiteral("\"Nowak \"\"Szef\"\" 7\"")
            << QStringLiteral("\"Nowak \"\"Szef\"\" 7\t\t\t\tUrlop planowy\"");
        QTest::newRow("line break") << QStringLiteral("Nowak\r\nAnna") << QStringLiteral("7")
                                    << QStringLiteral("\"Nowak\r\nAnna 7\"")
                                    << QStringLiteral("\"Nowak\r\nAnna 7\t\t\t\tUrlop planowy\"");
        // A leading = gets the apostrophe, but with no comma or quotation mark the field stays
        // unquoted.
        QTest::newRow("name starting with =")
            << QStringLiteral("=1+2") << QStringLiteral("7") << QStringLiteral("'=1+2 7")
            << QStringLiteral("'=1+2 7\t\t\t\tUrlop planowy");
        // The apostrophe goes inside the quotes. The empty identifier leaves a trailing space
        // before the closing quote.
        QTest::newRow("formula with a comma and quotation marks")
            << QStringLiteral("=HYPERLINK(\"http://x\",\"y\")") << QString()
            << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\") \"")
            << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\") \t\t\t\tUrlop planowy\"");
        // With an empty name the field starts with the joining space, and the expected text still
        // puts the apostrophe ahead of that space.
        QTest::newRow("identifier starting with + after an empty name")
            << QString() << QStringLiteral("+48") << QStringLiteral("' +48")
            << QStringLiteral("' +48\t\t\t\tUrlop planowy");
        QTest::newRow("identifier starting with - after an empty name")
            << QString() << QStringLiteral("-17") << QStringLiteral("' -17")
            << QStringLiteral("' -17\t\t\t\tUrlop planowy");
        QTest::newRow("identifier starting with @ after an empty name")
            << QString() << QStringLiteral("@SUM(A1)") << QStringLiteral("' @SUM(A1)")
            << QStringLiteral("' @SUM(A1)\t\t\t\tUrlop planowy");
        // Inside a cell these characters start nothing.
        QTest::newRow("identifier starting with - after a name")
            << QStringLiteral("Lis") << QStringLiteral("-17") << QStringLiteral("Lis -17")
            << QStringLiteral("Lis -17\t\t\t\tUrlop planowy");
        QTest::newRow("hyphen and @ inside")
            << QStringLiteral("Wiśniewska-Zawadzka") << QStringLiteral("w@x")
            << QStringLiteral("Wiśniewska-Zawadzka w@x")
            << QStringLiteral("Wiśniewska-Zawadzka w@x\t\t\t\tUrlop planowy");
        // An apostrophe that is already there is kept as typed and not doubled.
        QTest::newRow("apostrophe already there")
            << QStringLiteral("O'Brien") << QStringLiteral("'7") << QStringLiteral("O'Brien '7")
            << QStringLiteral("O'Brien '7\t\t\t\tUrlop planowy");
    }
    void namesKeepTheirColumns()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, extraId);
        QFETCH(QString, field);
        QFETCH(QString, leaveRow);
        const Database db = oneEmployee(fullName, extraId);

        // The timesheet has a title line with the month and a line with the name field, then the
        // column header. Friday's row has no Uwagi cell, while Saturday's has empty times and the
        // leave in Uwagi. The document ends with an empty line.
        const QString timesheet = QStringLiteral("Ewidencja czasu pracy,03.2024\r\n") + field
            + QStringLiteral("\r\nData,Dzień tyg.,Godz. wejścia,Godz. wyjścia,Czas pracy,Uwagi\r\n"
                             "01.03.2024,Pt.,7:58,16:02,8:04\r\n"
                             "02.03.2024,Sob,,,,Urlop planowy\r\n\r\n");
        QCOMPARE(csvDocument(db, request(), ReportFileFormat::PlainCsv), timesheet);
        // The spreadsheet flavour is the same table after its byte-order mark.
        QCOMPARE(csvDocument(db, request(), ReportFileFormat::SpreadsheetCsv),
            QStringLiteral("\uFEFF") + timesheet);

        ReportRequest selected = request();
        selected.selectedMode = true;
        // With one employee, selected mode gives the same timesheet.
        QCOMPARE(csvDocument(db, selected, ReportFileFormat::PlainCsv), timesheet);

        ReportRequest daily = request();
        daily.dailyMode = true;
        // The daily document has a header per day and the employee's row under it. Saturday here
        // is spelled Sob. instead of Sob, and the expected text ends with 31 further line breaks
        // after the leave row.
        QCOMPARE(csvDocument(db, daily, ReportFileFormat::PlainCsv),
            QStringLiteral("\r\n01.03.2024 Pt.,Godz. wejścia,Godz. wyjścia,Czas pracy\r\n") + field
                + QStringLiteral(",7:58,16:02,8:04\r\n\r\n\r\n02.03.2024\tSob.\r\n") + leaveRow
                + QStringLiteral("\r\n").repeated(31));
    }

    void textDocumentShowsNamesAsTyped_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("extraId");
        QTest::newRow("comma") << QStringLiteral("Kowalski, Jan") << QStringLiteral("K-17");
        QTest::newRow("quotation mark") << QStringLiteral("Nowak \"Szef\"") << QStringLiteral("7");
        QTest::newRow("=") << QStringLiteral("=1+2") << QStringLiteral("7");
        QTest::newRow("+ identifier") << QString() << QStringLiteral("+48");
        QTest::newRow("- identifier") << QString() << QStringLiteral("-17");
        QTest::newRow("@ identifier") << QString() << QStringLiteral("@SUM(A1)");
    }
    void textDocumentShowsNamesAsTyped()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, extraId);
        const Database db = oneEmployee(fullName, extraId);
        // The same space join as in the CSV, but with no quoting or apostrophe added.
        const QString name = fullName + u' ' + extraId;

        ReportBuilder single { db, request(), {} };
        buildReportFileText(single, ReportFileFormat::Text, {});
        // The text document starts with a byte-order mark and lines its columns up with tabs. It
        // ends on the SUMA line without a line break, and its 8:04 comes from Friday's pair alone.
        QCOMPARE(single.reportText,
            QStringLiteral("\uFEFFEwidencja czasu pracy - 03.2024\r\n") + name
                + QStringLiteral("\r\nData\t\tDz. tyg.\tGodz. wejścia\tGodz. wyjścia\tCzas pracy\r\n"
                                 "01.03.2024\tPt.\t\t7:58\t\t16:02\t\t8:04\r\n"
                                 "02.03.2024\tSob\t\tUrlop planowy\r\n"
                                 "\t\t\t\t\t\t SUMA:\t\t8:04"));

        ReportRequest daily = request();
        daily.dailyMode = true;
        ReportBuilder dailyText { db, daily, {} };
        buildReportFileText(dailyText, ReportFileFormat::Text, {});
        // The number of tabs after the name depends on the combined length of name and identifier
        // without the space. For example, Kowalski, Jan with K-17 gives 13 + 4 = 17.
        const QString gap(dailyNameTabs(fullName.size() + extraId.size()), u'\t');
        QCOMPARE(dailyText.reportText,
            QStringLiteral("\uFEFF\r\n01.03.2024\tPt.\t\tGodz. wejścia\tGodz. wyjścia\tCzas pracy\r\n") + name + gap
                + QStringLiteral("7:58\t\t16:02\t\t8:04\r\n\r\n02.03.2024\tSob.\r\n") + name
                + QStringLiteral("\t\t\t\tUrlop planowy\r\n"));
    }
};

ZEGARNIK_TEST(TestCsvFields);
#include "tst_csv_fields.moc"
