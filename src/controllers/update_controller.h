#pragma once
// The online update from the window: the check with its downloads and writes,
// the reconnect to the bootloader (timer 2) and the installer search (timer
// 7). Each runs on the update thread, one after another; their exchanges with
// the recorder go to the recorder thread, their touches of the window and the
// session to the GUI thread.

#include "platform/gui_call.h"
#include "platform/serial_worker.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <atomic>

class ActivityLog;
class Downloader;
class DriveFinder;
class HidPort;
class Launcher;
class MainView;
class Prompter;
class Timers;
struct RecorderSession;
struct UpdateContext;

class UpdateController final : public QObject {
    Q_OBJECT
public:
    struct Services {
        RecorderSession &session;
        MainView &view;
        Prompter &prompter;
        Timers &timers;
        ActivityLog &log;
        Downloader &downloader;
        DriveFinder &drives;
        Launcher &launcher;
        HidPort &port;
        QString dataDir;
        QUrl server;
        GuiCall onRecorderThread;
    };
    explicit UpdateController(const Services &services, QObject *parent = nullptr);
    ~UpdateController() override;

    // The shutdown ends the update thread after closeGuiCalls and the
    // recorder thread's end: a flow that waits for either gives up.
    void stopUpdateThread();
    bool isIdle() const { return m_worker.idle(); }

public slots:
    void checkForUpdates();
    // Timers 2 and 7.
    void timerTick(int id);

signals:
    // The recorder's installer runs: the program ends so that it can replace it.
    void installerStarted();

private:
    UpdateContext context();

    Services m_services;
    SerialWorker m_worker { this };
    bool m_checking = false;
    std::atomic_bool m_stopping = false;
};
