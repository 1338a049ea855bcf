// The recorder commands: connect, disconnect, clock and the download on its
// worker thread, also when the program shuts down in the middle of it.

#include "controller_fixture.h"
#include "controllers/recorder_controller.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/recorder_session.h"
#include "platform/gui_call.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "test_files.h"
#include "test_registry.h"

#include <QFile>
#include <QTest>
#include <chrono>
#include <thread>

namespace {

const QDateTime Start(QDate(2024, 3, 11), QTime(7, 0));

struct RecorderFixture : ControllerFixture {
    SimulatedRecorder recorder;
    SimulatedHidPort port { recorder };
    RecorderSession session;
    RecorderController controller { { db, session, view, prompter, timers, log, clock } };

    RecorderFixture() { log.rotate(); }
    void connect() { session.connectedLink = openDeviceLink(port); }
};

// Waits, without serving the event loop, until a worker waits for the GUI thread.
bool workerWaitsForTheGuiThread()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitingGuiCallCount() == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

class TestRecorderController : public QObject {
    Q_OBJECT
private slots:
    void connectWhenConnectedSaysSo()
    {
        RecorderFixture f;
        f.controller.connectRecorder();
        QVERIFY(f.prompter.prompts().isEmpty());
        f.connect();
        f.controller.connectRecorder();
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Już połączono!") });
        QVERIFY(f.prompter.prompts().first().systemModal);
    }

    void disconnectStopsTheSearchAndCloses()
    {
        RecorderFixture f;
        f.connect();
        const auto link = f.session.connectedLink;
        for (int id : { CardPollTimer, ConnectTimer, DeviceSearchTimer, HintTimer })
            f.timers.arm(id, 1000);
        f.controller.disconnectRecorder();
        QVERIFY(!f.session.connectedLink);
        QVERIFY(!link->device);
        QCOMPARE(f.view.calls(), QStringList { QStringLiteral("setStatusText Rozłączony") });
        for (int id : { CardPollTimer, ConnectTimer, DeviceSearchTimer })
            QVERIFY(!f.timers.isArmed(id));
        QVERIFY(f.timers.isArmed(HintTimer));
    }

    void clockNeedsAConnection()
    {
        RecorderFixture f;
        f.controller.syncClock();
        QCOMPARE(f.prompter.prompts().size(), 1);
        const Prompt prompt = f.prompter.prompts().first();
        QCOMPARE(prompt.text, QStringLiteral("Nie połączony"));
        QCOMPARE(prompt.icon, PromptIcon::Error);
        QVERIFY(prompt.systemModal);
    }

    void clockIsSetToTheLocalTime()
    {
        RecorderFixture f;
        f.clock.set(QDateTime(QDate(2024, 3, 12), QTime(8, 30, 5)));
        f.connect();
        f.controller.syncClock();
        QCOMPARE(
            f.view.calls(), QStringList { QStringLiteral("appendMessage Nowa data: 2024-3-12 8:30:05") });
        QCOMPARE(f.recorder.clock, QDateTime(QDate(2024, 3, 12), QTime(8, 30, 5)));
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    void ticksStopTheirTimers()
    {
        RecorderFixture f;
        f.timers.onTick = [&](int id) { f.controller.timerTick(id); };
        f.timers.arm(DeviceSearchTimer, 500);
        f.timers.advance(500);
        QVERIFY(!f.timers.isArmed(DeviceSearchTimer));
    }

    void downloadRunsOnItsOwnThreadAndSaves()
    {
        RecorderFixture f;
        f.recorder.fillWithCardEvents(5, Start);
        f.connect();
        f.controller.download();
        QVERIFY(f.controller.isDownloading());
        QTRY_VERIFY(!f.controller.isDownloading());
        f.controller.waitForDownload();
        QCOMPARE(f.db.monthSlot(2024, 3)->count(), 5u);
        QVERIFY(f.view.calls().contains(QStringLiteral("refreshAfterDownload")));
        QVERIFY(f.timers.isArmed(CardPollTimer));
        // The merged events are on disk at the end of the download.
        Database saved;
        decodeEventFile(saved, readTestFile(f.path(QStringLiteral("events.dat"))));
        QCOMPARE(saved.monthSlot(2024, 3)->count(), 5u);
    }

    void downloadWaitingForTheGuiThreadEndsAtShutdown()
    {
        RecorderFixture f;
        f.recorder.fillWithCardEvents(500, Start);
        f.connect();
        f.controller.download();
        // The test holds the GUI thread, as a shutdown does: the worker's first
        // call waits for it.
        QVERIFY(workerWaitsForTheGuiThread());
        closeGuiCalls();
        f.controller.waitForDownload();
        openGuiCalls();
        QVERIFY(!f.controller.isDownloading());
        // The worker gave up before its work ran: nothing merged, nothing saved,
        // and the work it left behind does nothing when the loop serves it.
        QCoreApplication::processEvents();
        QVERIFY(f.db.years.empty());
        QVERIFY(f.view.calls().isEmpty());
        QVERIFY(!QFile::exists(f.path(QStringLiteral("events.dat"))));
    }
};

ZEGARNIK_TEST(TestRecorderController);
#include "tst_recorder_controller.moc"
