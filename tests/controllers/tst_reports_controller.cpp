// The report commands make the request for the picked month.

#include "controller_fixture.h"
#include "controllers/reports_controller.h"
#include "store/employees.h"
#include "test_registry.h"

#include <QTest>

class TestReportsController : public QObject {
    Q_OBJECT
private slots:
    void requestsForThePickedMonth()
    {
        ControllerFixture f;
        addOrUpdateUser(f.db, QStringLiteral("0000000001"), QString(), QStringLiteral("Adamska Anna"));
        addOrUpdateUser(f.db, QStringLiteral("0000000002"), QString(), QStringLiteral("Nowak Jan"));
        ReportsController controller({ f.db, f.dialogs });
        controller.selectedEmployeesReport(2024, 3);
        controller.dailyReport(2024, 2);
        controller.employeeReport(QStringLiteral("0000000002"), 2023, 12);
        QCOMPARE(f.dialogs.reports.size(), 3);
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
        QVERIFY(!single.eachOnNewPage);
    }
};

ZEGARNIK_TEST(TestReportsController);
#include "tst_reports_controller.moc"
