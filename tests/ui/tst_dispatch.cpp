// Commands, list notifications and the selection rules between the lists.

#include "device/recorder_session.h"
#include "store/cards.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "store/undo.h"
#include "test_registry.h"
#include "ui/command_ids.h"
#include "ui/dispatcher.h"
#include "ui/list_fills.h"
#include "ui/main_window.h"
#include "ui_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
const QString Anna = QStringLiteral("0000000001");
const QString Jan = QStringLiteral("0000000002");
} // namespace

class TestDispatch : public QObject {
    Q_OBJECT
    UiFixture *f = nullptr;
    MainWindow *w = nullptr;
    Dispatcher *d = nullptr;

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
        insertEvent(db, cardEvent(CardEvent, 2024, 2, 1, 8, 0, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 2, 1, 16, 0, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 4, 7, 30, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 4, 7, 45, 0, Jan));
        writeDataFiles(db, f->dir.path());
        QVERIFY(f->start());
        w = &f->window();
        d = f->app->dispatcher();
    }
    void cleanup()
    {
        delete f;
        f = nullptr;
    }

    void monthPickSetsTheMonthAndTheReportButtons()
    {
        QTreeWidgetItem *february = w->monthTree->topLevelItem(0)->child(1);
        w->monthTree->setCurrentItem(february);
        QCOMPARE(f->db().treeMonth, 2u);
        QCOMPARE(f->db().treeYear, 2024u);
        QCOMPARE(w->cardList.rowCount, 1);
        QCOMPARE(w->deviceEventList.rowCount, 2);
        QCOMPARE(w->selectedReportButton->text(),
            QStringLiteral("           Raport wybranych pracowników:\r\n         Luty 2024"));
        QCOMPARE(w->employeeReportButton->text(),
            QStringLiteral("           Raport pojedynczego pracownika:\r\n         Luty 2024"));
        QCOMPARE(
            w->dailyReportButton->text(), QStringLiteral("          Raport dzienny:\r\n         Luty 2024"));
    }

    void pickingAYearChangesNothing()
    {
        const QString before = w->dailyReportButton->text();
        w->monthTree->setCurrentItem(w->monthTree->topLevelItem(0));
        QCOMPARE(f->db().treeMonth, 3u);
        QCOMPARE(w->dailyReportButton->text(), before);
        QCOMPARE(w->cardList.rowCount, 2);
    }

    void employeeFocusShowsTheNewestMonth()
    {
        focusEmployee(0);
        QCOMPARE(f->db().viewYear, 2024u);
        QCOMPARE(f->db().viewMonth, 3u);
        QCOMPARE(f->db().viewCardText, Anna);
        QCOMPARE(f->db().viewEmployeeText, QStringLiteral("Adamska Anna A-1"));
        QCOMPARE(f->db().selectedCard, textToCard(Anna));
        QCOMPARE(w->dayList.rowCount, 1);
        QCOMPARE(cellText(w->dayList, 0, 0), QStringLiteral("04.03.2024 Pon"));
        QCOMPARE(comboText(w->monthCombo), QStringLiteral("Marzec"));
        QCOMPARE(comboText(w->yearCombo), QStringLiteral("2024"));
        // Jan has no extra identifier.
        w->employeeList.widget->selectRow(1);
        QCOMPARE(f->db().viewEmployeeText, QStringLiteral("Nowak Jan "));
    }

    void selectorChangeShowsTheChosenMonth()
    {
        focusEmployee(0);
        selectMonthInCombo(w->monthCombo, 2);
        d->selectorChanged();
        QCOMPARE(f->db().viewMonth, 2u);
        QCOMPARE(w->dayList.rowCount, 1);
        QCOMPARE(cellText(w->dayList, 0, 2), QStringLiteral("16:00"));
    }

    void selectorWithoutEmployeeDoesNothing()
    {
        selectMonthInCombo(w->monthCombo, 2);
        d->selectorChanged();
        QCOMPARE(f->db().viewMonth, 0u);
        QCOMPARE(w->dayList.rowCount, 0);
    }

    void dayRowSelectionSetsThePendingIndexes()
    {
        focusEmployee(0);
        selectMonthInCombo(w->monthCombo, 2);
        d->selectorChanged();
        w->dayList.widget->selectRow(0);
        QCOMPARE(f->db().pendingEntryIndex, 0);
        QCOMPARE(f->db().pendingExitIndex, 1);
    }

    void reportFocusEmptiesTheDayList()
    {
        focusEmployee(0);
        QCOMPARE(w->dayList.rowCount, 1);
        w->tabs->setCurrentIndex(0);
        w->reportList.widget->selectRow(1);
        QCOMPARE(f->db().viewCardText, Jan);
        QCOMPARE(f->db().selectedCard, textToCard(Jan));
        QCOMPARE(w->dayList.rowCount, 0);
        QCOMPARE(w->employeeList.selectedRow, -1);
    }

    void deviceTabStartsWithoutAHighlightedCard()
    {
        w->tabs->setCurrentIndex(1);
        w->cardList.widget->selectRow(1);
        QCOMPARE(f->db().selectedCard, textToCard(Jan));
        QCOMPARE(w->cardList.selectedRow, 1);
        QCOMPARE(w->deviceEventList.rowCount, 2);
        QCOMPARE(w->cellColours(w->deviceEventList, 1, 0)->background, RowColour::Highlight);
        w->tabs->setCurrentIndex(0);
        w->tabs->setCurrentIndex(1);
        QCOMPARE(f->db().selectedCard, CardBytes {});
        QCOMPARE(w->cardList.selectedRow, -1);
        QVERIFY(!w->cellColours(w->deviceEventList, 1, 0));
    }

    void headerClickSortsByThatColumn()
    {
        w->tabs->setCurrentIndex(2);
        QCOMPARE(cellText(w->employeeList, 0, 1), QStringLiteral("Adamska Anna"));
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
        QTest::addColumn<int>("command");
        QTest::newRow("add event") << int(AddEventCommand);
        QTest::newRow("add leave") << int(AddLeaveCommand);
        QTest::newRow("delete event") << int(DeleteEventCommand);
        QTest::newRow("remove employee") << int(RemoveEmployeeCommand);
    }
    void commandsNeedAnEmployee()
    {
        QFETCH(int, command);
        d->command(command);
        QCOMPARE(f->prompter.prompts().size(), 1);
        const Prompt prompt = f->prompter.prompts().first();
        QCOMPARE(prompt.text, QStringLiteral("Nie wybrano pracownika!"));
        QCOMPARE(prompt.caption, QStringLiteral("Błąd"));
        QVERIFY(prompt.systemModal);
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
        focusEmployee(0);
        // Another list moves selectedCard while Anna stays selected in the employee list.
        w->tabs->setCurrentIndex(detour);
        if (detour == 0)
            w->reportList.widget->selectRow(1);
        QVERIFY(f->db().selectedCard != textToCard(Anna));
        w->tabs->setCurrentIndex(2);
        QString removed;
        d->hooks.removeEmployeeFlow = [&] { removed = cardToText(f->db().selectedCard); };
        d->command(RemoveEmployeeCommand);
        QCOMPARE(removed, Anna);
    }

    void deleteNeedsADayRow()
    {
        focusEmployee(0);
        d->command(DeleteEventCommand);
        QCOMPARE(f->prompter.texts(), QStringList { QStringLiteral("Nie wybrano zdarzenia!") });
    }

    void cancelledAddEventStillRebuildsTheDayList()
    {
        focusEmployee(0);
        int dialogs = 0;
        d->hooks.addEventDialog = [&] {
            ++dialogs;
            insertEvent(f->db(), cardEvent(ManualEvent, 2024, 3, 5, 8, 0, 0, Anna));
            return 0;
        };
        d->command(AddEventCommand);
        QCOMPARE(dialogs, 1);
        QCOMPARE(w->dayList.rowCount, 2);
        QVERIFY(f->prompter.prompts().isEmpty());
    }

    void doubleClickWithoutRowAsksForAnEmployee()
    {
        d->employeeDoubleClicked();
        d->reportDoubleClicked();
        QCOMPARE(f->prompter.texts(),
            (QStringList {
                QStringLiteral("Nie wybrano pracownika!"), QStringLiteral("Nie wybrano pracownika!") }));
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
        setUndo(db, UndoDeleteOne, { 2024, 3, 0 }, {});
        deleteEvent(db, 2024, 3, 0);
        fillDayList(w->dayList, db, db.viewCardText, db.viewYear, db.viewMonth);
        QCOMPARE(w->dayList.rowCount, 0);

        f->prompter.scriptAnswer(PromptAnswer::No);
        d->command(UndoCommand);
        QCOMPARE(db.monthSlot(2024, 3)->events[0].type, uint8_t(DeletedCardEvent));

        f->prompter.scriptAnswer(PromptAnswer::Yes);
        d->command(UndoCommand);
        const Prompt question = f->prompter.prompts().last();
        QCOMPARE(question.text,
            QStringLiteral("Czy chcesz cofnąć ostatnie dodanie zdarzenia, jego modyfikację lub usunięcie?"));
        QCOMPARE(question.buttons, PromptButtons::YesNo);
        QVERIFY(question.topMost);
        QCOMPARE(db.monthSlot(2024, 3)->events[0].type, uint8_t(CardEvent));
        QCOMPARE(w->dayList.rowCount, 1);
        // Saved at once: a killed program keeps the undo.
        Database saved;
        QFile file(f->path(QStringLiteral("events.dat")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        decodeEventFile(saved, file.readAll());
        QCOMPARE(saved.monthSlot(2024, 3)->events[0].type, uint8_t(CardEvent));
    }

    void helpOpensTheFileWhenItExists()
    {
        w->helpButton->click();
        QVERIFY(f->launcher.opened.isEmpty());
        QFile help(f->path(QStringLiteral("ZGR_Help.chm")));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        w->helpButton->click();
        QCOMPARE(f->launcher.opened, QStringList { f->path(QStringLiteral("ZGR_Help.chm")) });
    }

    void helpWithoutAViewerIsNotTriedAgain()
    {
        QFile help(f->path(QStringLiteral("ZGR_Help.chm")));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        f->launcher.succeed = false;
        w->helpButton->click();
        w->helpButton->click();
        QCOMPARE(f->launcher.opened.size(), 1);
    }

    void disconnectStopsTheDeviceSearch()
    {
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

    void laterCommandsDoNothingWithoutTheirCode()
    {
        for (BitmapButton *button : { w->downloadButton, w->onlineUpdateButton, w->editCompanyButton,
                 w->dailyReportButton, w->selectedReportButton, w->connectButton })
            button->click();
        QVERIFY(f->prompter.prompts().isEmpty());
    }

    void refreshAfterDownloadShowsTheNewestMonth()
    {
        insertEvent(f->db(), cardEvent(CardEvent, 2024, 5, 2, 8, 0, 0, Anna));
        w->refreshAfterDownload();
        QCOMPARE(w->monthTree->currentItem()->text(0), QStringLiteral("Maj"));
        QCOMPARE(f->db().viewMonth, 5u);
        QCOMPARE(comboText(w->monthCombo), QStringLiteral("Maj"));
        QCOMPARE(w->dayList.rowCount, 0);
    }
};

ZEGARNIK_TEST(TestDispatch);
#include "tst_dispatch.moc"
