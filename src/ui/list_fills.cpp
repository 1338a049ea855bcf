/*
 * Fills the window's lists, month tree and combos from the Database. Each reader walks records by
 * index from 0 for as long as getEvent or getUser returns false. Each fill blocks the widget's
 * signals so the dispatch does not take a refill for the user's choice; the current-item change at
 * the end of fillMonthTree is the one exception. Every list fill except fillDeviceEventList
 * empties its list first.
 */
#include "ui/list_fills.h"

#include "store/cards.h"
#include "store/employees.h"
#include "store/event_table.h"
#include "store/event_texts.h"
#include "store/event_types.h"
#include "ui/day_rows.h"

#include <QComboBox>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

constexpr int TreeTextLength = 15;

// True at the first employee event of the month; false when the reader runs out first.
bool monthHasEmployeeEvent(const Database &db, uint32_t year, uint32_t month)
{
    EventRecord event;
    for (int64_t index = 0; !getEvent(db, year, month, index, event); ++index) {
        if (isEmployeeEvent(event.type))
            return true;
    }
    return false;
}

} // namespace

void fillEmployeeList(ListControl &list, const Database &db)
{
    clearList(list);
    const QSignalBlocker blocker(list.widget);
    UserRecord user;
    for (uint32_t i = 0; !getUser(db, i, user); ++i)
        addRow(list, user.rfid, user.fullName, user.extraId);
}

void fillReportList(ListControl &list, const Database &db)
{
    clearList(list);
    const QSignalBlocker blocker(list.widget);
    UserRecord user;
    for (uint32_t i = 0; !getUser(db, i, user); ++i)
        addReportRow(list, user.rfid, user.fullName, user.extraId);
}

// One row per distinct card among the month's card events, in first-seen order, then sorted by
// column 1.
void fillCardList(ListControl &list, const Database &db, uint32_t year, uint32_t month)
{
    clearList(list);
    const QSignalBlocker blocker(list.widget);
    // A month can hold tens of thousands of card events: looking each card
    // up among the rows already added would grow with the square of them.
    QSet<QString> shown;
    EventRecord event;
    for (int64_t index = 0; !getEvent(db, year, month, index, event); ++index) {
        if (event.type != CardEvent)
            continue;
        const QString card = cardToText(event.card());
        if (shown.contains(card))
            continue;
        shown.insert(card);
        const UserNames names = lookupUserNames(db, card);
        addRow(list, card, names.fullName, names.extraId);
    }
    sortListByColumn(list, 1);
}

// Appends without clearing, so the caller clears first when it wants a fresh list; rows are
// gathered first so addRows inserts them in one step.
void fillDeviceEventList(ListControl &list, const Database &db, uint32_t year, uint32_t month)
{
    const QSignalBlocker blocker(list.widget);
    QList<DeviceEventRow> rows;
    EventRecord event;
    for (int64_t index = 0; !getEvent(db, year, month, index, event); ++index) {
        if (auto row = deviceEventRow(db, event, DeviceEventForm::MonthList))
            rows.append(std::move(*row));
    }
    addRows(list, rows.size(), [&rows](qsizetype row, int column) {
        const DeviceEventRow &texts = rows.at(row);
        // Column 0 shows the label, column 1 the time, and any later column the detail.
        return column == 0 ? texts.label : column == 1 ? texts.time : texts.detail;
    });
}

void fillDayList(
    ListControl &list, const Database &db, const QString &cardText, uint32_t year, uint32_t month)
{
    clearList(list);
    const QSignalBlocker blocker(list.widget);
    // Each row's five texts go to columns 0 to 4 in this order; rowEntryIndex and rowExitIndex
    // read the ids back from columns 3 and 4.
    for (const DayRow &row : buildDayRows(db, cardText, year, month))
        addDayRow(list, { row.day, row.entry, row.exit, row.entryId, row.exitId }, row.itemParameter);
}

void fillMonthTree(QTreeWidget *tree, const Database &db)
{
    {
        const QSignalBlocker blocker(tree);
        tree->clear();
        // Years run downward from yearEnd() - 1 to FirstYear and months from 12 to 1, so the
        // newest month comes first; with yearEnd() equal to FirstYear + 2, the years visited are
        // FirstYear + 1 and then FirstYear. A year item is made only once one of its months has an
        // employee event.
        for (uint32_t year = db.yearEnd(); year-- > FirstYear;) {
            QTreeWidgetItem *yearItem = nullptr;
            for (uint32_t month = 12; month >= 1; --month) {
                if (!monthHasEmployeeEvent(db, year, month))
                    continue;
                if (!yearItem)
                    yearItem = new QTreeWidgetItem(tree, { QString::number(year) });
                new QTreeWidgetItem(yearItem, { monthNames().at(int(month) - 1) });
                yearItem->setExpanded(true);
            }
        }
    }
    // Not blocked: the dispatch takes this as the user's month pick.
    if (QTreeWidgetItem *first = tree->topLevelItem(0); first && first->childCount() > 0)
        tree->setCurrentItem(first->child(0));
    tree->viewport()->update();
}

void fillMonthCombo(QComboBox *combo)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(monthNames());
    // No month is viewed until the caller selects one.
    combo->setCurrentIndex(-1);
}

void fillYearCombo(QComboBox *combo, const Database &db)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    // Years come in ascending order, and a year appears only when its entry in db.years has at
    // least one month.
    for (uint32_t year = FirstYear; year < db.yearEnd(); ++year) {
        if (db.years[year - FirstYear].monthCount() > 0)
            combo->addItem(QString::number(year));
    }
    combo->setCurrentIndex(-1);
}

// Months 1 to 12 select entries 0 to 11; month 0 gives index -1, which leaves no current entry.
void selectMonthInCombo(QComboBox *combo, int month)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(month - 1);
}

void selectComboText(QComboBox *combo, const QString &text)
{
    const QSignalBlocker blocker(combo);
    // The first entry that begins with text is chosen; when none matches, the current entry stays.
    const int index = combo->findText(text, Qt::MatchStartsWith);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

QString comboText(const QComboBox *combo)
{
    return combo->currentText();
}

// A null item gives empty texts, and a top-level item gives an empty parentText; both texts are
// cut to 15 characters.
TreeSelection getTreeSelection(const QTreeWidgetItem *item)
{
    TreeSelection selection;
    if (!item)
        return selection;
    selection.text = item->text(0).left(TreeTextLength);
    if (const QTreeWidgetItem *parent = item->parent())
        selection.parentText = parent->text(0).left(TreeTextLength);
    return selection;
}
