#pragma once
// The commands and timer ticks that talk to the recorder: connect,
// disconnect, download, clock. A download runs on a worker thread of its own
// and reaches the records and the window only through GUI calls.

#include <QObject>
#include <atomic>
#include <thread>

class ActivityLog;
class Clock;
class MainView;
class Prompter;
class Timers;
struct Database;
struct RecorderSession;

class RecorderController final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Database &db;
        RecorderSession &session;
        MainView &view;
        Prompter &prompter;
        Timers &timers;
        ActivityLog &log;
        const Clock &clock;
    };
    explicit RecorderController(const Services &services, QObject *parent = nullptr);
    ~RecorderController() override;

    // The shutdown waits for a running download to end. Call closeGuiCalls
    // first, so a download waiting for the GUI thread gives up instead of
    // waiting for ever.
    void waitForDownload();
    bool isDownloading() const { return m_downloading; }

public slots:
    void connectRecorder();
    void disconnectRecorder();
    void download();
    void syncClock();
    // Timers 1 to 4 and 7.
    void timerTick(int id);

private:
    void runDownload();

    Services m_services;
    std::thread m_downloadThread;
    std::atomic<bool> m_downloading = false;
};
