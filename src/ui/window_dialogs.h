/*
 * Implements both dialog interfaces in one class, so the controllers open the edit and report
 * dialogs through one object holding the window, database and prompter.
 */
#pragma once
// The dialogs the controllers open, as the program shows them: modal, owned
// by the main window.

#include "controllers/edit_dialogs.h"
#include "controllers/report_viewer.h"

#include <memory>

class FileChooser;
class MainWindow;
class Prompter;
class QWidget;
struct ReportOptions;

class WindowDialogs final : public EditDialogs, public ReportViewer {
public:
    WindowDialogs(MainWindow *window, Database &db, Prompter &prompter);
    ~WindowDialogs() override;

    int newEmployee() override;
    int editEmployee(const CardBytes &card) override;
    int editCompany() override;
    int addEvent(const DayListChoice &choice) override;
    int editEvent(const DayListChoice &choice) override;
    int deleteEvents(const DayListChoice &choice) override;
    int addLeave(const DayListChoice &choice) override;
    void showReport(const ReportRequest &request) override;

private:
    // Not owned. The window, and the database and prompter behind the references, must outlive
    // this object.
    MainWindow *m_window;
    Database &m_db;
    Prompter &m_prompter;
    std::unique_ptr<FileChooser> m_files;
};
