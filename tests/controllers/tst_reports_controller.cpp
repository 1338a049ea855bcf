// The report commands make the request for the picked month, or refuse a
// report that has no month or no employee.

#include "controller_fixture.h"
#include "controllers/reports_controller.h"
#include "platform/prompter.h"
#include "store/employees.h"
#include "test_registry.h"

#include <QTest>

// Each report command either adds one ReportRequest to the dialogs or shows one prompt and adds
// nothing.
class TestReportsController : public QObject {
    Q_OBJECT
private slots:
    // Every call adds exactly one request, in call order, so reports[0] to reports[3] are
    // selected, daily, single and summary.
    void requestsForThePickedMonth()
    {
        ControllerFixture f;
        addOrUpdateUser(f.db, QStringLiteral("0000000001"), QString(), QStringLiteral("Adamska Anna"));
        addOrUpdateUser(f.db, QStringLiteral("0000000002"), QString(), QStringLiteral("Nowak Jan"));
        ReportsController controller({ f.db, f.dialogs, f.prompter });
        controller.selectedEmployeesReport(2024, 3);
        controller.dailyReport(2024, 2);
        // This card belongs to the second of the two employees added, and it is expected as
        // employeeIndex 1.
        controller.employeeReport(QStringLiteral("0000000002"), 2023, 12);
        controller.summaryReport(2024, 1);
        QCOMPARE(f.dialogs.reports.size(), 4);
        QCOMPARE(reportKind(f.dialogs.reports[3]), ReportKind::Summary);
        QCOMPARE(f.dialogs.reports[3].month, 1u);
        const ReportRequest selected = f.dialogs.reports[0];
        QCOMPARE(reportKind(selected), ReportKind::Selected);
        QCOMPARE(selected.year, 2024u);
        QCOMPARE(selected.month, 3u);
        QCOMPARE(reportKind(f.dialogs.reports[1]), ReportKind::Daily);
        QCOMPARE(f.dialogs.reports[1].month, 2u);
        const ReportRequest single = f.dialogs.reports[2];
        QCOMPARE(reportKind(single), ReportKind::Single);
        QCOMPARE(single.employeeIndex, 1u);
        QCOMPARE(single.year, 2023u);
        QCOMPARE(single.month, 12u);
        // A single-employee request has eachOnNewPage false.
        QVERIFY(!single.eachOnNewPage);
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    // A zero year or a zero month refuses the report. A zero year is refused even when the month
    // is set, as in year 0 with month 3.
    void noMonthPicked_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<uint>("year");
        QTest::addColumn<uint>("month");
        QTest::addColumn<bool>("systemModal");
        // Boxes of the report buttons are system-modal, that of the list's double click is not.
        QTest::newRow("selected, nothing picked") << "selected" << 0u << 0u << true;
        QTest::newRow("selected, no year") << "selected" << 0u << 3u << true;
        QTest::newRow("daily, no month") << "daily" << 2024u << 0u << true;
        QTest::newRow("summary, no month") << "summary" << 2024u << 0u << true;
        QTest::newRow("single, nothing picked") << "single" << 0u << 0u << false;
    }
    void noMonthPicked()
    {
        QFETCH(QString, command);
        QFETCH(uint, year);
        QFETCH(uint, month);
        QFETCH(bool, systemModal);
        ControllerFixture f;
        addOrUpdateUser(f.db, QStringLiteral("0000000001"), QString(), QStringLiteral("Adamska Anna"));
        ReportsController controller({ f.db, f.dialogs, f.prompter });
        // The command is passed as a string rather than a member pointer, because employeeReport
        // takes a card text that the other three commands do not.
        if (command == u"selected")
            controller.selectedEmployeesReport(year, month);
        else if (command == u"daily")
            controller.dailyReport(year, month);
        else if (command == u"summary")
            controller.summaryReport(year, month);
        else
            controller.employeeReport(QStringLiteral("0000000001"), year, month);
        // A refused report adds no request and shows exactly one warning box.
        QVERIFY(f.dialogs.reports.isEmpty());
        QCOMPARE(f.prompter.prompts().size(), 1);
        const Prompt prompt = f.prompter.prompts().first();
        QCOMPARE(prompt.text, QStringLiteral("Nie wybrano miesiąca!"));
        QCOMPARE(prompt.caption, QStringLiteral("Błąd"));
        QCOMPARE(prompt.icon, PromptIcon::Warning);
        QCOMPARE(prompt.systemModal, systemModal);
    }

    // A card matching no employee makes employeeReport do nothing at all, not even warn.
    void cardOfNoEmployeeShowsNothing_data()
    {
        QTest::addColumn<uint>("month");
        QTest::newRow("month picked") << 3u;
        // The missing employee is found first: no month question either.
        QTest::newRow("no month") << 0u;
    }
    void cardOfNoEmployeeShowsNothing()
    {
        QFETCH(uint, month);
        ControllerFixture f;
        addOrUpdateUser(f.db, QStringLiteral("0000000001"), QString(), QStringLiteral("Adamska Anna"));
        ReportsController controller({ f.db, f.dialogs, f.prompter });
        // No employee has this card. In the no-month row the year is 0 too, which would trip the
        // month check if that check ran first.
        controller.employeeReport(QStringLiteral("00000000ff"), month == 0 ? 0 : 2024, month);
        QVERIFY(f.dialogs.reports.isEmpty());
        QVERIFY(f.prompter.prompts().isEmpty());
    }
};

ZEGARNIK_TEST(TestReportsController);
#include "tst_reports_controller.moc"
