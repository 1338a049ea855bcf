#pragma once
// The dialogs the controllers open, as the program shows them: modal, owned
// by the main window.

#include "controllers/edit_dialogs.h"
#include "controllers/report_viewer.h"

class Prompter;
class QWidget;

class WindowDialogs final : public EditDialogs, public ReportViewer {
public:
    WindowDialogs(QWidget *window, Database &db, Prompter &prompter);

    int newEmployee() override;
    int editEmployee(const CardBytes &card) override;
    int editCompany() override;
    int addEvent(const DayListChoice &choice) override;
    int editEvent(const DayListChoice &choice) override;
    int deleteEvents(const DayListChoice &choice) override;
    int addLeave(const DayListChoice &choice) override;
    // The report dialog is not built yet: a report request shows nothing.
    void showReport(const ReportRequest &) override { }

private:
    QWidget *m_window;
    Database &m_db;
    Prompter &m_prompter;
};
