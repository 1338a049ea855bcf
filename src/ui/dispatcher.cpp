#include "ui/dispatcher.h"

#include "platform/activity_log.h"
#include "device/recorder_session.h"
#include "ui/hints.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/timers.h"
#include "store/cards.h"
#include "store/data_files.h"
#include "store/employees.h"
#include "store/undo.h"
#include "ui/command_ids.h"
#include "ui/list_fills.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

const QString NoEmployee = QStringLiteral("Nie wybrano pracownika!");

// A double click anywhere in a list, also below its last row.
class DoubleClickFilter final : public QObject {
public:
    DoubleClickFilter(QObject *parent, std::function<void()> action)
        : QObject(parent)
        , m_action(std::move(action))
    { }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

Dispatcher::Dispatcher(const Services &services)
    : m_db(services.db)
    , m_session(services.session)
    , m_window(services.window)
    , m_prompter(services.prompter)
    , m_timers(services.timers)
    , m_launcher(services.launcher)
    , m_log(services.log)
    , m_dataDir(services.dataDir)
{
    connectControls();
}

void Dispatcher::connectControls()
{
    MainWindow &w = m_window;
    for (BitmapButton *button : w.findChildren<BitmapButton *>()) {
        const int id = commandId(button);
        connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
    }
    connect(w.tabs, &QTabWidget::currentChanged, this, [this](int index) { m_window.showTab(index); });
    connect(w.monthTree, &QTreeWidget::currentItemChanged, this, [this] { monthPicked(); });
    for (ListControl *list : { &w.cardList, &w.employeeList, &w.dayList }) {
        connect(list->widget->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [list](int column) { sortListByColumn(*list, column); });
    }
    connect(w.employeeList.widget, &QTableWidget::itemSelectionChanged, this, [this] { employeeFocused(); });
    connect(w.reportList.widget, &QTableWidget::itemSelectionChanged, this, [this] { reportFocused(); });
    connect(w.cardList.widget, &QTableWidget::itemSelectionChanged, this, [this] { cardFocused(); });
    connect(w.dayList.widget, &QTableWidget::itemSelectionChanged, this, [this] { dayRowChanged(); });
    connect(w.deviceEventList.widget, &QTableWidget::clicked, this, [this] { deviceEventClicked(); });
    connect(w.monthCombo, &QComboBox::activated, this, [this] { selectorChanged(); });
    connect(w.yearCombo, &QComboBox::activated, this, [this] { selectorChanged(); });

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

void Dispatcher::warnCommand(const QString &text)
{
    m_prompter.show({ text, QStringLiteral("Błąd"), PromptIcon::Warning, PromptButtons::Ok, true, false });
}

void Dispatcher::warnNotification(const QString &text)
{
    m_prompter.show({ text, QStringLiteral("Błąd"), PromptIcon::Warning, PromptButtons::Ok, false, false });
}

bool Dispatcher::employeeSelected()
{
    return updateSelection(m_window.employeeList) >= 0;
}

void Dispatcher::command(int id)
{
    MainWindow &w = m_window;
    const auto run = [](const std::function<int()> &dialog) { return dialog ? dialog() : 0; };
    const auto call = [](const std::function<void()> &hook) {
        if (hook)
            hook();
    };
    switch (id) {
    case AddEventCommand:
    case AddLeaveCommand:
        if (!employeeSelected()) {
            warnCommand(NoEmployee);
            return;
        }
        run(id == AddEventCommand ? hooks.addEventDialog : hooks.addLeaveDialog);
        monthRefresh();
        return;
    case DeleteEventCommand: {
        if (!employeeSelected()) {
            warnCommand(NoEmployee);
            return;
        }
        const int row = updateSelection(w.dayList);
        if (row < 0) {
            warnCommand(QStringLiteral("Nie wybrano zdarzenia!"));
            return;
        }
        m_db.pendingEntryIndex = rowEntryIndex(w.dayList, row);
        m_db.pendingExitIndex = rowExitIndex(w.dayList, row);
        run(hooks.deleteEventsDialog);
        resetSelection(w.dayList);
        return;
    }
    case RemoveEmployeeCommand: {
        const int row = updateSelection(w.employeeList);
        if (row < 0) {
            warnCommand(NoEmployee);
            return;
        }
        // The removal cannot be undone: it takes the employee the list shows
        // selected, not whichever card the device tab or a report row focused last.
        m_db.selectedCard = textToCard(rowCardText(w.employeeList, row));
        call(hooks.removeEmployeeFlow);
        resetSelection(w.employeeList);
        employeeRefresh();
        return;
    }
    case AddEmployeeCommand:
        run(hooks.newEmployeeDialog);
        sortUsers(m_db);
        employeeRefresh();
        return;
    case SelectedReportCommand:
        call(hooks.selectedEmployeesReport);
        return;
    case DailyReportCommand:
        call(hooks.dailyReport);
        return;
    case DownloadCommand:
        call(hooks.startDownload);
        return;
    case HelpCommand:
        help();
        return;
    case OnlineUpdateCommand:
        call(hooks.checkForUpdates);
        return;
    case EditCompanyCommand:
        run(hooks.editCompanyDialog);
        return;
    case ConnectCommand:
        if (m_session.connectedLink) {
            warnCommand(QStringLiteral("Już połączono!"));
            return;
        }
        call(hooks.connectRecorder);
        return;
    case DisconnectCommand:
        m_timers.kill(ConnectTimer);
        m_timers.kill(DeviceSearchTimer);
        m_timers.kill(CardPollTimer);
        if (m_session.connectedLink)
            call(hooks.disconnectRecorder);
        m_session.connectedLink.reset();
        return;
    case SyncClockCommand:
        if (!m_session.connectedLink) {
            m_prompter.show({ QStringLiteral("Nie połączony"), QStringLiteral("Błąd"), PromptIcon::Error,
                PromptButtons::Ok, true, false });
            return;
        }
        call(hooks.setRecorderClock);
        return;
    case UndoCommand:
        undo();
        return;
    case CheckAllCommand:
        setAllChecked(true);
        return;
    case UncheckAllCommand:
        setAllChecked(false);
        return;
    default:
        return; // employeeReportButton and imageUpdateButton have no command
    }
}

void Dispatcher::monthRefresh()
{
    MainWindow &w = m_window;
    fillDayList(w.dayList, m_db, m_db.viewCardText, m_db.viewYear, m_db.viewMonth);
    fillYearCombo(w.yearCombo, m_db);
    selectComboText(w.yearCombo, QString::number(m_db.viewYear));
    fillMonthTree(w.monthTree, m_db);
    resetSelection(w.dayList);
}

void Dispatcher::employeeRefresh()
{
    MainWindow &w = m_window;
    fillEmployeeList(w.employeeList, m_db);
    fillCardList(w.cardList, m_db, m_db.treeYear, m_db.treeMonth);
    fillReportList(w.reportList, m_db);
}

void Dispatcher::undo()
{
    if (m_db.undo.kind == UndoNothing) {
        m_prompter.show({ QStringLiteral("Brak czynności do cofnięcia!"), QStringLiteral("Informacja"),
            PromptIcon::Warning, PromptButtons::Ok, false, false });
        return;
    }
    const PromptAnswer answer = m_prompter.show(
        { QStringLiteral("Czy chcesz cofnąć ostatnie dodanie zdarzenia, jego modyfikację lub usunięcie?"),
            QStringLiteral("Pytanie"), PromptIcon::Question, PromptButtons::YesNo, false, true });
    if (answer != PromptAnswer::Yes)
        return;
    undoLast(m_db);
    saveChanges();
    fillDayList(m_window.dayList, m_db, m_db.viewCardText, m_db.viewYear, m_db.viewMonth);
    fillMonthTree(m_window.monthTree, m_db);
}

void Dispatcher::saveChanges()
{
    saveAll(m_db, m_prompter, m_log);
}

void Dispatcher::help()
{
    const QString path = m_dataDir + QStringLiteral("/ZGR_Help.chm");
    if (m_helpUnavailable || !QFileInfo::exists(path))
        return;
    // With no viewer for the help file, later commands do not try again.
    if (!m_launcher.openFile(path))
        m_helpUnavailable = true;
}

void Dispatcher::setAllChecked(bool checked)
{
    ListControl &list = m_window.reportList;
    for (int row = 0; row < list.rowCount; ++row)
        setRowChecked(list, row, checked);
}

void Dispatcher::timerTick(int id)
{
    MainWindow &w = m_window;
    switch (id) {
    case TooltipTimer:
        for (TooltipControl *tip : w.tooltips()) {
            if (tip != &w.dayListTip)
                w.refreshTooltip(*tip);
        }
        return;
    case HintTimer:
        w.setTooltipText(w.dayListTip, takeNextHint(w.hintIndex));
        return;
    case CardPollTimer:
    case FirmwareReconnectTimer:
    case ConnectTimer:
    case DeviceSearchTimer:
    case InstallerTimer:
        if (hooks.recorderTimerTick)
            hooks.recorderTimerTick(id);
        else
            m_timers.kill(id);
        return;
    default:
        return;
    }
}

void Dispatcher::userRequest(int parameter)
{
    if (parameter == 1 && hooks.startDownload)
        hooks.startDownload();
}

void Dispatcher::monthPicked()
{
    MainWindow &w = m_window;
    const TreeSelection picked = getTreeSelection(w.monthTree->currentItem());
    const int month = monthFromName(picked.text);
    if (month == 0)
        return; // a year item
    const uint32_t year = picked.parentText.toUInt();
    fillCardList(w.cardList, m_db, year, uint32_t(month));
    clearList(w.deviceEventList);
    fillDeviceEventList(w.deviceEventList, m_db, year, uint32_t(month));
    resetSelection(w.cardList);
    m_db.treeYear = year;
    m_db.treeMonth = uint32_t(month);
    const QString name = monthNames().at(month - 1);
    const QString yearText = QString::number(year);
    const QString second = QStringLiteral("\r\n         ") + name + QLatin1Char(' ') + yearText;
    w.selectedReportButton->setText(QStringLiteral("           Raport wybranych pracowników:") + second);
    w.employeeReportButton->setText(QStringLiteral("           Raport pojedynczego pracownika:") + second);
    w.dailyReportButton->setText(QStringLiteral("          Raport dzienny:") + second);
}

void Dispatcher::employeeFocused()
{
    MainWindow &w = m_window;
    resetSelection(w.dayList);
    if (m_db.viewYear == 0) {
        if (m_db.years.empty())
            return;
        m_db.viewYear = m_db.yearEnd() - 1;
        m_db.viewMonth = m_db.years.back().monthCount();
        selectMonthInCombo(w.monthCombo, int(m_db.viewMonth));
        selectComboText(w.yearCombo, QString::number(m_db.viewYear));
    }
    clearList(w.dayList);
    const int row = updateSelection(w.employeeList);
    if (row < 0)
        return;
    const QString card = rowCardText(w.employeeList, row);
    m_db.selectedCard = textToCard(card);
    fillDayList(w.dayList, m_db, card, m_db.viewYear, m_db.viewMonth);
    selectMonthInCombo(w.monthCombo, int(m_db.viewMonth));
    const UserNames names = lookupUserNames(m_db, card);
    m_db.viewEmployeeText = names.fullName + QLatin1Char(' ') + names.extraId;
    m_db.viewCardText = card;
}

void Dispatcher::reportFocused()
{
    MainWindow &w = m_window;
    const int row = updateSelection(w.reportList);
    if (m_db.years.empty() || row < 0)
        return;
    const QString card = reportRowCardText(w.reportList, row);
    m_db.selectedCard = textToCard(card);
    resetSelection(w.employeeList);
    fillDayList(w.dayList, m_db, QString(), m_db.treeYear, m_db.treeMonth);
    const UserNames names = lookupUserNames(m_db, card);
    m_db.viewEmployeeText = names.fullName + QLatin1Char(' ') + names.extraId;
    m_db.viewCardText = card;
}

void Dispatcher::cardFocused()
{
    MainWindow &w = m_window;
    const TreeSelection picked = getTreeSelection(w.monthTree->currentItem());
    const uint32_t month = uint32_t(monthFromName(picked.text));
    const uint32_t year = month == 0 ? picked.text.toUInt() : picked.parentText.toUInt();
    const int row = updateSelection(w.cardList);
    if (row >= 0)
        m_db.selectedCard = textToCard(rowCardText(w.cardList, row));
    clearList(w.deviceEventList);
    fillDeviceEventList(w.deviceEventList, m_db, year, month);
}

void Dispatcher::dayRowChanged()
{
    ListControl &list = m_window.dayList;
    const int row = updateSelection(list);
    if (row < 0)
        return;
    m_db.pendingEntryIndex = rowEntryIndex(list, row);
    m_db.pendingExitIndex = rowExitIndex(list, row);
}

void Dispatcher::selectorChanged()
{
    MainWindow &w = m_window;
    if (!employeeSelected())
        return;
    const uint32_t month = uint32_t(monthFromName(comboText(w.monthCombo)));
    const uint32_t year = comboText(w.yearCombo).toUInt();
    resetSelection(w.dayList);
    const QString card = rowCardText(w.employeeList, w.employeeList.selectedRow);
    fillDayList(w.dayList, m_db, card, year, month);
    m_db.viewMonth = month;
    m_db.viewYear = year;
}

// A double click on an employee's row, in employeeList or in cardList.
void Dispatcher::editEmployeeOfRow(ListControl &list)
{
    const int row = updateSelection(list);
    if (row < 0) {
        warnNotification(NoEmployee);
        return;
    }
    m_db.selectedCard = textToCard(rowCardText(list, row));
    if (hooks.editEmployeeDialog)
        hooks.editEmployeeDialog();
    sortUsers(m_db);
    employeeRefresh();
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
    m_db.selectedCard = textToCard(reportRowCardText(m_window.reportList, row));
    if (hooks.employeeReport)
        hooks.employeeReport();
}

void Dispatcher::dayDoubleClicked()
{
    ListControl &list = m_window.dayList;
    const int row = updateSelection(list);
    if (row < 0)
        return;
    m_db.pendingEntryIndex = rowEntryIndex(list, row);
    m_db.pendingExitIndex = rowExitIndex(list, row);
    if (hooks.editEventDialog && hooks.editEventDialog() == 1) {
        fillDayList(list, m_db, m_db.viewCardText, m_db.viewYear, m_db.viewMonth);
        fillYearCombo(m_window.yearCombo, m_db);
        selectComboText(m_window.yearCombo, QString::number(m_db.viewYear));
        fillMonthTree(m_window.monthTree, m_db);
    }
}

void Dispatcher::deviceEventClicked()
{
    updateSelection(m_window.deviceEventList);
}
