// List notifications, the selection rules between the lists, and the
// commands as they leave the window: checked, and carrying the selection.

#include "controllers/recorder_controller.h"
#include "store/cards.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "store/undo.h"
#include "test_registry.h"
#include "ui/dispatcher.h"
#include "ui/list_fills.h"
#include "ui/main_window.h"
#include "ui_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
// Anna gets extra identifier A-1 in init(); Jan gets none.
const QString Anna = QStringLiteral("0000000001");
const QString Jan = QStringLiteral("0000000002");
} // namespace

// Each test gets a fresh fixture from init(), freed in cleanup(); w and d point into that fixture
// and are only valid between the two.
class TestDispatch : public QObject {
    Q_OBJECT
    UiFixture *f = nullptr;
    MainWindow *w = nullptr;
    Dispatcher *d = nullptr;

    // Tab 2 holds the employee list; selecting a row there is what focuses an employee.
    void focusEmployee(int row)
    {
        w->tabs->setCurrentIndex(2);
        w->employeeList.widget->selectRow(row);
    }
    const ViewState &view() const { return w->viewState; }
    // Looks a button up by object name, for the data-driven tests.
    BitmapButton *button(const QString &name) const { return w->findChild<BitmapButton *>(name); }

private slots:
    void init()
    {
        f = new UiFixture;
        Database db;
        // Anna has February events at 08:00 and 16:00 and a March event at 07:30; Jan has one
        // March event at 07:45. The files are written before start so the window loads them as a
        // real start would.
        addOrUpdateUser(db, Anna, QStringLiteral("A-1"), QStringLiteral("Adamska Anna"));
        addOrUpdateUser(db, Jan, QString(), QStringLiteral("Nowak Jan"));
        insertEvent(db, cardEvent(CardEvent, 2024, 2, 1, 8, 0, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 2, 1, 16, 0, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 4, 7, 30, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 4, 7, 45, 0, Jan));
        writeDataFiles(db, f->dir.path());
        QVERIFY(f->start());
        w = &f->window();
        d = f->app->dispatcher();
        // These tests look at the commands as they leave the window; the
        // dialogs behind them are driven in tst_editing_paths.
        for (const auto signal : { &MainWindow::addEmployeeRequested, &MainWindow::editCompanyRequested })
            QObject::disconnect(w, signal, nullptr, nullptr);
        for (const auto signal : { &MainWindow::editEmployeeRequested, &MainWindow::removeEmployeeRequested })
            QObject::disconnect(w, signal, nullptr, nullptr);
        for (const auto signal : { &MainWindow::addEventRequested, &MainWindow::addLeaveRequested,
                 &MainWindow::editEventRequested, &MainWindow::deleteEventsRequested })
            QObject::disconnect(w, signal, nullptr, nullptr);
        // The report dialog and its checks are driven in tst_report_dialog.
        for (const auto signal : { &MainWindow::selectedReportRequested, &MainWindow::dailyReportRequested,
                 &MainWindow::summaryReportRequested })
            QObject::disconnect(w, signal, nullptr, nullptr);
        QObject::disconnect(w, &MainWindow::employeeReportRequested, nullptr, nullptr);
    }
    void cleanup()
    {
        // Deleting the fixture takes the window and the dispatcher with it.
        delete f;
        f = nullptr;
    }

    void monthPickSetsTheMonthAndTheReportButtons()
    {
        // Child 1 of the first year item is February, as the checks below show.
        QTreeWidgetItem *february = w->monthTree->topLevelItem(0)->child(1);
        w->monthTree->setCurrentItem(february);
        QCOMPARE(view().treeMonth, 2u);
        QCOMPARE(view().treeYear, 2024u);
        // In February only Anna has events: one card row and her two device events.
        QCOMPARE(w->cardList.rowCount, 1);
        QCOMPARE(w->deviceEventList.rowCount, 2);
        QCOMPARE(w->selectedReportButton->text(),
            QStringLiteral("           Raport wybranych pracowników:\r\n         Luty 2024"));
        QCOMPARE(w->employeeReportButton->text(),
            QStringLiteral("           Raport pojedynczego pracownika:\r\n         Luty 2024"));
        QCOMPARE(
            w->dailyReportButton->text(), QStringLiteral("          Raport dzienny:\r\n         Luty 2024"));
        QCOMPARE(w->summaryReportButton->text(),
            QStringLiteral("          Zestawienie miesięczne:\r\n         Luty 2024"));
    }

    // Picking the year item itself keeps month 3, the button texts, and both cards in the card
    // list.
    void pickingAYearChangesNothing()
    {
        const QString before = w->dailyReportButton->text();
        w->monthTree->setCurrentItem(w->monthTree->topLevelItem(0));
        QCOMPARE(view().treeMonth, 3u);
        QCOMPARE(w->dailyReportButton->text(), before);
        QCOMPARE(w->cardList.rowCount, 2);
    }

    void employeeFocusShowsTheNewestMonth()
    {
        focusEmployee(0);
        // Anna's newest month is March 2024, so focusing her shows her one March day.
        QCOMPARE(view().viewYear, 2024u);
        QCOMPARE(view().viewMonth, 3u);
        QCOMPARE(view().viewCardText, Anna);
        QCOMPARE(view().viewEmployeeText, QStringLiteral("Adamska Anna A-1"));
        QCOMPARE(view().selectedCard, textToCard(Anna));
        QCOMPARE(w->dayList.rowCount, 1);
        QCOMPARE(cellText(w->dayList, 0, 0), QStringLiteral("04.03.2024 Pon"));
        QCOMPARE(comboText(w->monthCombo), QStringLiteral("Marzec"));
        QCOMPARE(comboText(w->yearCombo), QStringLiteral("2024"));
        // Jan has no extra identifier.
        w->employeeList.widget->selectRow(1);
        // An empty identifier still leaves the separating space after the name.
        QCOMPARE(view().viewEmployeeText, QStringLiteral("Nowak Jan "));
    }

    void selectorChangeShowsTheChosenMonth()
    {
        focusEmployee(0);
        // selectorChanged is called directly after setting the combo, so this does not depend on
        // the combo's signal.
        selectMonthInCombo(w->monthCombo, 2);
        d->selectorChanged();
        QCOMPARE(view().viewMonth, 2u);
        QCOMPARE(w->dayList.rowCount, 1);
        QCOMPARE(cellText(w->dayList, 0, 2), QStringLiteral("16:00"));
    }

    void selectorWithoutEmployeeDoesNothing()
    {
        selectMonthInCombo(w->monthCombo, 2);
        d->selectorChanged();
        // With no employee focused, the viewed month stays 0 and the day list empty.
        QCOMPARE(view().viewMonth, 0u);
        QCOMPARE(w->dayList.rowCount, 0);
    }

    void dayRowSelectionSetsThePendingIndexes()
    {
        focusEmployee(0);
        selectMonthInCombo(w->monthCombo, 2);
        d->selectorChanged();
        w->dayList.widget->selectRow(0);
        // The February row pairs event 0 (08:00) with event 1 (16:00).
        QCOMPARE(view().pendingEntryIndex, 0);
        QCOMPARE(view().pendingExitIndex, 1);
    }

    void reportFocusEmptiesTheDayList()
    {
        focusEmployee(0);
        QCOMPARE(w->dayList.rowCount, 1);
        w->tabs->setCurrentIndex(0);
        // A report row moves the viewed card to Jan, empties the day list and clears the employee
        // list's selection.
        w->reportList.widget->selectRow(1);
        QCOMPARE(view().viewCardText, Jan);
        QCOMPARE(view().selectedCard, textToCard(Jan));
        QCOMPARE(w->dayList.rowCount, 0);
        QCOMPARE(w->employeeList.selectedRow, -1);
    }

    void deviceTabStartsWithoutAHighlightedCard()
    {
        w->tabs->setCurrentIndex(1);
        w->cardList.widget->selectRow(1);
        QCOMPARE(view().selectedCard, textToCard(Jan));
        QCOMPARE(w->cardList.selectedRow, 1);
        QCOMPARE(w->deviceEventList.rowCount, 2);
        // With Jan's card selected, event row 1 of the device list is highlighted.
        QCOMPARE(w->cellColours(w->deviceEventList, 1, 0)->background, RowColour::Highlight);
        w->tabs->setCurrentIndex(0);
        // Leaving the device tab and returning clears the selected card, the card list's selection
        // and the row colours.
        w->tabs->setCurrentIndex(1);
        QCOMPARE(view().selectedCard, CardBytes {});
        QCOMPARE(w->cardList.selectedRow, -1);
        QVERIFY(!w->cellColours(w->deviceEventList, 1, 0));
    }

    void headerClickSortsByThatColumn()
    {
        w->tabs->setCurrentIndex(2);
        QCOMPARE(cellText(w->employeeList, 0, 1), QStringLiteral("Adamska Anna"));
        // Clicking column 0 sorts by card text; after "Zet" is added with the smallest card,
        // clicking again must put it first.
        emit w->employeeList.widget->horizontalHeader()->sectionClicked(0);
        QCOMPARE(cellText(w->employeeList, 0, 0), Anna);
        addRow(w->employeeList, QStringLiteral("0000000000"), QStringLiteral("Zet"), QString());
        emit w->employeeList.widget->horizontalHeader()->sectionClicked(0);
        QCOMPARE(cellText(w->employeeList, 0, 1), QStringLiteral("Zet"));
    }

    void tickAllAndUntickAll()
    {
        w->checkAllButton->click();
        QVERIFY(isRowChecked(w->reportList, 0));
        QVERIFY(isRowChecked(w->reportList, 1));
        w->uncheckAllButton->click();
        QVERIFY(!isRowChecked(w->reportList, 0));
        QVERIFY(!isRowChecked(w->reportList, 1));
    }

    void commandsNeedAnEmployee_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("add event") << QStringLiteral("addEventButton");
        QTest::newRow("add leave") << QStringLiteral("addLeaveButton");
        QTest::newRow("delete event") << QStringLiteral("deleteEventButton");
        QTest::newRow("remove employee") << QStringLiteral("removeEmployeeButton");
    }
    // Without a focused employee, each of these buttons gives one system-modal error and emits no
    // request.
    void commandsNeedAnEmployee()
    {
        QFETCH(QString, button);
        QSignalSpy added(w, &MainWindow::addEventRequested);
        QSignalSpy removed(w, &MainWindow::removeEmployeeRequested);
        this->button(button)->click();
        QCOMPARE(f->prompter.prompts().size(), 1);
        const Prompt prompt = f->prompter.prompts().first();
        QCOMPARE(prompt.text, QStringLiteral("Nie wybrano pracownika!"));
        QCOMPARE(prompt.caption, QStringLiteral("Błąd"));
        QVERIFY(prompt.systemModal);
        QVERIFY(added.isEmpty());
        QVERIFY(removed.isEmpty());
    }

    void removalTakesTheEmployeeShownSelected_data()
    {
        QTest::addColumn<int>("detour");
        QTest::newRow("device tab") << 1;
        QTest::newRow("report row") << 0;
    }
    void removalTakesTheEmployeeShownSelected()
    {
        QFETCH(int, detour);
        // Either detour moves selectedCard away while Anna stays selected in the employee list.
        focusEmployee(0);
        // Another list moves selectedCard while Anna stays selected in the employee list.
        w->tabs->setCurrentIndex(detour);
        if (detour == 0)
            w->reportList.widget->selectRow(1);
        QVERIFY(view().selectedCard != textToCard(Anna));
        w->tabs->setCurrentIndex(2);
        QSignalSpy removed(w, &MainWindow::removeEmployeeRequested);
        w->removeEmployeeButton->click();
        // The removal takes the employee list's row, Anna, then sets selectedCard back to her and
        // clears the row.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().toString(), Anna);
        QCOMPARE(view().selectedCard, textToCard(Anna));
        QCOMPARE(w->employeeList.selectedRow, -1);
    }

    void deleteNeedsADayRow()
    {
        focusEmployee(0);
        QSignalSpy deleted(w, &MainWindow::deleteEventsRequested);
        // An employee is focused, but no day row is chosen.
        w->deleteEventButton->click();
        QCOMPARE(f->prompter.texts(), QStringList { QStringLiteral("Nie wybrano zdarzenia!") });
        QVERIFY(deleted.isEmpty());
    }

    void eventCommandsCarryTheDayListAndTheChosenRow()
    {
        focusEmployee(0);
        selectMonthInCombo(w->monthCombo, 2);
        d->selectorChanged();
        w->dayList.widget->selectRow(0);
        DayListChoice added;
        DayListChoice deleted;
        DayListChoice edited;
        connect(w, &MainWindow::addEventRequested, this, [&](const DayListChoice &c) { added = c; });
        connect(w, &MainWindow::deleteEventsRequested, this, [&](const DayListChoice &c) { deleted = c; });
        connect(w, &MainWindow::editEventRequested, this, [&](const DayListChoice &c) { edited = c; });
        w->addEventButton->click();
        QCOMPARE(added.cardText, Anna);
        QCOMPARE(added.employeeText, QStringLiteral("Adamska Anna A-1"));
        QCOMPARE(added.year, 2024u);
        QCOMPARE(added.month, 2u);
        QCOMPARE(added.entryIndex, 0);
        QCOMPARE(added.exitIndex, 1);
        // The edit is triggered through the dispatcher directly and carries the same indexes.
        d->dayDoubleClicked();
        QCOMPARE(edited.entryIndex, 0);
        QCOMPARE(edited.exitIndex, 1);
        // The day row is selected again before the delete.
        w->dayList.widget->selectRow(0);
        w->deleteEventButton->click();
        QCOMPARE(deleted.cardText, Anna);
        QCOMPARE(deleted.exitIndex, 1);
        // The deletion leaves no row chosen.
        QCOMPARE(w->dayList.selectedRow, -1);
    }

    void reportCommandsCarryThePickedMonth()
    {
        w->monthTree->setCurrentItem(w->monthTree->topLevelItem(0)->child(1));
        QSignalSpy selected(w, &MainWindow::selectedReportRequested);
        QSignalSpy daily(w, &MainWindow::dailyReportRequested);
        QSignalSpy summary(w, &MainWindow::summaryReportRequested);
        QSignalSpy single(w, &MainWindow::employeeReportRequested);
        w->selectedReportButton->click();
        w->dailyReportButton->click();
        w->summaryReportButton->click();
        w->reportList.widget->selectRow(1);
        d->reportDoubleClicked();
        QCOMPARE(selected.size(), 1);
        // Each report request carries the picked tree month, February 2024; the single-employee
        // report also carries the report row's card, Jan.
        QCOMPARE(selected.first(), (QVariantList { 2024u, 2u }));
        QCOMPARE(daily.first(), (QVariantList { 2024u, 2u }));
        QCOMPARE(summary.first(), (QVariantList { 2024u, 2u }));
        QCOMPARE(single.first(), (QVariantList { Jan, 2024u, 2u }));
    }

    void doubleClickOnAnEmployeeAsksToEditThatCard()
    {
        w->tabs->setCurrentIndex(1);
        w->cardList.widget->selectRow(1);
        QSignalSpy edit(w, &MainWindow::editEmployeeRequested);
        // The double click asks to edit Jan's card and also makes it the selected card.
        d->cardDoubleClicked();
        QCOMPARE(edit.size(), 1);
        QCOMPARE(edit.first().first().toString(), Jan);
        QCOMPARE(view().selectedCard, textToCard(Jan));
    }

    void doubleClickWithoutRowAsksForAnEmployee()
    {
        d->employeeDoubleClicked();
        d->reportDoubleClicked();
        QCOMPARE(f->prompter.texts(),
            (QStringList {
                QStringLiteral("Nie wybrano pracownika!"), QStringLiteral("Nie wybrano pracownika!") }));
        // Unlike the button commands, these prompts are not system-modal.
        QVERIFY(!f->prompter.prompts().first().systemModal);
    }

    void undoWithNothingToUndo()
    {
        w->undoButton->click();
        QCOMPARE(f->prompter.prompts().size(), 1);
        const Prompt prompt = f->prompter.prompts().first();
        QCOMPARE(prompt.text, QStringLiteral("Brak czynności do cofnięcia!"));
        QCOMPARE(prompt.caption, QStringLiteral("Informacja"));
        QVERIFY(!prompt.systemModal);
    }

    void undoRestoresTheEventAndSavesAtOnce()
    {
        focusEmployee(0);
        Database &db = f->db();
        // The undo records a delete of event 0 in March 2024, and deleteEvent marks that event
        // DeletedCardEvent, so the day list empties.
        setUndo(db, UndoDeleteOne, { 2024, 3, 0 }, {});
        deleteEvent(db, 2024, 3, 0);
        w->refreshEvents();
        QCOMPARE(w->dayList.rowCount, 0);

        // Scripted answers are used in order: No leaves the event deleted, and Yes restores it.
        f->prompter.scriptAnswer(PromptAnswer::No);
        w->undoButton->click();
        QCOMPARE(db.monthSlot(2024, 3)->events[0].type, uint8_t(DeletedCardEvent));

        f->prompter.scriptAnswer(PromptAnswer::Yes);
        w->undoButton->click();
        const Prompt question = f->prompter.prompts().last();
        QCOMPARE(question.text,
            QStringLiteral("Czy chcesz cofnąć ostatnie dodanie zdarzenia, jego modyfikację lub usunięcie?"));
        QCOMPARE(question.buttons, PromptButtons::YesNo);
        QVERIFY(question.topMost);
        QCOMPARE(db.monthSlot(2024, 3)->events[0].type, uint8_t(CardEvent));
        QCOMPARE(w->dayList.rowCount, 1);
        // Saved at once: a killed program keeps the undo.
        Database saved;
        // The restored event is read back from events.dat through decodeEventFile, which shows the
        // undo was written at once.
        QFile file(f->path(QStringLiteral("events.dat")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        decodeEventFile(saved, file.readAll());
        QCOMPARE(saved.monthSlot(2024, 3)->events[0].type, uint8_t(CardEvent));
    }

    void helpOpensTheFileWhenItExists()
    {
        // Without a help file in the data directory: our own guide, here the
        // source tree's, since the test runs from the build tree.
        w->helpButton->click();
        // Resolved from this source file, three levels up, then resources/help.
        const QString guide = QDir::cleanPath(QStringLiteral(__FILE__ "/../../../resources/help/index.html"));
        QVERIFY(QFileInfo(guide).isFile());
        QCOMPARE(f->launcher.opened, QStringList { guide });
        QFile help(f->path(QStringLiteral("ZGR_Help.chm")));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        w->helpButton->click();
        // Once ZGR_Help.chm exists in the data directory, it is opened instead of the guide.
        QCOMPARE(f->launcher.opened, (QStringList { guide, f->path(QStringLiteral("ZGR_Help.chm")) }));
    }

    void helpWithoutAViewerIsNotTriedAgain()
    {
        QFile help(f->path(QStringLiteral("ZGR_Help.chm")));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        f->launcher.succeed = false;
        w->helpButton->click();
        w->helpButton->click();
        // After one failed open, the second click does not try the launcher again.
        QCOMPARE(f->launcher.opened.size(), 1);
    }

    void disconnectStopsTheDeviceSearch()
    {
        // The connect and card poll timers are armed by hand beside the device search armed at
        // start, so the disconnect is seen to stop all three.
        f->timers.arm(ConnectTimer, 3000);
        f->timers.arm(CardPollTimer, 1000);
        QVERIFY(f->timers.isArmed(DeviceSearchTimer));
        w->disconnectButton->click();
        QVERIFY(!f->timers.isArmed(DeviceSearchTimer));
        QVERIFY(!f->timers.isArmed(ConnectTimer));
        QVERIFY(!f->timers.isArmed(CardPollTimer));
    }

    void clockNeedsAConnection()
    {
        w->syncClockButton->click();
        QCOMPARE(f->prompter.texts(), QStringList { QStringLiteral("Nie połączony") });
    }

    void commandsWithoutTheirFeaturesShowNothing()
    {
        // These four buttons must click through without raising any prompt.
        for (BitmapButton *button :
            { w->onlineUpdateButton, w->dailyReportButton, w->selectedReportButton, w->connectButton })
            button->click();
        QVERIFY(f->prompter.prompts().isEmpty());
    }

    void downloadWithoutAConnectionSaysSo()
    {
        w->downloadButton->click();
        // Both checks use QTRY, since the refusal and the end of the download come after the click
        // returns.
        QTRY_COMPARE(f->prompter.texts(), QStringList { QStringLiteral("Nie połączony") });
        QTRY_VERIFY(!f->app->recorder()->isDownloading());
    }

    void refreshAfterDownloadShowsTheNewestMonth()
    {
        // A May event is inserted straight into the database, and refreshAfterDownload must move
        // the tree and the month combo to May.
        insertEvent(f->db(), cardEvent(CardEvent, 2024, 5, 2, 8, 0, 0, Anna));
        w->refreshAfterDownload();
        QCOMPARE(w->monthTree->currentItem()->text(0), QStringLiteral("Maj"));
        QCOMPARE(view().viewMonth, 5u);
        QCOMPARE(comboText(w->monthCombo), QStringLiteral("Maj"));
        QCOMPARE(w->dayList.rowCount, 0);
    }
};

ZEGARNIK_TEST(TestDispatch);
#include "tst_dispatch.moc"
