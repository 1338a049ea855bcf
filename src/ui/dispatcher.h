#pragma once
// Every command, list notification and timer tick of the main window enters
// here and goes to the code that does the work. The work of the editing
// dialogs, the reports and the recorder is reached through CommandHooks,
// which those parts fill in; an empty hook does nothing (a dialog then counts
// as cancelled).

#include <QObject>
#include <functional>

class ActivityLog;
class Launcher;
class MainWindow;
class Prompter;
class Timers;
struct RecorderSession;
struct Database;
struct ListControl;

struct CommandHooks {
    // Dialogs return what the dialog returned (1 when applied).
    std::function<int()> addEventDialog; // 900 "Dodanie zdarzenia"
    std::function<int()> addLeaveDialog; // 1030 "Dodawanie urlopu/wolnego"
    std::function<int()> deleteEventsDialog; // 1000 "Usuwanie zdarzeń"
    std::function<int()> editEventDialog; // 700 "Edycja zdarzenia"
    std::function<int()> newEmployeeDialog; // 660 for a new employee
    std::function<int()> editEmployeeDialog; // 600 for Database::selectedCard
    std::function<int()> editCompanyDialog; // 1010 "Edycja danych firmy"
    std::function<void()> removeEmployeeFlow; // for Database::selectedCard
    std::function<void()> selectedEmployeesReport;
    std::function<void()> dailyReport;
    std::function<void()> employeeReport; // for Database::selectedCard
    std::function<void()> startDownload;
    std::function<void()> checkForUpdates;
    std::function<void()> connectRecorder;
    std::function<void()> disconnectRecorder; // closes RecorderSession::connectedLink
    std::function<void()> setRecorderClock;
    // Timers 1 to 4 and 7; a tick without a hook stops its timer.
    std::function<void(int timerId)> recorderTimerTick;
};

class Dispatcher final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Database &db;
        RecorderSession &session;
        MainWindow &window;
        Prompter &prompter;
        Timers &timers;
        Launcher &launcher;
        ActivityLog &log;
        QString dataDir;
    };
    explicit Dispatcher(const Services &services);

    CommandHooks hooks;

    void command(int id);
    void timerTick(int id);
    // The WM_USER request with its parameter: 1 starts the download.
    void userRequest(int parameter);

    // Notifications, public so tests can raise them as the controls would.
    void monthPicked();
    void employeeFocused();
    void reportFocused();
    void cardFocused();
    void dayRowChanged();
    void selectorChanged();
    void employeeDoubleClicked();
    void cardDoubleClicked();
    void reportDoubleClicked();
    void dayDoubleClicked();
    void deviceEventClicked();

private:
    void connectControls();
    void warnCommand(const QString &text);
    void warnNotification(const QString &text);
    bool employeeSelected();
    void monthRefresh();
    void employeeRefresh();
    void editEmployeeOfRow(ListControl &list);
    void undo();
    void help();
    void setAllChecked(bool checked);
    void saveChanges();

    Database &m_db;
    RecorderSession &m_session;
    MainWindow &m_window;
    Prompter &m_prompter;
    Timers &m_timers;
    Launcher &m_launcher;
    ActivityLog &m_log;
    QString m_dataDir;
    bool m_helpUnavailable = false;
};
