// The recorder from the window: the search (drive switch, open, greeting),
// the card poll, connect and disconnect, the clock and the download, with
// every exchange on the recorder thread and the timers driven by hand.

#include "controller_fixture.h"
#include "controllers/employees_controller.h"
#include "controllers/recorder_controller.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/drive_finder.h"
#include "device/recorder_session.h"
#include "platform/gui_call.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "store/cards.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <chrono>
#include <thread>

namespace {

// Timestamp of the first generated recorder event. The download checks later count the merged
// events in the March 2024 slot.
const QDateTime Start(QDate(2024, 3, 11), QTime(7, 0));
// Expected prompt texts: the greeting box, then the clock question, then the download question, in
// the order shown after a connect.
const QString Greeting = QStringLiteral("Pomyślnie połączono z urządzeniem!");
const QString ClockQuestion = QStringLiteral("Czy chcesz zsynchronizować czas urządzenia z czasem lokalnym?");
const QString DownloadQuestion
    = QStringLiteral("Czy chcesz pobrać zdarzenia z pamięci urządzenia do bazy lokalnej?");

// Extends the controller fixture with a simulated recorder and HID port, a session and a temporary
// folder used as the drive. Members initialise in declaration order, so the controller is declared
// last and every reference it takes, including *drives, already exists.
struct RecorderFixture : ControllerFixture {
    SimulatedRecorder recorder;
    SimulatedHidPort port;
    RecorderSession session;
    QTemporaryDir driveDir;
    // Relies on driveDir being declared above it, because drivePath() reads driveDir during member
    // initialisation.
    std::unique_ptr<DriveFinder> drives = createFolderDriveFinder(drivePath());
    RecorderController controller { { db, session, view, prompter, timers, log, clock, port, *drives } };

    // plugged = false leaves the port empty, so a test can add devices later or in a chosen order.
    RecorderFixture(bool plugged = true)
    {
        log.rotate();
        if (plugged)
            port.add(recorder);
        // Each timer expiry is handed to the controller and then waits for the recorder thread.
        // timers.advance() therefore returns only after each tick's exchanges and their replies
        // are done.
        timers.onTick = [this](int id) {
            controller.timerTick(id);
            settle();
        };
    }
    QString drivePath() const { return driveDir.filePath(QStringLiteral("drive")); }
    QString readmePath() const { return drivePath() + QStringLiteral("/readme"); }

    // Waits until nothing is on its way to or from the recorder thread.
    void settle()
    {
        // Two rounds are run because a reply delivered by processEvents in the first round can
        // start another exchange. The second idle wait catches that exchange.
        for (int round = 0; round < 2; ++round) {
            // The ten-second cap turns a stuck exchange into a test failure instead of a hang.
            QVERIFY(QTest::qWaitFor([this] { return controller.isIdle(); }, 10000));
            QCoreApplication::processEvents();
        }
    }
    // The program's start: the first search half a second later, then the
    // open three seconds after it; the greeting answered No twice.
    void connectBySearch()
    {
        // One scripted No each for the clock and download questions that follow the greeting. The
        // greeting box itself takes no answer.
        prompter.scriptAnswer(PromptAnswer::No);
        prompter.scriptAnswer(PromptAnswer::No);
        timers.arm(DeviceSearchTimer, FirstDeviceSearchDelayMs);
        // One advance covers both delays, so the search tick and then the connect tick both run
        // before it returns.
        timers.advance(FirstDeviceSearchDelayMs + ConnectDelayMs);
        // Drops what the connect produced, so callers check only their own prompts and view calls.
        prompter.clear();
        view.clear();
    }
    QByteArray logText() const { return readTestFile(path(QStringLiteral("Log/log1.txt"))); }
};

// Matches a log line ending in the code as two lowercase hex digits and CRLF. For example, code 39
// is looked for as "- 0x27\r\n".
bool logged(const QByteArray &log, int code)
{
    return log.contains(QString::asprintf("- 0x%02x\r\n", code).toLatin1());
}

// Waits, without serving the event loop, until a worker waits for the GUI thread.
bool workerWaitsForTheGuiThread()
{
    // Sleeps in a loop instead of using QTest::qWaitFor, which would run the event loop and let
    // the worker's pending GUI call through.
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
    // No drive, no recorder: open anyway, "Rozłączony", search again three
    // seconds later; the recorder plugged in meanwhile is then found.
    void searchCyclesUntilTheRecorderAnswers()
    {
        // Starts with no device on the port, so the first open has nothing to find.
        RecorderFixture f(false);
        f.timers.arm(DeviceSearchTimer, FirstDeviceSearchDelayMs);
        f.timers.advance(FirstDeviceSearchDelayMs);
        // The search tick only shows the search status and hands over to the connect timer. The
        // search timer is not rearmed at this point.
        QCOMPARE(f.view.calls(), QStringList { QStringLiteral("setStatusText Szukanie urządzenia...") });
        QVERIFY(!f.timers.isArmed(DeviceSearchTimer));
        QCOMPARE(f.timers.period(ConnectTimer), ConnectDelayMs);

        f.view.clear();
        f.timers.advance(ConnectDelayMs);
        // The failed open reports disconnected, leaves no link, and rearms the search with the
        // regular delay rather than the first one.
        QCOMPARE(f.view.calls(), QStringList { QStringLiteral("setStatusText Rozłączony") });
        QVERIFY(!f.session.connectedLink);
        QVERIFY(!f.timers.isArmed(ConnectTimer));
        QCOMPARE(f.timers.period(DeviceSearchTimer), DeviceSearchDelayMs);
        QVERIFY(logged(f.logText(), 39));
        QVERIFY(f.prompter.prompts().isEmpty());

        // The recorder is plugged in between cycles, and the next search and open find it without
        // any command.
        f.port.add(f.recorder);
        f.prompter.scriptAnswer(PromptAnswer::No);
        f.prompter.scriptAnswer(PromptAnswer::No);
        f.view.clear();
        f.timers.advance(DeviceSearchDelayMs + ConnectDelayMs);
        QVERIFY(f.session.connectedLink);
        QCOMPARE(f.view.calls(),
            QStringList({ QStringLiteral("setStatusText Szukanie urządzenia..."),
                QStringLiteral("appendMessage Rejestrator czasu pracy RFID"),
                QStringLiteral("setStatusText Połączony - wersja oprogramowania urządzenia: 1.5") }));
        // On a successful open, the greeting comes first and the two Yes/No questions follow. All
        // three are top-most.
        QCOMPARE(f.prompter.texts(), QStringList({ Greeting, ClockQuestion, DownloadQuestion }));
        const QList<Prompt> prompts = f.prompter.prompts();
        QCOMPARE(prompts[0].caption, QStringLiteral("Połączenie"));
        QCOMPARE(prompts[0].icon, PromptIcon::Information);
        for (const Prompt &p : prompts)
            QVERIFY(p.topMost);
        QCOMPARE(prompts[1].caption, QStringLiteral("Pytanie"));
        QCOMPARE(prompts[1].buttons, PromptButtons::YesNo);
        // Once connected, only the card poll is armed. Both the search and connect timers are
        // stopped.
        QCOMPARE(f.timers.period(CardPollTimer), CardPollPeriodMs);
        QVERIFY(!f.timers.isArmed(DeviceSearchTimer));
        QVERIFY(!f.timers.isArmed(ConnectTimer));
    }

    void driveSwitchWritesEightBytesIntoTheReadme()
    {
        RecorderFixture f;
        QVERIFY(QDir().mkpath(f.drivePath()));
        // The readme exists, so the drive switch has a file to write into.
        writeTestFile(f.readmePath(), "Dysk rejestratora.\r\n");
        f.timers.arm(DeviceSearchTimer, FirstDeviceSearchDelayMs);
        f.timers.advance(FirstDeviceSearchDelayMs);
        // Only the first eight bytes are overwritten. The rest of the text and the file length
        // stay as written.
        QCOMPARE(readTestFile(f.readmePath()), QByteArray("sdlncrltestratora.\r\n"));
        QVERIFY(f.prompter.prompts().isEmpty());
        QVERIFY(f.timers.isArmed(ConnectTimer));
    }

    void driveWithoutReadmeIsReported_data()
    {
        QTest::addColumn<bool>("fromTimer");
        QTest::newRow("search") << true;
        QTest::newRow("connect command") << false;
    }
    // Both paths show the same system-modal error. Log code 38 is written only when the search
    // timer found the drive, and the readme is never created.
    void driveWithoutReadmeIsReported()
    {
        QFETCH(bool, fromTimer);
        RecorderFixture f;
        QVERIFY(QDir().mkpath(f.drivePath()));
        if (fromTimer) {
            f.timers.arm(DeviceSearchTimer, FirstDeviceSearchDelayMs);
            f.timers.advance(FirstDeviceSearchDelayMs);
        } else {
            f.controller.connectRecorder();
            f.settle();
        }
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Błąd wejścia w tryb HID") });
        QCOMPARE(f.prompter.prompts().first().caption, QStringLiteral("Błąd"));
        QCOMPARE(f.prompter.prompts().first().icon, PromptIcon::Warning);
        // This error box is system-modal, unlike the communication error on a failed poll.
        QVERIFY(f.prompter.prompts().first().systemModal);
        QCOMPARE(logged(f.logText(), 38), fromTimer);
        QVERIFY(!QFile::exists(f.readmePath()));
        // The open is tried all the same.
        QCOMPARE(f.timers.period(ConnectTimer), ConnectDelayMs);
    }

    // The other device is added ahead of the recorder, so the choice of the recorder cannot come
    // from the order of the port's devices.
    void productFourIsPreferred()
    {
        RecorderFixture f(false);
        SimulatedRecorder other;
        other.productId = 170;
        other.productString = QStringLiteral("Inny");
        f.port.add(other);
        f.port.add(f.recorder);
        f.connectBySearch();
        QVERIFY(f.session.connectedLink);
        QCOMPARE(f.session.connectedLink->productString, f.recorder.productString);
    }

    void bootloaderIsNeitherGreetedNorPolled()
    {
        RecorderFixture f;
        // A recorder in bootloader mode still opens and gets its own status text, but gets no
        // greeting and no card poll.
        f.recorder.inBootloader = true;
        f.timers.arm(DeviceSearchTimer, FirstDeviceSearchDelayMs);
        f.timers.advance(FirstDeviceSearchDelayMs + ConnectDelayMs);
        QVERIFY(f.session.connectedLink);
        QVERIFY(f.view.calls().contains(QStringLiteral("setStatusText Połączony - tryb bootloader")));
        QVERIFY(f.prompter.prompts().isEmpty());
        QVERIFY(!f.timers.isArmed(CardPollTimer));
    }

    void pendingFirmwareUpdateSkipsTheGreeting()
    {
        RecorderFixture f;
        f.session.firmwareUpdatePending = true;
        // Arms the connect timer directly, skipping the search step.
        f.timers.arm(ConnectTimer, ConnectDelayMs);
        f.timers.advance(ConnectDelayMs);
        QVERIFY(f.session.connectedLink);
        // The connect clears the pending flag and shows no prompts, but it still starts the card
        // poll.
        QVERIFY(!f.session.firmwareUpdatePending);
        QVERIFY(f.prompter.prompts().isEmpty());
        QVERIFY(f.timers.isArmed(CardPollTimer));
    }

    void greetingAnswers_data()
    {
        QTest::addColumn<bool>("setClock");
        QTest::addColumn<bool>("download");
        QTest::newRow("both") << true << true;
        QTest::newRow("clock only") << true << false;
        QTest::newRow("download only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void greetingAnswers()
    {
        QFETCH(bool, setClock);
        QFETCH(bool, download);
        RecorderFixture f;
        // Four card events wait in the recorder, so a Yes to the download adds four rows.
        f.recorder.fillWithCardEvents(4, Start);
        f.recorder.setClock(QDateTime(QDate(2024, 3, 12), QTime(8, 26, 53)));
        const QDateTime recorderClock = f.recorder.clock;
        // Local time 8:30:05 against the recorder's 8:26:53 puts the recorder 3 min 12 s behind.
        // That is the minus-sign drift line expected below.
        f.clock.set(QDateTime(QDate(2024, 3, 12), QTime(8, 30, 5)));
        f.prompter.scriptAnswer(setClock ? PromptAnswer::Yes : PromptAnswer::No);
        f.prompter.scriptAnswer(download ? PromptAnswer::Yes : PromptAnswer::No);
        f.timers.arm(ConnectTimer, ConnectDelayMs);
        f.timers.advance(ConnectDelayMs);
        f.settle();

        // Only a Yes moves the recorder's clock to local time. A No keeps the value read before
        // the connect.
        QCOMPARE(f.recorder.clock, setClock ? f.clock.now() : recorderClock);
        const QString driftLine
            = QStringLiteral("appendMessage Zegar urządzenia różnił się o \u22123 min 12 s (spóźniał się)");
        const QString newDateLine = QStringLiteral("appendMessage Nowa data: 2024-3-12 8:30:05");
        QCOMPARE(f.view.calls().contains(newDateLine), setClock);
        QCOMPARE(f.view.calls().contains(driftLine), setClock);
        if (setClock)
            QCOMPARE(f.view.calls().indexOf(driftLine) + 1, f.view.calls().indexOf(newDateLine));
        QCOMPARE(f.view.rows().size(), download ? 4 : 0);
        QCOMPARE(f.view.calls().contains(QStringLiteral("appendMessage Liczba pobranych zdarzeń: 4, w tym 4 nowe")),
            download);
        // The poll runs after the download as well.
        QVERIFY(f.timers.isArmed(CardPollTimer));
        // The poll is rearmed and the download flag is cleared whichever answers were given.
        QVERIFY(!f.controller.isDownloading());
    }

    void pollWithoutCardChangesNothing()
    {
        RecorderFixture f;
        f.connectBySearch();
        const int exchanges = f.recorder.exchangeCount();
        // Three poll periods with no card on the reader.
        f.timers.advance(3 * CardPollPeriodMs);
        // The poll does talk to the recorder, but an empty reader produces no prompt and no view
        // call, and the poll keeps its period.
        QVERIFY(f.recorder.exchangeCount() > exchanges);
        QVERIFY(f.prompter.prompts().isEmpty());
        QVERIFY(f.view.calls().isEmpty());
        QVERIFY(f.session.connectedLink);
        QCOMPARE(f.timers.period(CardPollTimer), CardPollPeriodMs);
    }

    // The question names the card's employee, or "------" twice; Yes opens
    // the employee dialog for the card; the poll runs again either way.
    void cardReadAsksAboutItsEmployee_data()
    {
        // known decides whether the card is registered, yes is the scripted answer, and question
        // is the exact text expected.
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        const QString known = QStringLiteral(
            "Wykryto kartę o numerze 0a1b2c3d4e, przypisaną dla: K-7 Nowak Anna.  Czy chcesz zmienić dane jej pracownika?");
        const QString unknown = QStringLiteral(
            "Wykryto kartę o numerze 0a1b2c3d4e, przypisaną dla: ------ ------.  Czy chcesz zmienić dane jej pracownika?");
        QTest::newRow("known, yes") << true << true << known;
        QTest::newRow("known, no") << true << false << known;
        QTest::newRow("unknown, yes") << false << true << unknown;
        QTest::newRow("unknown, no") << false << false << unknown;
    }
    void cardReadAsksAboutItsEmployee()
    {
        QFETCH(bool, known);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        RecorderFixture f;
        // Registers the card before the connect, so the poll's lookup finds its code and name.
        if (known)
            addOrUpdateUser(f.db, QStringLiteral("0a1b2c3d4e"), QStringLiteral("K-7"), QStringLiteral("Nowak Anna"));
        EmployeesController employees({ f.db, f.dialogs, f.view, f.prompter, f.log });
        // Wires cardRead to the employee controller as the window does. The second connection
        // records whether the poll timer was stopped when the signal fired.
        QObject::connect(&f.controller, &RecorderController::cardRead, &employees, &EmployeesController::cardDetected);
        bool pollStoppedDuringTheQuestion = false;
        QObject::connect(&f.controller, &RecorderController::cardRead,
            [&] { pollStoppedDuringTheQuestion = !f.timers.isArmed(CardPollTimer); });
        f.connectBySearch();

        // Puts the card on the reader, and the next poll tick reads it.
        f.recorder.card = textToCard(QStringLiteral("0a1b2c3d4e"));
        f.prompter.scriptAnswer(yes ? PromptAnswer::Yes : PromptAnswer::No);
        f.timers.advance(CardPollPeriodMs);

        QCOMPARE(f.prompter.texts(), QStringList { question });
        const Prompt prompt = f.prompter.prompts().first();
        QCOMPARE(prompt.caption, QStringLiteral("Wykryto kartę RFID"));
        QCOMPARE(prompt.buttons, PromptButtons::YesNo);
        QVERIFY(prompt.systemModal);
        // The card read is logged as code 40 whatever the answer.
        QVERIFY(logged(f.logText(), 40));
        QVERIFY(pollStoppedDuringTheQuestion);
        // Only Yes opens the employee editor, for the card just read, and refreshes the employee
        // list.
        QCOMPARE(f.dialogs.opened, yes ? QStringList { QStringLiteral("editEmployee") } : QStringList());
        if (yes) {
            QCOMPARE(cardToText(f.dialogs.lastCard), QStringLiteral("0a1b2c3d4e"));
            QVERIFY(f.view.calls().contains(QStringLiteral("refreshEmployees")));
        }
        // The poll is rearmed with its normal period after the question, whatever the answer.
        QCOMPARE(f.timers.period(CardPollTimer), CardPollPeriodMs);
        // The card was taken from the reader: the next poll finds none.
        f.prompter.clear();
        f.timers.advance(CardPollPeriodMs);
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    void failedPollDisconnectsForGood()
    {
        RecorderFixture f;
        f.connectBySearch();
        const auto link = f.session.connectedLink;
        // The fault is set to the exchanges already made, so the next exchange, the poll's, is the
        // one that fails.
        f.recorder.faults.disconnectAfter = f.recorder.exchangeCount();
        f.timers.advance(CardPollPeriodMs);
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Błąd komunikacji!") });
        QCOMPARE(f.prompter.prompts().first().icon, PromptIcon::Warning);
        QVERIFY(!f.prompter.prompts().first().systemModal);
        QVERIFY(!f.session.connectedLink);
        // The link is kept from before, because the session drops it. Its device is released by
        // the failure.
        QVERIFY(!link->device);
        QCOMPARE(f.view.calls(), QStringList { QStringLiteral("setStatusText Rozłączony") });
        // Nothing searches again by itself.
        f.timers.advance(60000);
        // The 60-second advance shows no new prompt and no timer left armed, so after this failure
        // only a user command can reconnect.
        QCOMPARE(f.prompter.prompts().size(), 1);
        for (int id : { CardPollTimer, ConnectTimer, DeviceSearchTimer })
            QVERIFY(!f.timers.isArmed(id));
    }

    void failedPollIsSilentBeforeAFirmwareUpdate()
    {
        RecorderFixture f;
        f.connectBySearch();
        // With a firmware update pending, a failing poll neither prompts nor drops the link.
        f.session.firmwareUpdatePending = true;
        f.recorder.faults.disconnectAfter = f.recorder.exchangeCount();
        f.timers.advance(CardPollPeriodMs);
        QVERIFY(f.prompter.prompts().isEmpty());
        QVERIFY(f.session.connectedLink);
    }

    void connectWhenConnectedSaysSo()
    {
        RecorderFixture f;
        f.connectBySearch();
        f.controller.connectRecorder();
        f.settle();
        // A second connect while connected only shows this system-modal box. The view is untouched
        // and no open is scheduled.
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Już połączono!") });
        QVERIFY(f.prompter.prompts().first().systemModal);
        QVERIFY(f.view.calls().isEmpty());
        QVERIFY(!f.timers.isArmed(ConnectTimer));
    }

    void disconnectStopsTheSearchAndCloses()
    {
        RecorderFixture f;
        f.connectBySearch();
        const auto link = f.session.connectedLink;
        // All three timers are armed first, so the checks show which ones disconnect stops.
        for (int id : { ConnectTimer, DeviceSearchTimer, HintTimer })
            f.timers.arm(id, 1000);
        f.controller.disconnectRecorder();
        f.settle();
        QVERIFY(!f.session.connectedLink);
        QVERIFY(!link->device);
        QCOMPARE(f.view.calls(), QStringList { QStringLiteral("setStatusText Rozłączony") });
        for (int id : { CardPollTimer, ConnectTimer, DeviceSearchTimer })
            QVERIFY(!f.timers.isArmed(id));
        // The hint timer is not stopped by disconnect.
        QVERIFY(f.timers.isArmed(HintTimer));
    }

    // The open was on its way when the user disconnected: it comes to nothing.
    void disconnectDuringAnOpenWins()
    {
        RecorderFixture f;
        // Calls the tick directly without settle, so the open is still in flight on the recorder
        // thread when the disconnect is asked for.
        f.controller.timerTick(ConnectTimer);
        f.controller.disconnectRecorder();
        f.settle();
        QVERIFY(!f.session.connectedLink);
        QVERIFY(f.prompter.prompts().isEmpty());
        // The late open neither greets nor starts the card poll.
        QVERIFY(!f.timers.isArmed(CardPollTimer));
    }

    void clockNeedsAConnection()
    {
        RecorderFixture f;
        // Without a link, syncClock shows one system-modal error box and exchanges nothing.
        f.controller.syncClock();
        QCOMPARE(f.prompter.prompts().size(), 1);
        const Prompt prompt = f.prompter.prompts().first();
        QCOMPARE(prompt.text, QStringLiteral("Nie połączony"));
        QCOMPARE(prompt.icon, PromptIcon::Error);
        QVERIFY(prompt.systemModal);
    }

    // The recorder's clock is read first; how far it was off is shown above
    // the new date, and nothing of it when the read fails.
    void clockIsSetToTheLocalTime_data()
    {
        // drift is the recorder's offset in seconds from local time. For example, 95 gives +1 min
        // 35 s, marked fast, and -7500 gives 2 h 5 min with the zero seconds left out, marked
        // slow. Zero gives "0 s" with no direction.
        QTest::addColumn<int>("drift");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QStringList>("lines");
        const QString newDate = QStringLiteral("appendMessage Nowa data: 2024-3-12 8:30:05");
        QTest::newRow("fast") << 95 << true
                              << QStringList { QStringLiteral(
                                                   "appendMessage Zegar urządzenia różnił się o +1 min 35 s "
                                                   "(spieszył się)"),
                                     newDate };
        QTest::newRow("slow") << -7500 << true
                              << QStringList { QStringLiteral("appendMessage Zegar urządzenia różnił się o "
                                                              "\u22122 h 5 min (spóźniał się)"),
                                     newDate };
        QTest::newRow("right") << 0 << true
                               << QStringList { QStringLiteral("appendMessage Zegar urządzenia różnił się o 0 s"),
                                      newDate };
        // When the clock cannot be read, the drift line is dropped but the new date is still
        // written.
        QTest::newRow("no clock read") << 95 << false << QStringList { newDate };
    }
    void clockIsSetToTheLocalTime()
    {
        QFETCH(int, drift);
        QFETCH(bool, readable);
        QFETCH(QStringList, lines);
        RecorderFixture f;
        f.connectBySearch();
        f.clock.set(QDateTime(QDate(2024, 3, 12), QTime(8, 30, 5)));
        // Sets the recorder's clock drift seconds away from local time.
        f.recorder.setClock(f.clock.now().addSecs(drift));
        f.recorder.clockReadable = readable;
        f.controller.syncClock();
        f.settle();
        QCOMPARE(f.view.calls(), lines);
        // The recorder ends at local time in every row, including the one where its clock could
        // not be read.
        QCOMPARE(f.recorder.clock, QDateTime(QDate(2024, 3, 12), QTime(8, 30, 5)));
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    void downloadNeedsAConnection()
    {
        RecorderFixture f;
        // The poll is armed beforehand to show that a refused download leaves it running.
        f.timers.arm(CardPollTimer, CardPollPeriodMs);
        f.controller.download();
        f.settle();
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Nie połączony") });
        QVERIFY(f.view.calls().isEmpty());
        QVERIFY(f.timers.isArmed(CardPollTimer));
    }

    void downloadRunsOnTheRecorderThreadAndSaves()
    {
        RecorderFixture f;
        f.recorder.fillWithCardEvents(5, Start);
        f.connectBySearch();
        f.controller.download();
        // download() returns at once with the download still running, so the work happens on the
        // recorder thread and ends only after settle.
        QVERIFY(f.controller.isDownloading());
        f.settle();
        QVERIFY(!f.controller.isDownloading());
        // All five events are merged into the March 2024 slot, and the window gets its
        // after-download refresh.
        QCOMPARE(f.db.monthSlot(2024, 3)->count(), 5u);
        QVERIFY(f.view.calls().contains(QStringLiteral("refreshAfterDownload")));
        QVERIFY(f.timers.isArmed(CardPollTimer));
        // The merged events are on disk at the end of the download.
        Database saved;
        decodeEventFile(saved, readTestFile(f.path(QStringLiteral("events.dat"))));
        QCOMPARE(saved.monthSlot(2024, 3)->count(), 5u);
    }

    // Pulled out in the middle: what arrived is kept and saved.
    void unplugDuringADownloadKeepsWhatArrived()
    {
        // 300 events, with the unplug ten exchanges into the download.
        RecorderFixture f;
        f.recorder.fillWithCardEvents(300, Start);
        f.connectBySearch();
        f.recorder.faults.disconnectAfter = f.recorder.exchangeCount() + 10;
        f.controller.download();
        f.settle();
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Błąd odczytu!") });
        QVERIFY(!f.session.connectedLink);
        QVERIFY(!f.timers.isArmed(CardPollTimer));
        // Controls are disabled once at the start and enabled once at the end, even though the
        // download failed.
        QCOMPARE(f.view.callsStartingWith(QStringLiteral("setControlsEnabled")),
            QStringList({ QStringLiteral("setControlsEnabled 0"), QStringLiteral("setControlsEnabled 1") }));
        const uint32_t merged = f.db.monthSlot(2024, 3)->count();
        // The test expects 30 events to have arrived before the unplug. The file check below shows
        // that the saved count matches the in-memory count.
        QCOMPARE(merged, 30u);
        Database saved;
        decodeEventFile(saved, readTestFile(f.path(QStringLiteral("events.dat"))));
        QCOMPARE(saved.monthSlot(2024, 3)->count(), merged);
    }

    void downloadWaitingForTheGuiThreadEndsAtShutdown()
    {
        RecorderFixture f;
        // Enough events that the download is still in progress when the test stops the thread.
        f.recorder.fillWithCardEvents(500, Start);
        f.connectBySearch();
        f.controller.download();
        // The test holds the GUI thread, as a shutdown does: the worker's first
        // call waits for it.
        QVERIFY(workerWaitsForTheGuiThread());
        // GUI calls are closed before the thread is stopped, so the waiting worker's call can give
        // up instead of waiting on the GUI thread that this test holds. They are opened again
        // afterwards.
        closeGuiCalls();
        f.controller.stopRecorderThread();
        openGuiCalls();
        QVERIFY(!f.controller.isDownloading());
        // The worker gave up before its work ran: nothing merged, nothing saved,
        // and the work it left behind does nothing when the loop serves it.
        QCoreApplication::processEvents();
        // No year was added, the view saw no call, and no file was written.
        QVERIFY(f.db.years.empty());
        QVERIFY(f.view.calls().isEmpty());
        QVERIFY(!QFile::exists(f.path(QStringLiteral("events.dat"))));
    }
};

ZEGARNIK_TEST(TestRecorderController);
#include "tst_recorder_controller.moc"
