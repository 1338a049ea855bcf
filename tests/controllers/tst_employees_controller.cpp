// The employee and company commands: the dialog, the sort, the save after an
// applied change and the lists shown again.

#include "controller_fixture.h"
#include "controllers/employees_controller.h"
#include "store/cards.h"
#include "store/employees.h"
#include "test_files.h"
#include "test_registry.h"

#include <QFile>
#include <QTest>

// Each test builds its own ControllerFixture, so the records and the data directory start empty
// every time.
class TestEmployeesController : public QObject {
    Q_OBJECT
private slots:
    void addEmployeeSortsSavesAndRefreshes_data()
    {
        // A result of 1 means the dialog was applied; 2 means it was cancelled.
        QTest::addColumn<int>("result");
        QTest::newRow("applied") << 1;
        QTest::newRow("cancelled") << 2;
    }
    void addEmployeeSortsSavesAndRefreshes()
    {
        QFETCH(int, result);
        ControllerFixture f;
        EmployeesController controller({ f.db, f.dialogs, f.view, f.prompter, f.log });
        // Nowak is added before the dialog opens. The action adds Adamska during the dialog, as an
        // applied dialog would.
        addOrUpdateUser(f.db, QStringLiteral("0000000002"), QString(), QStringLiteral("Nowak Jan"));
        f.dialogs.result = result;
        f.dialogs.action = [&] {
            addOrUpdateUser(f.db, QStringLiteral("0000000001"), QString(), QStringLiteral("Adamska Anna"));
        };
        controller.addEmployee();
        QCOMPARE(f.dialogs.opened, QStringList { QStringLiteral("newEmployee") });
        // Adamska comes first in both rows, so the controller sorts and refreshes whether the
        // dialog was applied or cancelled; only the save depends on the result.
        QCOMPARE(f.db.users.front().fullName, QStringLiteral("Adamska Anna"));
        QCOMPARE(f.view.calls(), QStringList { QStringLiteral("refreshEmployees") });
        if (result == 1)
            QCOMPARE(readTestFile(f.path(QStringLiteral("users.txt"))),
                QByteArray("0000000001;Adamska Anna;$\r\n0000000002;Nowak Jan;$\r\n"));
        else
            QVERIFY(!QFile::exists(f.path(QStringLiteral("users.txt"))));
    }

    void editEmployeeOpensTheDialogForTheCard()
    {
        ControllerFixture f;
        EmployeesController controller({ f.db, f.dialogs, f.view, f.prompter, f.log });
        // The ten hex digits become five card bytes: "0a0b0c0d0e" gives 0x0a, 0x0b, 0x0c, 0x0d,
        // 0x0e.
        controller.editEmployee(QStringLiteral("0a0b0c0d0e"));
        QCOMPARE(f.dialogs.opened, QStringList { QStringLiteral("editEmployee") });
        QCOMPARE(f.dialogs.lastCard, (CardBytes { 0x0a, 0x0b, 0x0c, 0x0d, 0x0e }));
        // The list is refreshed even though the dialog returns the default result 2.
        QCOMPARE(f.view.calls(), QStringList { QStringLiteral("refreshEmployees") });
    }

    void appliedCompanyEditIsShownAndSaved()
    {
        ControllerFixture f;
        EmployeesController controller({ f.db, f.dialogs, f.view, f.prompter, f.log });
        // With the default result 2, a cancelled company edit neither refreshes the view nor
        // writes company.txt.
        controller.editCompany();
        QVERIFY(f.view.calls().isEmpty());
        QVERIFY(!QFile::exists(f.path(QStringLiteral("company.txt"))));

        f.dialogs.result = 1;
        f.dialogs.action = [&] { f.db.company.name = QStringLiteral("Piekarnia"); };
        controller.editCompany();
        QCOMPARE(f.view.calls(), QStringList { QStringLiteral("showCompanyData") });
        // company.txt is six lines ending in "$\r\n": the name first, and five empty fields
        // because only the name was set.
        QCOMPARE(readTestFile(f.path(QStringLiteral("company.txt"))),
            QByteArray("Piekarnia$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n"));
    }
};

ZEGARNIK_TEST(TestEmployeesController);
#include "tst_employees_controller.moc"
