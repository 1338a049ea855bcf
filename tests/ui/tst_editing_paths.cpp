// Every editing path from the window: the button or double click, the real
// dialog typed into, the table, the lists and the file saved at once.

#include "event_builders.h"
#include "store/cards.h"
#include "store/data_files.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "test_files.h"
#include "test_registry.h"
#include "ui/list_fills.h"
#include "ui/main_window.h"
#include "ui_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Card texts of the two seeded employees, in the form cardToText gives and the card edit shows, so
// tests compare them directly.
const QString Anna = QStringLiteral("0000000001");
const QString Jan = QStringLiteral("0000000002");

// Runs interact on the modal dialog the next action opens, once its own
// event loop runs; the dialog is then expected to have closed.
void onNextDialog(std::function<void(QDialog &)> interact)
{
    // The zero timer fires only once an event loop runs, here the modal loop of the dialog the
    // next action opens, so call this before the click, never after; interact has already run by
    // the time the click returns.
    QTimer::singleShot(0, [interact] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // When no modal dialog is open the test is marked failed and interact is skipped.
        if (!dialog) {
            QFAIL("no dialog opened");
            return;
        }
        interact(*dialog);
    });
}

// Finds the edit by object name id<n>, empties it and types key by key as a keyboard would; a
// missing edit fails the check with that name.
void type(QDialog &dialog, int id, const QString &text)
{
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("id%1").arg(id));
    QVERIFY2(edit, qPrintable(QStringLiteral("id%1").arg(id)));
    edit->clear();
    QTest::keyClicks(edit, text);
}

void pressEnterIn(QDialog &dialog, int id)
{
    QTest::keyClick(dialog.findChild<QWidget *>(QStringLiteral("id%1").arg(id)), Qt::Key_Return);
}

QString field(QDialog &dialog, int id)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("id%1").arg(id))->text();
}

// As a user double clicks: the first click chooses the row, the second
// (QTest sends only the double click itself) opens it.
void doubleClickRow(ListControl &list, int row)
{
    // visualRect gives the cell's place in viewport coordinates, so both clicks go to the viewport
    // and land on the middle of the row's first cell.
    const QPoint at = list.widget->visualRect(list.widget->model()->index(row, 0)).center();
    QTest::mouseClick(list.widget->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.widget->viewport(), Qt::LeftButton, {}, at);
}

// Reads the data files back into a fresh Database, so the tests check what reached the directory
// rather than the window's own copy.
Database savedFiles(const QString &dir)
{
    Database saved;
    loadDataFiles(saved, dir, nullptr);
    return saved;
}

} // namespace

class TestEditingPaths : public QObject {
    Q_OBJECT
    UiFixture *f = nullptr;
    // Points into the fixture; it is reset with each init and must not be used after cleanup
    // deletes f.
    MainWindow *w = nullptr;

    // Tab 2 holds the employee list; choosing a row fills dayList with that employee's days. As
    // the tests use it, row 0 is Anna and row 1 is Jan.
    void focusEmployee(int row)
    {
        w->tabs->setCurrentIndex(2);
        w->employeeList.widget->selectRow(row);
    }

private slots:
    void init()
    {
        f = new UiFixture;
        Database db;
        addOrUpdateUser(db, Anna, QStringLiteral("A-1"), QStringLiteral("Adamska Anna"));
        addOrUpdateUser(db, Jan, QString(), QStringLiteral("Nowak Jan"));
        // Five events in time order take indexes 0 to 4 in the month slot: two days with entry and
        // exit, then a day with only an entry at index 4; later tests check these indexes.
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 4, 7, 30, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 4, 15, 30, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 5, 8, 0, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 5, 16, 0, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 6, 6, 0, 0, Anna));
        writeDataFiles(db, f->dir.path());
        QVERIFY(f->start());
        w = &f->window();
    }
    void cleanup()
    {
        delete f;
        f = nullptr;
    }

    void newEmployeeIsSavedAndListed()
    {
        w->tabs->setCurrentIndex(2);
        onNextDialog([](QDialog &d) {
            // The add button's dialog has the card edit id666, the name id664 and the identifier
            // id662; the card is typed in lowercase hex.
            type(d, 666, QStringLiteral("00000000ff"));
            type(d, 664, QStringLiteral("Baran Zofia"));
            type(d, 662, QStringLiteral("Z-9"));
            pressEnterIn(d, 662);
        });
        w->addEmployeeButton->click();
        // Sorting by name puts the new employee between the two seeded ones, so it shows in row 1,
        // and the saved files hold three users.
        QCOMPARE(w->employeeList.rowCount, 3);
        QCOMPARE(cellText(w->employeeList, 1, 1), QStringLiteral("Baran Zofia"));
        const Database saved = savedFiles(f->dir.path());
        QCOMPARE(saved.userCount(), 3u);
        QCOMPARE(lookupUserNames(saved, QStringLiteral("00000000ff")).extraId, QStringLiteral("Z-9"));
    }

    void doubleClickEditsThatRowsEmployee()
    {
        w->tabs->setCurrentIndex(2);
        QString shownCard;
        onNextDialog([&](QDialog &d) {
            // Captured inside the dialog's loop; it is read only after doubleClickRow returns,
            // when that loop has ended.
            shownCard = field(d, 606);
            type(d, 604, QStringLiteral("Zielinska Anna"));
            pressEnterIn(d, 604);
        });
        doubleClickRow(w->employeeList, 0);
        QCOMPARE(shownCard, Anna);
        // Sorted again: Anna moved below Jan, and no other row looks chosen.
        QCOMPARE(cellText(w->employeeList, 1, 1), QStringLiteral("Zielinska Anna"));
        QCOMPARE(w->employeeList.selectedRow, -1);
        QVERIFY(w->employeeList.widget->selectedItems().isEmpty());
        QCOMPARE(lookupUserNames(savedFiles(f->dir.path()), Anna).fullName, QStringLiteral("Zielinska Anna"));
    }

    void dayDoubleClickEditsThatRowEvenAfterSorting()
    {
        focusEmployee(0);
        QCOMPARE(w->dayList.rowCount, 3);
        // By the entry time: 6 March (06:00, no exit) comes first.
        emit w->dayList.widget->horizontalHeader()->sectionClicked(1);
        QVERIFY(cellText(w->dayList, 0, 0).startsWith(QStringLiteral("06.03")));
        QStringList shown;
        onNextDialog([&](QDialog &d) {
            // The three edits identify the event the dialog was opened for; Esc closes it without
            // applying.
            shown = { field(d, 708), field(d, 710), field(d, 716) };
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        doubleClickRow(w->dayList, 0);
        QCOMPARE(shown, (QStringList { QStringLiteral("6"), QStringLiteral("6"), QString() }));
        // The dialog was opened for the top row after sorting, the lone entry at index 4; with no
        // exit on that day the exit index is -1.
        QCOMPARE(w->viewState.pendingEntryIndex, 4);
        QCOMPARE(w->viewState.pendingExitIndex, -1);
    }

    void deleteRemovesTheChosenRowsEntry()
    {
        focusEmployee(0);
        w->dayList.widget->selectRow(1); // 5 March
        // The confirmation is asked while the click is handled, so its answer has to be queued
        // before the click.
        f->prompter.scriptAnswer(PromptAnswer::Yes);
        onNextDialog([](QDialog &d) {
            d.findChild<QRadioButton *>(QStringLiteral("id1002"))->setChecked(true);
            QTest::keyClick(d.findChild<QWidget *>(QStringLiteral("id1")), Qt::Key_Return);
        });
        w->deleteEventButton->click();
        QCOMPARE(f->prompter.texts(),
            QStringList { QStringLiteral("Czy na pewno chcesz usunąć to zdarzenie wejścia?") });
        const Database saved = savedFiles(f->dir.path());
        // The middle day's entry, index 2, keeps its slot with its type changed to
        // DeletedCardEvent, while index 0 is untouched.
        QCOMPARE(saved.monthSlot(2024, 3)->events[2].type, uint8_t(DeletedCardEvent));
        QCOMPARE(saved.monthSlot(2024, 3)->events[0].type, uint8_t(CardEvent));
    }

    void addedEventIsSavedAndUndone()
    {
        focusEmployee(0);
        onNextDialog([](QDialog &d) {
            type(d, 904, QStringLiteral("2024"));
            type(d, 906, QStringLiteral("3"));
            type(d, 908, QStringLiteral("7"));
            type(d, 910, QStringLiteral("9"));
            type(d, 912, QStringLiteral("15"));
            type(d, 914, QStringLiteral("0"));
            pressEnterIn(d, 914);
        });
        w->addEventButton->click();
        // A fourth row in the day list and a sixth event, at index 5, in the saved month.
        QCOMPARE(w->dayList.rowCount, 4);
        QCOMPARE(savedFiles(f->dir.path()).monthSlot(2024, 3)->count(), 6u);

        // Undo asks for confirmation, so Yes is queued first; the added event then stays at index
        // 5 with type DeletedEvent and the list is back to three days.
        f->prompter.scriptAnswer(PromptAnswer::Yes);
        w->undoButton->click();
        QCOMPARE(w->dayList.rowCount, 3);
        QCOMPARE(savedFiles(f->dir.path()).monthSlot(2024, 3)->events[5].type, uint8_t(DeletedEvent));
    }

    void leaveDaysAreSaved()
    {
        focusEmployee(1);
        onNextDialog([](QDialog &d) {
            type(d, 1034, QStringLiteral("2024"));
            type(d, 1036, QStringLiteral("3"));
            type(d, 1038, QStringLiteral("11"));
            d.findChild<QRadioButton *>(QStringLiteral("id1040"))->setChecked(true);
            pressEnterIn(d, 1038);
        });
        w->addLeaveButton->click();
        const Database saved = savedFiles(f->dir.path());
        const MonthSlot *march = saved.monthSlot(2024, 3);
        QCOMPARE(march->events.back().type, uint8_t(PlannedLeave));
        QCOMPARE(cardToText(march->events.back().card()), Jan);
    }

    void companyEditIsShownAndSaved()
    {
        w->tabs->setCurrentIndex(3);
        onNextDialog([](QDialog &d) {
            type(d, 1012, QStringLiteral("Piekarnia Zielona"));
            pressEnterIn(d, 1012);
        });
        w->editCompanyButton->click();
        QVERIFY(w->companyView->toPlainText().startsWith(QStringLiteral("Piekarnia Zielona\n")));
        QCOMPARE(savedFiles(f->dir.path()).company.name, QStringLiteral("Piekarnia Zielona"));
    }

    void removalWithEventsIsSaved()
    {
        focusEmployee(0);
        // Removing an employee who has events takes two answers, so both are queued before the
        // click.
        f->prompter.scriptAnswer(PromptAnswer::Yes);
        f->prompter.scriptAnswer(PromptAnswer::Yes);
        w->removeEmployeeButton->click();
        QCOMPARE(w->employeeList.rowCount, 1);
        const Database saved = savedFiles(f->dir.path());
        QCOMPARE(saved.userCount(), 1u);
        // Anna's first event is kept with its type changed to DeletedCardEvent rather than
        // removed.
        QCOMPARE(saved.monthSlot(2024, 3)->events[0].type, uint8_t(DeletedCardEvent));
    }
};

ZEGARNIK_TEST(TestEditingPaths);
#include "tst_editing_paths.moc"
