#pragma once
// The recorder from the window: the search (drive switch, open, greeting),
// the card poll, the connect and disconnect commands, the download and the
// clock. The timers tick on the GUI thread; every exchange with the recorder
// (and the drive search with its write) runs on one recorder thread, one at a
// time, and its result comes back to the GUI thread, where the session, the
// records, the window and the message boxes are touched.

#include "platform/gui_call.h"
#include "platform/serial_worker.h"
#include "store/records.h"

#include <QObject>
#include <cstdint>
#include <memory>

class ActivityLog;
class Clock;
class DeviceLink;
class DriveFinder;
class HidPort;
class MainView;
class Prompter;
class Timers;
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
        HidPort &port;
        DriveFinder &drives;
    };
    explicit RecorderController(const Services &services, QObject *parent = nullptr);
    ~RecorderController() override;

    // The shutdown ends the recorder thread: what has not started is dropped,
    // the running exchange (at most one bounded wait) or download ends. Call
    // closeGuiCalls first, so a download waiting for the GUI thread gives up
    // instead of waiting for ever.
    void stopRecorderThread();
    bool isDownloading() const { return m_downloading; }
    // Nothing waits for the recorder thread or comes back from it (tests).
    bool isIdle() const { return m_worker.idle(); }
    // Runs work on the recorder thread, after the exchanges before it, and
    // waits for it: the update's exchanges go this way.
    GuiCall recorderThreadCall();

public slots:
    void connectRecorder();
    void disconnectRecorder();
    void download();
    void syncClock();
    // Timers 1, 3 and 4.
    void timerTick(int id);

signals:
    // The reader of the connected recorder saw this card. The card poll is
    // stopped meanwhile and runs again when the receivers return.
    void cardRead(const CardBytes &card);

private:
    void switchDriveToHid(bool fromTimer);
    void openConnection();
    void connectionOpened(const std::shared_ptr<DeviceLink> &link);
    void greet(const std::shared_ptr<DeviceLink> &link);
    void pollCard();
    void cardPolled(const std::shared_ptr<DeviceLink> &link, bool failed, const CardBytes &card);
    void setClock(const std::shared_ptr<DeviceLink> &link);
    void runDownload();
    void closeLink();
    void closeDevice(const std::shared_ptr<DeviceLink> &link);

    Services m_services;
    SerialWorker m_worker { this };
    // Raised by the disconnect command: a search step still on its way
    // belongs to the search that was stopped and is dropped.
    int m_search = 0;
    bool m_opening = false;
    bool m_polling = false;
    bool m_downloading = false;
};
