/*
 * Opens each edit dialog and the report dialog with the main window as owner, passing the shared
 * database and prompter along. Each edit method forwards to its run function and returns that
 * function's int unchanged. showReport wraps the report list's ticks, the system print dialog and
 * the window's message area as callbacks for the report dialog.
 */
#include "ui/window_dialogs.h"

#include "ui/dialogs/add_event_dialog.h"
#include "ui/dialogs/company_dialog.h"
#include "ui/dialogs/delete_events_dialog.h"
#include "ui/dialogs/edit_event_dialog.h"
#include "ui/dialogs/employee_dialog.h"
#include "ui/dialogs/leave_dialog.h"
#include "ui/dialogs/report_dialog.h"
#include "ui/file_dialog_chooser.h"
#include "ui/list_control.h"
#include "ui/main_window.h"
#include "ui/report_printing.h"

// The file chooser is made once here and owned for this object's lifetime; the report dialog only
// gets it by reference.
WindowDialogs::WindowDialogs(MainWindow *window, Database &db, Prompter &prompter)
    : m_window(window)
    , m_db(db)
    , m_prompter(prompter)
    , m_files(createFileDialogChooser())
{ }

WindowDialogs::~WindowDialogs() = default;

int WindowDialogs::newEmployee()
{
    return runNewEmployeeDialog(m_window, m_db, m_prompter);
}

int WindowDialogs::editEmployee(const CardBytes &card)
{
    return runEditEmployeeDialog(m_window, m_db, card, m_prompter);
}

int WindowDialogs::editCompany()
{
    return runCompanyDialog(m_window, m_db, m_prompter);
}

int WindowDialogs::addEvent(const DayListChoice &choice)
{
    return runAddEventDialog(m_window, m_db, choice, m_prompter);
}

int WindowDialogs::editEvent(const DayListChoice &choice)
{
    return runEditEventDialog(m_window, m_db, choice, m_prompter);
}

int WindowDialogs::deleteEvents(const DayListChoice &choice)
{
    return runDeleteEventsDialog(m_window, m_db, choice, m_prompter);
}

int WindowDialogs::addLeave(const DayListChoice &choice)
{
    return runLeaveDialog(m_window, m_db, choice, m_prompter);
}

void WindowDialogs::showReport(const ReportRequest &request)
{
    // The ticks are read when a document is built, so each one takes them as they are then.
    const auto isTicked = [window = m_window](uint32_t row) { return isRowChecked(window->reportList, int(row)); };
    // Binds the system print dialog as the runner, so each print first asks the user for the
    // printer and the pages.
    const auto print = [](QWidget *parent, ReportBuilder &builder, const ReportOptions &options) {
        return printReport(runSystemPrintDialog, parent, builder, options);
    };
    const auto tellWindow = [window = m_window](const QString &text) { window->appendMessage(text); };
    runReportDialog(m_window, { m_db, m_prompter, *m_files, print, isTicked, tellWindow }, request);
}

