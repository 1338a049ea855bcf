/*
 * Runs the program's life cycle. start claims the session and the data folder, loads the data
 * files, and builds the window, dispatcher and controllers. It then connects the window's signals
 * to controller slots, fills the lists and arms the timers. timerTick routes each timer tick to
 * the window or to a controller. shutdown reverses start: it stops timers, GUI calls and worker
 * threads, saves the data, destroys the objects and only then releases the locks. m_running gates
 * both timerTick and shutdown, so ticks after shutdown and a second shutdown do nothing.
 */
#include "app/application.h"

#include "app/single_instance.h"
#include "controllers/employees_controller.h"
#include "controllers/events_controller.h"
#include "controllers/help_controller.h"
#include "controllers/recorder_controller.h"
#include "controllers/reports_controller.h"
#include "controllers/update_controller.h"
#include "platform/activity_log.h"
#include "platform/data_folder_lock.h"
#include "platform/gui_call.h"
#include "platform/instance_guard.h"
#include "platform/termination_signals.h"
#include "platform/timers.h"
#include "store/data_files.h"
#include "store/kept_files.h"
#include "ui/dispatcher.h"
#include "ui/list_fills.h"
#include "ui/main_window.h"
#include "ui/window_dialogs.h"
#include "update/update_leftovers.h"

#include <QDir>
#include <QTableWidget>

Application::Application(const QString &dataDir, const Services &services)
    : m_dataDir(QDir(dataDir).absolutePath())
    , m_services(services)
{ }

Application::~Application()
{
    // Does nothing if start failed or shutdown has already run, because m_running is then false.
    shutdown();
}

bool Application::start()
{
    if (!claimSingleInstance(m_services.guard, m_services.prompter))
        return false;
    // Before the log or any data file is touched: the folder may be another
    // program's, on this computer or elsewhere.
    m_folderLock = std::make_unique<DataFolderLock>(m_dataDir);
    if (!claimDataFolder(*m_folderLock, m_services.prompter)) {
        // On refusal, the folder lock is dropped and the single-instance guard claimed above is
        // released, so a failed start holds nothing.
        m_folderLock.reset();
        m_services.guard.release();
        return false;
    }
    // From here on, shutdown and timerTick no longer return early.
    m_running = true;
    openGuiCalls();
    // What is loaded now is saved by the shutdown, also after a signal of the start-up.
    deferTerminationSignals();

    // The log object exists before loading only so that malformed lines of
    // users.txt land in the previous run's log1.txt, which the rotation below
    // then keeps as log2.txt.
    m_log = std::make_unique<ActivityLog>(m_dataDir, m_services.clock);
    m_db = std::make_unique<Database>();
    // Loading receives the log pointer so that it can record problems found in the data files.
    loadDataFiles(*m_db, m_dataDir, m_log.get());

    m_window = std::make_unique<MainWindow>(*m_db, m_dataDir);
    // The dispatcher takes the window's viewState, so it must be created after the window.
    m_dispatcher = std::make_unique<Dispatcher>(
        Dispatcher::Services { *m_db, m_window->viewState, *m_window, m_services.prompter });
    // The controllers need the log, the Database and the window, and connectCommands needs the
    // controllers, hence this order.
    createControllers();
    connectCommands();
    m_window->show();
    // Each entry that loading placed in keptFiles is reported as a message in the window.
    for (const KeptFile &kept : m_db->keptFiles)
        m_window->appendMessage(keptFileMessage(kept));

    m_log->rotate();
    m_log->logCode(ActivityAppStarted);
    // These entries are logged after the rotation, so they go into the new run's log.
    logKeptFiles(*m_db, *m_log);

    fillMonthTree(m_window->monthTree, *m_db);
    fillMonthCombo(m_window->monthCombo);
    fillYearCombo(m_window->yearCombo, *m_db);
    m_window->reportList.widget->show();
    m_services.timers.arm(TooltipTimer, TooltipPeriodMs);
    m_services.timers.arm(HintTimer, HintPeriodMs);
    fillReportList(m_window->reportList, *m_db);
    // The first search for the recorder waits FirstDeviceSearchDelayMs after the window has been
    // shown and filled.
    m_services.timers.arm(DeviceSearchTimer, FirstDeviceSearchDelayMs);
    return true;
}

void Application::createControllers()
{
    Database &db = *m_db;
    MainWindow &view = *m_window;
    Prompter &prompter = m_services.prompter;
    // The dialogs are created first because three controllers take them. The recorder controller
    // is created before the update controller, which takes its recorderThreadCall().
    m_dialogs = std::make_unique<WindowDialogs>(m_window.get(), db, prompter);
    m_employees = std::make_unique<EmployeesController>(
        EmployeesController::Services { db, *m_dialogs, view, prompter, *m_log });
    m_events = std::make_unique<EventsController>(
        EventsController::Services { db, *m_dialogs, view, prompter, *m_log });
    m_recorder = std::make_unique<RecorderController>(RecorderController::Services {
        db, m_session, view, prompter, m_services.timers, *m_log, m_services.clock, m_services.hidPort,
        m_services.drives });
    m_update = std::make_unique<UpdateController>(UpdateController::Services { m_session, view, prompter,
        m_services.timers, *m_log, m_services.downloader, m_services.drives, m_services.launcher,
        m_services.hidPort, m_dataDir, m_services.updateServer, m_recorder->recorderThreadCall() });
    m_reports = std::make_unique<ReportsController>(ReportsController::Services { db, *m_dialogs, prompter });
    m_help = std::make_unique<HelpController>(m_services.launcher, m_dataDir);
}

// Every command of the window, to the slot that carries it out.
void Application::connectCommands()
{
    MainWindow *w = m_window.get();
    // Queued so that shutdown, which destroys the window, runs only after the window's signal
    // emission has returned.
    connect(w, &MainWindow::closeRequested, this, &Application::shutdown, Qt::QueuedConnection);
    connect(w, &MainWindow::helpRequested, m_help.get(), &HelpController::showHelp);

    EmployeesController *employees = m_employees.get();
    connect(w, &MainWindow::addEmployeeRequested, employees, &EmployeesController::addEmployee);
    connect(w, &MainWindow::editEmployeeRequested, employees, &EmployeesController::editEmployee);
    connect(w, &MainWindow::removeEmployeeRequested, employees, &EmployeesController::removeEmployee);
    connect(w, &MainWindow::editCompanyRequested, employees, &EmployeesController::editCompany);

    EventsController *events = m_events.get();
    connect(w, &MainWindow::addEventRequested, events, &EventsController::addEvent);
    connect(w, &MainWindow::addLeaveRequested, events, &EventsController::addLeave);
    connect(w, &MainWindow::editEventRequested, events, &EventsController::editEvent);
    connect(w, &MainWindow::deleteEventsRequested, events, &EventsController::deleteEvents);
    connect(w, &MainWindow::undoRequested, events, &EventsController::undo);

    ReportsController *reports = m_reports.get();
    connect(w, &MainWindow::selectedReportRequested, reports, &ReportsController::selectedEmployeesReport);
    connect(w, &MainWindow::dailyReportRequested, reports, &ReportsController::dailyReport);
    connect(w, &MainWindow::summaryReportRequested, reports, &ReportsController::summaryReport);
    connect(w, &MainWindow::employeeReportRequested, reports, &ReportsController::employeeReport);

    RecorderController *recorder = m_recorder.get();
    connect(w, &MainWindow::connectRequested, recorder, &RecorderController::connectRecorder);
    connect(w, &MainWindow::disconnectRequested, recorder, &RecorderController::disconnectRecorder);
    connect(w, &MainWindow::downloadRequested, recorder, &RecorderController::download);
    connect(w, &MainWindow::syncClockRequested, recorder, &RecorderController::syncClock);
    connect(w, &MainWindow::onlineUpdateRequested, m_update.get(), &UpdateController::checkForUpdates);
    // The installer replaces the program: it ends as when its window is closed.
    connect(m_update.get(), &UpdateController::installerStarted, this, &Application::shutdown, Qt::QueuedConnection);
    // A card held to the recorder's reader: its rows are highlighted, then the
    // question about its employee.
    connect(recorder, &RecorderController::cardRead, w, &MainWindow::selectCard);
    // Connected after selectCard: Qt calls the slots of one signal in the order they were
    // connected, so this slot runs second.
    connect(recorder, &RecorderController::cardRead, employees, &EmployeesController::cardDetected);
}

void Application::timerTick(int id)
{
    // Ticks can still arrive after shutdown has destroyed the window and the controllers;
    // m_running makes them return here.
    if (!m_running)
        return;
    switch (id) {
    case TooltipTimer:
        m_window->refreshTooltips();
        return;
    case HintTimer:
        m_window->showNextHint();
        return;
    case FirmwareReconnectTimer:
    case InstallerTimer:
        m_update->timerTick(id);
        return;
    // Every other id, such as the card poll, connect and device search timers, goes to the
    // recorder controller.
    default:
        m_recorder->timerTick(id);
        return;
    }
}

void Application::shutdown()
{
    if (!m_running)
        return;
    // Cleared first, so a second request, such as a close arriving after the installer started,
    // returns at once.
    m_running = false;

    deleteUpdateLeftovers(m_dataDir);
    // Card polling stops first, then the remaining timers, so that no tick reaches objects while
    // they are torn down.
    m_services.timers.kill(CardPollTimer);
    // Nothing else ticks into a window that is going away.
    for (int id :
        { FirmwareReconnectTimer, ConnectTimer, DeviceSearchTimer, TooltipTimer, HintTimer, InstallerTimer })
        m_services.timers.kill(id);
    // A download waiting for this thread gives up; what it merged is saved below.
    closeGuiCalls();
    // Both worker threads are stopped before the save and before their controllers are reset.
    m_recorder->stopRecorderThread();
    m_update->stopUpdateThread();
    saveAll(*m_db, m_services.prompter, *m_log);
    m_recorder->disconnectRecorder();
    // Each object is destroyed before the objects it was given references to. The controllers go
    // before the dialogs, window and Database; the dispatcher and dialogs before the window; and
    // the window before the Database.
    m_help.reset();
    m_reports.reset();
    m_update.reset();
    m_recorder.reset();
    m_events.reset();
    m_employees.reset();
    m_dispatcher.reset();
    m_dialogs.reset();
    m_window.reset();
    m_db.reset();
    // The log gets one final entry and is then closed. The folder lock and the instance guard are
    // released only after the data has been saved and every object is gone.
    m_log->logCode(ActivityAppEnding);
    m_log.reset();
    m_folderLock.reset();
    m_services.guard.release();
    // onQuit is called only if it has been set.
    if (onQuit)
        onQuit();
}
