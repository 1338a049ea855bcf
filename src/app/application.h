#pragma once
// The program from start-up to shutdown: the single-instance guard, the
// data folder's lock, the Database loaded from the data directory, the main
// window, the activity log, the controllers and the window's commands
// connected to them, the timers, and the shutdown sequence that saves
// everything.

#include "device/recorder_session.h"
#include "store/records.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class ActivityLog;
class Clock;
class DataFolderLock;
class Dispatcher;
class Downloader;
class DriveFinder;
class EmployeesController;
class EventsController;
class HelpController;
class HidPort;
class InstanceGuard;
class Launcher;
class MainWindow;
class Prompter;
class RecorderController;
class ReportsController;
class Timers;
class UpdateController;
class WindowDialogs;

class Application final : public QObject {
    Q_OBJECT
public:
    struct Services {
        InstanceGuard &guard;
        Prompter &prompter;
        Timers &timers;
        Launcher &launcher;
        const Clock &clock;
        HidPort &hidPort;
        DriveFinder &drives;
        Downloader &downloader;
        // The update server's base address.
        QUrl updateServer;
    };
    // dataDir is fixed here, as an absolute path: nothing later depends on
    // the process's current directory.
    Application(const QString &dataDir, const Services &services);
    ~Application() override;

    // False when another program runs in this session or holds the data
    // folder (the warning has been shown).
    bool start();
    // The shutdown sequence; runs once, also when the window is closed.
    void shutdown();
    // Called at the end of the shutdown sequence (the program quits here).
    std::function<void()> onQuit;

    // The timers' ticks enter here.
    void timerTick(int id);

    const QString &dataDir() const { return m_dataDir; }
    Database *database() const { return m_db.get(); }
    MainWindow *window() const { return m_window.get(); }
    Dispatcher *dispatcher() const { return m_dispatcher.get(); }
    RecorderController *recorder() const { return m_recorder.get(); }
    UpdateController *updater() const { return m_update.get(); }
    ActivityLog *log() const { return m_log.get(); }
    RecorderSession &session() { return m_session; }

private:
    void createControllers();
    void connectCommands();

    QString m_dataDir;
    Services m_services;
    RecorderSession m_session;
    std::unique_ptr<DataFolderLock> m_folderLock;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<ActivityLog> m_log;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<WindowDialogs> m_dialogs;
    std::unique_ptr<Dispatcher> m_dispatcher;
    std::unique_ptr<EmployeesController> m_employees;
    std::unique_ptr<EventsController> m_events;
    std::unique_ptr<RecorderController> m_recorder;
    std::unique_ptr<ReportsController> m_reports;
    std::unique_ptr<UpdateController> m_update;
    std::unique_ptr<HelpController> m_help;
    bool m_running = false;
};
