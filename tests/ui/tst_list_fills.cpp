// The lists, the month tree and the selectors filled from the Database.

#include "store/cards.h"
#include "store/employees.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "test_registry.h"
#include "ui/list_fills.h"
#include "ui/main_window.h"
#include "ui_fixture.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
// Cards of the two users added in init; Stranger's card belongs to no user.
const QString Anna = QStringLiteral("0000000001");
const QString Zofia = QStringLiteral("0000000002");
const QString Stranger = QStringLiteral("00000000ff");

// Every recorder event falls on day 5 at 06:07:08; data defaults to all zero bytes.
EventRecord recorderEvent(uint8_t type, int year, int month, std::array<uint8_t, 8> data = {})
{
    EventRecord event;
    event.type = type;
    event.year = uint16_t(year);
    event.month = uint8_t(month);
    event.day = 5;
    event.hour = 6;
    event.minute = 7;
    event.second = 8;
    event.data = data;
    return event;
}

// Reads column c of every row through cellText, the same path the list uses for its own text.
QStringList column(const ListControl &list, int c)
{
    QStringList texts;
    for (int row = 0; row < list.rowCount; ++row)
        texts.append(cellText(list, row, c));
    return texts;
}
} // namespace

class TestListFills : public QObject {
    Q_OBJECT
    Database db;
    std::unique_ptr<MainWindow> w;

private slots:
    void init()
    {
        // Each test starts from an empty table holding the same two users, sorted so Anna precedes
        // Zofia.
        db = Database();
        addOrUpdateUser(db, Zofia, QStringLiteral("Z-2"), QStringLiteral("Zając Zofia"));
        addOrUpdateUser(db, Anna, QStringLiteral("A-1"), QStringLiteral("Adamska Anna"));
        sortUsers(db);
        // The window is built after the users exist, so the lists it fills at construction already
        // hold them.
        w = std::make_unique<MainWindow>(db, QString());
    }
    // The window is dropped after each test, so the next init builds a new one against the freshly
    // reset database.
    void cleanup() { w.reset(); }

    void monthTreeNewestFirstWithEmployeeMonthsOnly()
    {
        insertEvent(db, cardEvent(CardEvent, 2023, 11, 2, 8, 0, 0, Anna));
        insertEvent(db, cardEvent(PlannedLeave, 2024, 2, 2, 0, 0, 0, Anna));
        insertEvent(db, cardEvent(ManualEvent, 2024, 5, 2, 8, 0, 0, Anna));
        // Only the months with live employee events reach the tree. The recorder-only July, the
        // deleted June record and the recorder-only year 2025 are all left out.
        insertEvent(db, recorderEvent(PowerOn, 2024, 7)); // recorder only
        insertEvent(db, cardEvent(DeletedCardEvent, 2024, 6, 1, 8, 0, 0, Anna)); // deleted
        insertEvent(db, recorderEvent(PowerOn, 2025, 1)); // a year of recorder events
        fillMonthTree(w->monthTree, db);
        QTreeWidget *tree = w->monthTree;
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("2024"));
        // May and February only, newest first within the year, as years are newest first at the
        // top level.
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Maj"));
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("Luty"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("2023"));
        QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("Listopad"));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        // The newest month becomes current, and its year is expanded.
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0)->child(0));

        fillYearCombo(w->yearCombo, db);
        QStringList years;
        for (int i = 0; i < w->yearCombo->count(); ++i)
            years.append(w->yearCombo->itemText(i));
        // Unlike the tree, the year combo lists 2025, which has only recorder events, and orders
        // the years oldest first.
        QCOMPARE(
            years, (QStringList { QStringLiteral("2023"), QStringLiteral("2024"), QStringLiteral("2025") }));
    }

    void emptyTableGivesAnEmptyTree()
    {
        fillMonthTree(w->monthTree, db);
        QCOMPARE(w->monthTree->topLevelItemCount(), 0);
        // With no events there is no current item, so nothing downstream sees a stale selection.
        QCOMPARE(w->monthTree->currentItem(), nullptr);
        fillYearCombo(w->yearCombo, db);
        QCOMPARE(w->yearCombo->count(), 0);
    }

    void cardListShowsEachCardOnceByName()
    {
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 1, 8, 0, 0, Zofia));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 1, 9, 0, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 2, 8, 0, 0, Zofia));
        insertEvent(db, cardEvent(ManualEvent, 2024, 3, 2, 8, 0, 0, Stranger));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 4, 8, 0, 0, QStringLiteral("00000000aa")));
        fillCardList(w->cardList, db, 2024, 3);
        // Zofia's two events give one row, and Stranger's manual event gives none. The unknown
        // card 00000000aa is listed with "------" in place of name and code, and since '-' sorts
        // before letters, it comes first.
        QCOMPARE(column(w->cardList, 0), (QStringList { QStringLiteral("00000000aa"), Anna, Zofia }));
        QCOMPARE(column(w->cardList, 1),
            (QStringList {
                QStringLiteral("------"), QStringLiteral("Adamska Anna"), QStringLiteral("Zając Zofia") }));
        QCOMPARE(column(w->cardList, 2),
            (QStringList { QStringLiteral("------"), QStringLiteral("A-1"), QStringLiteral("Z-2") }));
    }

    void sortingIsOrdinal()
    {
        for (const QString &name : { QStringLiteral("Żak"), QStringLiteral("Zięba"), QStringLiteral("Śliwa"),
                 QStringLiteral("adam"), QStringLiteral("Adam") })
            addRow(w->employeeList, QStringLiteral("x"), name, QString());
        // The two users already in the list from init take part in the sort.
        sortListByColumn(w->employeeList, 1);
        // The order follows raw character codes: uppercase before lowercase, "Adam" before the
        // longer "Adamska Anna", and the non-ASCII Ś and Ż after all ASCII names.
        QCOMPARE(column(w->employeeList, 1),
            (QStringList { QStringLiteral("Adam"), QStringLiteral("Adamska Anna"),
                QStringLiteral("Zając Zofia"), QStringLiteral("Zięba"), QStringLiteral("adam"),
                QStringLiteral("Śliwa"), QStringLiteral("Żak") }));
    }

    void deviceEventRows()
    {
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 1, 8, 5, 9, Anna));
        insertEvent(db, cardEvent(ManualEvent, 2024, 3, 1, 9, 0, 0, Anna));
        insertEvent(db, cardEvent(DeletedCardEvent, 2024, 3, 1, 10, 0, 0, Stranger));
        insertEvent(db, cardEvent(HealthLeave, 2024, 3, 1, 0, 0, 0, Anna));
        // Data bytes 2, 1 and 0 are shown as the time and bytes 3, 4 and 5 as the date, so these
        // give "03:02:01 04-03-24".
        insertEvent(db, recorderEvent(DateChange, 2024, 3, { 1, 2, 3, 4, 3, 24, 0, 0 }));
        insertEvent(db, recorderEvent(PowerOn, 2024, 3));
        insertEvent(db, recorderEvent(FirmwareUpdate, 2024, 3, { 12, 13, 0, 0, 0, 0, 0, 0 }));
        insertEvent(db, recorderEvent(SummerTime, 2024, 3, { 0, 0, 3, 31, 3, 24, 0, 0 }));
        insertEvent(db, recorderEvent(WinterTime, 2024, 3, { 0, 0, 2, 27, 10, 5, 0, 0 }));
        // Nine events go in, but the manual event and the health leave give no row, leaving seven.
        // The deleted card event still shows, as row 1.
        fillDeviceEventList(w->deviceEventList, db, 2024, 3);
        QCOMPARE(column(w->deviceEventList, 0),
            (QStringList { QStringLiteral("Przył. karty"), QStringLiteral("Przył. karty"),
                QStringLiteral("Zmiana daty"), QStringLiteral("Wł. zasilania"),
                QStringLiteral("Akt. firmware"), QStringLiteral("Czas letni"),
                QStringLiteral("Czas zimowy") }));
        QCOMPARE(cellText(w->deviceEventList, 0, 1), QStringLiteral("08:05:09 01-03-2024"));
        QCOMPARE(cellText(w->deviceEventList, 0, 2), QStringLiteral("0000000001 Adamska Anna A."));
        // A card with no user shows the "------" name and "-." in place of the code part.
        QCOMPARE(cellText(w->deviceEventList, 1, 2), QStringLiteral("00000000ff ------ -."));
        QCOMPARE(cellText(w->deviceEventList, 2, 2), QStringLiteral("03:02:01 04-03-24"));
        QCOMPARE(cellText(w->deviceEventList, 3, 2), QString());
        QCOMPARE(cellText(w->deviceEventList, 4, 2), QStringLiteral("Z wer. 12 do 13"));
        // The last data byte is printed without padding, so 5 stays "5".
        QCOMPARE(cellText(w->deviceEventList, 6, 2), QStringLiteral("02:00:00 27-10-5"));
    }

    void dayListColoursByOrigin()
    {
        EventRecord local = cardEvent(CardEvent, 2024, 3, 1, 8, 0, 0, Anna);
        EventRecord fresh = cardEvent(CardEvent, 2024, 3, 1, 16, 0, 0, Anna);
        EventRecord known = cardEvent(CardEvent, 2024, 3, 2, 8, 0, 0, Anna);
        // local keeps the default origin, while fresh and known take origins 1 and 2. That is
        // three origins, compared by colour below.
        fresh.origin = 1;
        known.origin = 2;
        insertEvent(db, local);
        insertEvent(db, fresh);
        insertEvent(db, known);
        w->viewState.viewYear = 2024;
        w->viewState.viewMonth = 3;
        fillDayList(w->dayList, db, Anna, 2024, 3);
        // Day 1 pairs the 08:00 entry with the 16:00 exit; day 2 has only an entry.
        QCOMPARE(w->dayList.rowCount, 2);
        QCOMPARE(w->cellColours(w->dayList, 0, 1)->text, RowColour::Red);
        QCOMPARE(w->cellColours(w->dayList, 0, 2)->text, RowColour::Green);
        QCOMPARE(w->cellColours(w->dayList, 1, 1)->text, RowColour::Black);
        // A missing exit cell is drawn in the same colour as an origin 2 entry.
        QCOMPARE(w->cellColours(w->dayList, 1, 2)->text, RowColour::Black); // "xx:xx": no exit
        // The date column gets no colour entry at all.
        QVERIFY(!w->cellColours(w->dayList, 0, 0));
        w->dayList.widget->selectRow(1);
        updateSelection(w->dayList);
        QCOMPARE(w->cellColours(w->dayList, 1, 0)->background, RowColour::Highlight);
        // Selecting row 1 highlights its background but leaves row 0's origin colour unchanged.
        QCOMPARE(w->cellColours(w->dayList, 0, 1)->text, RowColour::Red);
    }

    void deviceEventHighlightFollowsTheFocusedCard()
    {
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 1, 8, 0, 0, Anna));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 1, 9, 0, 0, Zofia));
        fillCardList(w->cardList, db, 2024, 3);
        fillDeviceEventList(w->deviceEventList, db, 2024, 3);
        // With no card focused, the device list has no colour entry.
        QVERIFY(!w->cellColours(w->deviceEventList, 0, 0));
        // Both the list's selected row and the view state's card are set, matching a click on
        // Zofia's row.
        w->cardList.selectedRow = 1;
        w->viewState.selectedCard = textToCard(Zofia);
        QCOMPARE(w->cellColours(w->deviceEventList, 0, 0)->background, RowColour::White);
        // Zofia's event is row 1 and is highlighted, while other rows get a white background.
        QCOMPARE(w->cellColours(w->deviceEventList, 1, 2)->background, RowColour::Highlight);
    }

    void reportRowsStartUnticked()
    {
        fillReportList(w->reportList, db);
        // One row per user, in sorted order, even with no events in the table.
        QCOMPARE(w->reportList.rowCount, 2);
        QCOMPARE(reportRowCardText(w->reportList, 0), Anna);
        QCOMPARE(cellText(w->reportList, 0, 2), QStringLiteral("Adamska Anna"));
        QVERIFY(!isRowChecked(w->reportList, 0));
        setRowChecked(w->reportList, 1, true);
        QVERIFY(isRowChecked(w->reportList, 1));
    }

    void rowIndexes()
    {
        // The last argument is stored as the row's parameter, which is separate from the indexes
        // kept in columns 3 and 4.
        addDayRow(w->dayList,
            { QStringLiteral("d"), QStringLiteral("07:00"), QStringLiteral("xx:xx"), QStringLiteral("12"),
                QStringLiteral("---") },
            12);
        addDayRow(w->dayList,
            { QStringLiteral("d"), QStringLiteral("07:00"), QStringLiteral("08:00"), QStringLiteral("3"),
                QStringLiteral("4") },
            3);
        QCOMPARE(rowEntryIndex(w->dayList, 0), 12);
        // "---" in the exit column reads back as -1, the same value DialogDay uses for a day
        // without an exit.
        QCOMPARE(rowExitIndex(w->dayList, 0), -1);
        QCOMPARE(rowExitIndex(w->dayList, 1), 4);
        QCOMPARE(rowItemParameter(w->dayList, 1), 3);
        clearList(w->dayList);
        QCOMPARE(w->dayList.rowCount, 0);
        // clearList empties both the row counter and the widget itself.
        QCOMPARE(w->dayList.widget->rowCount(), 0);
    }
};

ZEGARNIK_TEST(TestListFills);
#include "tst_list_fills.moc"
