#pragma once
// The lists and the selection between them: tree picks, focus changes, the
// selectors, tabs, sorting, ticking, and the commands that act on what is
// selected. Those commands check the selection and go out as the window's
// command signals, carrying the chosen card or day row.

#include <QObject>

class MainWindow;
class Prompter;
struct Database;
struct ListControl;
struct ViewState;

class Dispatcher final : public QObject {
    Q_OBJECT
public:
    struct Services {
        const Database &db;
        ViewState &view;
        MainWindow &window;
        Prompter &prompter;
    };
    explicit Dispatcher(const Services &services);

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

    // The buttons that act on the selection.
    void addEventClicked();
    void addLeaveClicked();
    void deleteEventClicked();
    void removeEmployeeClicked();
    void selectedReportClicked();
    void dailyReportClicked();
    void setAllChecked(bool checked);

private:
    void connectControls();
    void warnCommand(const QString &text);
    void warnNotification(const QString &text);
    bool employeeSelected();
    // employeeSelected, or "Nie wybrano pracownika!" and false.
    bool requireEmployee();
    // The chosen day row's events become the pending ones; false when no row is chosen.
    bool takeDayRow();
    void editEmployeeOfRow(ListControl &list);

    const Database &m_db;
    ViewState &m_view;
    MainWindow &m_window;
    Prompter &m_prompter;
};
