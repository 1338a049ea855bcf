/*
 * Builds each report kind in each file format from the fixture data directory and compares the
 * result with a stored golden file. The comparison is done first as text, then byte for byte after
 * writing through writeReportFile. A second test checks how the golden files relate to each other:
 * the spreadsheet CSV is the plain CSV behind the byte-order mark, and the text file is the report
 * text behind the same mark.
 */
#include "report_test_data.h"
#include "reports/report_file.h"
#include "store/data_files.h"
#include "store/employees.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace report_test;

// QTest data columns of these enum types only work once the types are registered as metatypes.
Q_DECLARE_METATYPE(ReportKind)
Q_DECLARE_METATYPE(ReportFileFormat)

// The fixture data directory's March 2024, as each dialog button writes it.
class TestReportGolden : public QObject {
    Q_OBJECT
private slots:
    void files_data()
    {
        QTest::addColumn<ReportKind>("kind");
        QTest::addColumn<ReportFileFormat>("format");
        QTest::addColumn<bool>("company");
        QTest::addColumn<QString>("golden");
        const auto txt = ReportFileFormat::Text;
        const auto excel = ReportFileFormat::SpreadsheetCsv;
        const auto plain = ReportFileFormat::PlainCsv;
        // Each row names the golden file that the builder output must match. Rows that set the
        // company flag but name a file without the company part check that the option changes
        // nothing for that kind and format.
        QTest::newRow("single txt") << ReportKind::Single << txt << false << QStringLiteral("single.txt");
        QTest::newRow("single excel")
            << ReportKind::Single << excel << false << QStringLiteral("single-excel.csv");
        QTest::newRow("single plain")
            << ReportKind::Single << plain << false << QStringLiteral("single-plain.csv");
        QTest::newRow("selected txt")
            << ReportKind::Selected << txt << false << QStringLiteral("selected.txt");
        QTest::newRow("selected txt company")
            << ReportKind::Selected << txt << true << QStringLiteral("selected-company.txt");
        QTest::newRow("selected excel")
            << ReportKind::Selected << excel << false << QStringLiteral("selected-excel.csv");
        QTest::newRow("selected plain, company box ignored")
            << ReportKind::Selected << plain << true << QStringLiteral("selected-plain.csv");
        QTest::newRow("daily txt") << ReportKind::Daily << txt << false << QStringLiteral("daily.txt");
        QTest::newRow("daily txt company")
            << ReportKind::Daily << txt << true << QStringLiteral("daily-company.txt");
        QTest::newRow("daily excel, company box ignored")
            << ReportKind::Daily << excel << true << QStringLiteral("daily-excel.csv");
        QTest::newRow("daily plain") << ReportKind::Daily << plain << false
                                     << QStringLiteral("daily-plain.csv");
        QTest::newRow("summary txt") << ReportKind::Summary << txt << false << QStringLiteral("summary.txt");
        QTest::newRow("summary excel")
            << ReportKind::Summary << excel << false << QStringLiteral("summary-excel.csv");
        QTest::newRow("summary plain, company box ignored")
            << ReportKind::Summary << plain << true << QStringLiteral("summary-plain.csv");
    }
    void files()
    {
        QFETCH(ReportKind, kind);
        QFETCH(ReportFileFormat, format);
        QFETCH(bool, company);
        QFETCH(QString, golden);
        Database db;
        loadDataFiles(db, fixtureDir(), nullptr);
        // The fixture holds five users, so a changed fixture fails here before any text is
        // compared.
        QCOMPARE(db.userCount(), 5u);

        ReportRequest request = report_test::request();
        // At most one mode flag is set. A single-employee report sets none and instead needs the
        // employee found by card.
        request.selectedMode = kind == ReportKind::Selected;
        request.dailyMode = kind == ReportKind::Daily;
        request.summaryMode = kind == ReportKind::Summary;
        if (kind == ReportKind::Single)
            request.employeeIndex = findUserByCard(db, QStringLiteral("00a1b2c3d4"));
        ReportBuilder builder { db, request, {} };
        ReportOptions options;
        options.includeCompany = company;
        // Fills builder.reportText with the report in this format, which the next lines compare.
        buildReportFileText(builder, format, options);

        // Compare the texts first for a readable difference, then every byte.
        QCOMPARE(builder.reportText, goldenText(golden));
        const QString path = dir.filePath(golden);
        // An empty result from writeReportFile means success. The written bytes must then equal
        // the golden file, including the mark and the encoding.
        QVERIFY(writeReportFile(path, builder.reportText).isEmpty());
        QCOMPARE(readAll(path), readAll(goldenPath(golden)));
    }

    // The spreadsheet flavour is the plain one after the byte-order mark, and
    // the text file is the preview after it.
    void filesStartWithTheMark()
    {
        const QByteArray excel = readAll(goldenPath(QStringLiteral("single-excel.csv")));
        const QByteArray plain = readAll(goldenPath(QStringLiteral("single-plain.csv")));
        QCOMPARE(excel.left(2), QByteArray("\xFF\xFE", 2));
        // Dropping the two mark bytes from the spreadsheet file must leave exactly the plain file.
        QCOMPARE(excel.mid(2), plain);
        QVERIFY(plain.startsWith(reportFileBytes(QStringLiteral("Ewidencja czasu pracy,"))));

        Database db;
        loadDataFiles(db, fixtureDir(), nullptr);
        ReportRequest request = report_test::request();
        request.dailyMode = true;
        ReportBuilder builder { db, request, {} };
        // buildReportText gives the report text without a file format. With the mark in front, its
        // bytes must equal the daily text file.
        buildReportText(builder, {});
        QCOMPARE(readAll(goldenPath(QStringLiteral("daily.txt"))),
            QByteArray("\xFF\xFE", 2) + reportFileBytes(builder.reportText));
    }

private:
    // One temporary directory serves every row and lives as long as the test object; each row
    // writes under its own golden file name.
    QTemporaryDir dir;
};

ZEGARNIK_TEST(TestReportGolden);
#include "tst_report_golden.moc"
