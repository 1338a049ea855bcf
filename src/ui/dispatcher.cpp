/*
 * Turns the main window's control signals into selection bookkeeping and command signals. The
 * constructor wires the window's buttons, lists, tree and combos to handlers. Selection changes
 * refill the dependent lists, store the chosen card in the shared ViewState, and keep each
 * ListControl's copy of its selected row current through updateSelection. Commands first check
 * that the needed row is selected, warning through the Prompter when it is not. They then emit the
 * window's request signals carrying the card, the day-list choice, or the year and month picked in
 * the tree. The Database is only read, through a const reference.
 */
#include "ui/dispatcher.h"

#include "platform/prompter.h"
#include "store/cards.h"
#include "store/employees.h"
#include "ui/list_fills.h"
#include "ui/main_window.h"
#include "ui/view_state.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// The warning shown when a command or double click finds no employee row selected.
const QString NoEmployee = QStringLiteral("Nie wybrano pracownika!");

// A double click anywhere in a list, also below its last row.
class DoubleClickFilter final : public QObject {
public:
    // The action is moved in and runs on each double click; the filter is a child of parent, so it
    // lives as long as the Dispatcher that creates it.
    DoubleClickFilter(QObject *parent, std::function<void()> action)
        : QObject(parent)
        , m_action(std::move(action))
    { }
    // The double click is taken here and goes no further: the action may
    // rebuild the list under the mouse, and the list's own handling of the
    // click would then select whichever row now lies there.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // All other events, single clicks included, reach the list unchanged, so selection by
        // click still works.
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

} // namespace

// Only references are kept, so the Services members must outlive the Dispatcher; the window's
// controls must already exist, since connectControls connects to them here.
Dispatcher::Dispatcher(const Services &services)
    : m_db(services.db)
    , m_view(services.view)
    , m_window(services.window)
    , m_prompter(services.prompter)
{
    connectControls();
}

void Dispatcher::connectControls()
{
    MainWindow &w = m_window;
    connect(w.addEventButton, &QPushButton::clicked, this, &Dispatcher::addEventClicked);
    connect(w.addLeaveButton, &QPushButton::clicked, this, &Dispatcher::addLeaveClicked);
    connect(w.deleteEventButton, &QPushButton::clicked, this, &Dispatcher::deleteEventClicked);
    connect(w.removeEmployeeButton, &QPushButton::clicked, this, &Dispatcher::removeEmployeeClicked);
    connect(w.selectedReportButton, &QPushButton::clicked, this, &Dispatcher::selectedReportClicked);
    connect(w.dailyReportButton, &QPushButton::clicked, this, &Dispatcher::dailyReportClicked);
    // The summary report needs no selection: it goes out with the year and month last picked in
    // the tree.
    connect(w.summaryReportButton, &QPushButton::clicked, this,
        [this] { emit m_window.summaryReportRequested(m_view.treeYear, m_view.treeMonth); });
    connect(w.checkAllButton, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(w.uncheckAllButton, &QPushButton::clicked, this, [this] { setAllChecked(false); });

    connect(w.tabs, &QTabWidget::currentChanged, this, [this](int index) { m_window.showTab(index); });
    connect(w.monthTree, &QTreeWidget::currentItemChanged, this, [this] { monthPicked(); });
    // Header clicks sort these three lists only; the report and device-event lists keep their fill
    // order.
    for (ListControl *list : { &w.cardList, &w.employeeList, &w.dayList }) {
        connect(list->widget->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [list](int column) { sortListByColumn(*list, column); });
    }
    // Selection changes drive the focus handlers; the fills and clearList block these signals, so
    // a refill does not re-enter them.
    connect(w.employeeList.widget, &QTableWidget::itemSelectionChanged, this, [this] { employeeFocused(); });
    connect(w.reportList.widget, &QTableWidget::itemSelectionChanged, this, [this] { reportFocused(); });
    connect(w.cardList.widget, &QTableWidget::itemSelectionChanged, this, [this] { cardFocused(); });
    connect(w.dayList.widget, &QTableWidget::itemSelectionChanged, this, [this] { dayRowChanged(); });
    // The device-event list reacts to clicks, not selection changes, and only refreshes its stored
    // selected row.
    connect(w.deviceEventList.widget, &QTableWidget::clicked, this, [this] { deviceEventClicked(); });
    // activated fires only when the user picks an entry, so selectMonthInCombo and selectComboText
    // never start selectorChanged.
    connect(w.monthCombo, &QComboBox::activated, this, [this] { selectorChanged(); });
    connect(w.yearCombo, &QComboBox::activated, this, [this] { selectorChanged(); });

    // Each filter goes on the list's viewport, which also covers the area below the last row, and
    // calls the member handler on this Dispatcher through the pointer-to-member.
    const auto onDoubleClick = [this](ListControl &list, void (Dispatcher::*handler)()) {
        list.widget->viewport()->installEventFilter(
            new DoubleClickFilter(this, [this, handler] { (this->*handler)(); }));
    };
    onDoubleClick(w.employeeList, &Dispatcher::employeeDoubleClicked);
    onDoubleClick(w.cardList, &Dispatcher::cardDoubleClicked);
    onDoubleClick(w.reportList, &Dispatcher::reportDoubleClicked);
    onDoubleClick(w.dayList, &Dispatcher::dayDoubleClicked);
    onDoubleClick(w.deviceEventList, &Dispatcher::deviceEventClicked);
}

// The two warnings differ only in the last flag given to the prompter: commands pass true, double
// clicks pass false.
void Dispatcher::warnCommand(const QString &text)
{
    m_prompter.warn(text, QStringLiteral("Błąd"), true);
}

void Dispatcher::warnNotification(const QString &text)
{
    m_prompter.warn(text, QStringLiteral("Błąd"), false);
}

// Also refreshes employeeList.selectedRow as a side effect, which selectorChanged relies on.
bool Dispatcher::employeeSelected()
{
    return updateSelection(m_window.employeeList) >= 0;
}

bool Dispatcher::requireEmployee()
{
    if (employeeSelected())
        return true;
    warnCommand(NoEmployee);
    return false;
}

// Columns 3 and 4 hold the entry and exit ids that fillDayList writes; an exit shown as "---" or
// "xx:xx" gives -1. With no row chosen, the pending indices keep their earlier values.
bool Dispatcher::takeDayRow()
{
    ListControl &list = m_window.dayList;
    const int row = updateSelection(list);
    if (row < 0)
        return false;
    m_view.pendingEntryIndex = rowEntryIndex(list, row);
    m_view.pendingExitIndex = rowExitIndex(list, row);
    return true;
}

void Dispatcher::addEventClicked()
{
    if (requireEmployee())
        emit m_window.addEventRequested(m_view.dayListChoice());
}

void Dispatcher::addLeaveClicked()
{
    if (requireEmployee())
        emit m_window.addLeaveRequested(m_view.dayListChoice());
}

void Dispatcher::deleteEventClicked()
{
    // The employee is checked before the day row, so with neither selected only the employee
    // warning shows.
    if (!requireEmployee())
        return;
    if (!takeDayRow()) {
        warnCommand(QStringLiteral("Nie wybrano zdarzenia!"));
        return;
    }
    emit m_window.deleteEventsRequested(m_view.dayListChoice());
    // Only the stored day-row copy is reset; the widget's highlighted row stays as it is.
    resetSelection(m_window.dayList);
}

void Dispatcher::removeEmployeeClicked()
{
    ListControl &list = m_window.employeeList;
    const int row = updateSelection(list);
    if (row < 0) {
        warnCommand(NoEmployee);
        return;
    }
    // The removal cannot be undone: it takes the employee the list shows
    // selected, not whichever card the device tab or a report row focused last.
    const QString card = rowCardText(list, row);
    // selectedCard is set before the signal goes out, so a directly connected receiver that reads
    // the view state sees this card.
    m_view.selectedCard = textToCard(card);
    emit m_window.removeEmployeeRequested(card);
    resetSelection(list);
}

void Dispatcher::selectedReportClicked()
{
    emit m_window.selectedReportRequested(m_view.treeYear, m_view.treeMonth);
}

void Dispatcher::dailyReportClicked()
{
    emit m_window.dailyReportRequested(m_view.treeYear, m_view.treeMonth);
}

void Dispatcher::setAllChecked(bool checked)
{
    ListControl &list = m_window.reportList;
    // Ticks or unticks column 0 of every report row counted by rowCount.
    for (int row = 0; row < list.rowCount; ++row)
        setRowChecked(list, row, checked);
}

void Dispatcher::monthPicked()
{
    MainWindow &w = m_window;
    const TreeSelection picked = getTreeSelection(w.monthTree->currentItem());
    // Example: a month under year item "Y" gives the month's name as text and "Y" as parentText; a
    // year item gives month 0 and changes nothing.
    const int month = monthFromName(picked.text);
    if (month == 0)
        return; // a year item
    const uint32_t year = picked.parentText.toUInt();
    fillCardList(w.cardList, m_db, year, uint32_t(month));
    // fillDeviceEventList appends without clearing, hence the explicit clear; fillCardList clears
    // on its own.
    clearList(w.deviceEventList);
    fillDeviceEventList(w.deviceEventList, m_db, year, uint32_t(month));
    resetSelection(w.cardList);
    m_view.treeYear = year;
    m_view.treeMonth = uint32_t(month);
    const QString name = monthNames().at(month - 1);
    const QString yearText = QString::number(year);
    // Each report button gets a second line, after CR LF and leading spaces, naming the picked
    // month and year.
    const QString second = QStringLiteral("\r\n         ") + name + QLatin1Char(' ') + yearText;
    w.selectedReportButton->setText(QStringLiteral("           Raport wybranych pracowników:") + second);
    w.employeeReportButton->setText(QStringLiteral("           Raport pojedynczego pracownika:") + second);
    w.dailyReportButton->setText(QStringLiteral("          Raport dzienny:") + second);
    w.summaryReportButton->setText(QStringLiteral("          Zestawienie miesięczne:") + second);
}

void Dispatcher::employeeFocused()
{
    MainWindow &w = m_window;
    resetSelection(w.dayList);
    // A viewYear of 0 means no month has been viewed yet: the newest month is taken and both
    // combos show it, and when viewNewestMonth fails nothing more happens.
    if (m_view.viewYear == 0) {
        if (!m_view.viewNewestMonth(m_db))
            return;
        selectMonthInCombo(w.monthCombo, int(m_view.viewMonth));
        selectComboText(w.yearCombo, QString::number(m_view.viewYear));
    }
    // The day list is emptied before the selection is read, so it stays empty when no employee row
    // is selected.
    clearList(w.dayList);
    const int row = updateSelection(w.employeeList);
    if (row < 0)
        return;
    const QString card = rowCardText(w.employeeList, row);
    m_view.selectedCard = textToCard(card);
    fillDayList(w.dayList, m_db, card, m_view.viewYear, m_view.viewMonth);
    selectMonthInCombo(w.monthCombo, int(m_view.viewMonth));
    const UserNames names = lookupUserNames(m_db, card);
    // The full name and extra id from lookupUserNames are joined by one space.
    m_view.viewEmployeeText = names.fullName + QLatin1Char(' ') + names.extraId;
    m_view.viewCardText = card;
}

void Dispatcher::reportFocused()
{
    MainWindow &w = m_window;
    const int row = updateSelection(w.reportList);
    // With no year data or no selected report row, nothing changes.
    if (m_db.years.empty() || row < 0)
        return;
    const QString card = reportRowCardText(w.reportList, row);
    m_view.selectedCard = textToCard(card);
    // The employee list's stored selection is dropped, and the day list is refilled for the tree's
    // year and month with an empty card text, not this card.
    resetSelection(w.employeeList);
    fillDayList(w.dayList, m_db, QString(), m_view.treeYear, m_view.treeMonth);
    const UserNames names = lookupUserNames(m_db, card);
    m_view.viewEmployeeText = names.fullName + QLatin1Char(' ') + names.extraId;
    m_view.viewCardText = card;
}

void Dispatcher::cardFocused()
{
    MainWindow &w = m_window;
    const TreeSelection picked = getTreeSelection(w.monthTree->currentItem());
    const uint32_t month = uint32_t(monthFromName(picked.text));
    // When a year item is current, monthFromName gives 0, the year comes from the item's own text,
    // and month 0 is passed on to fillDeviceEventList.
    const uint32_t year = month == 0 ? picked.text.toUInt() : picked.parentText.toUInt();
    const int row = updateSelection(w.cardList);
    // selectedCard changes only when a card row is selected; the device-event list is rebuilt
    // either way.
    if (row >= 0)
        m_view.selectedCard = textToCard(rowCardText(w.cardList, row));
    clearList(w.deviceEventList);
    fillDeviceEventList(w.deviceEventList, m_db, year, month);
}

void Dispatcher::dayRowChanged()
{
    takeDayRow();
}

void Dispatcher::selectorChanged()
{
    MainWindow &w = m_window;
    // Without a selected employee, the combos' new values are not stored in viewMonth and
    // viewYear.
    if (!employeeSelected())
        return;
    const uint32_t month = uint32_t(monthFromName(comboText(w.monthCombo)));
    const uint32_t year = comboText(w.yearCombo).toUInt();
    resetSelection(w.dayList);
    // selectedRow was just refreshed by employeeSelected, so it holds a selected row here.
    const QString card = rowCardText(w.employeeList, w.employeeList.selectedRow);
    fillDayList(w.dayList, m_db, card, year, month);
    m_view.viewMonth = month;
    m_view.viewYear = year;
}

// A double click on an employee's row, in employeeList or in cardList.
void Dispatcher::editEmployeeOfRow(ListControl &list)
{
    // Both lists keep the card in column 0; a missing row warns through warnNotification.
    const int row = updateSelection(list);
    if (row < 0) {
        warnNotification(NoEmployee);
        return;
    }
    const QString card = rowCardText(list, row);
    m_view.selectedCard = textToCard(card);
    emit m_window.editEmployeeRequested(card);
}

void Dispatcher::employeeDoubleClicked()
{
    editEmployeeOfRow(m_window.employeeList);
}

void Dispatcher::cardDoubleClicked()
{
    editEmployeeOfRow(m_window.cardList);
}

void Dispatcher::reportDoubleClicked()
{
    const int row = updateSelection(m_window.reportList);
    if (row < 0) {
        warnNotification(NoEmployee);
        return;
    }
    // Report rows keep the card in column 1, after the check box.
    const QString card = reportRowCardText(m_window.reportList, row);
    m_view.selectedCard = textToCard(card);
    // The employee report uses the tree's year and month, not the combos'.
    emit m_window.employeeReportRequested(card, m_view.treeYear, m_view.treeMonth);
}

void Dispatcher::dayDoubleClicked()
{
    // With no day row selected, the double click does nothing and shows no warning.
    if (takeDayRow())
        emit m_window.editEventRequested(m_view.dayListChoice());
}

void Dispatcher::deviceEventClicked()
{
    updateSelection(m_window.deviceEventList);
}
