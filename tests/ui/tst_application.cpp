// Start-up and shutdown: the single-instance refusal, the timers, the log,
// the data files written into the start-up directory whatever happens to the
// current directory meanwhile.

#include "controllers/recorder_controller.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/recorder_session.h"
#include "platform/gui_call.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "test_files.h"
#include "test_registry.h"
#include "ui/main_window.h"
#include "ui_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <thread>

namespace { } // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsRefused()
    {
        UiFixture f;
        // Marking the single-instance guard as taken makes start() fail before anything is
        // created: one system-modal warning prompt, no window and no Log directory.
        f.guard.taken = true;
        QVERIFY(!f.start());
        QCOMPARE(f.prompter.prompts().size(), 1);
        const Prompt prompt = f.prompter.prompts().first();
        QCOMPARE(prompt.text, QStringLiteral("Aplikacja Zegarnik jest już uruchomiona!"));
        QCOMPARE(prompt.caption, QStringLiteral("Uwaga!"));
        QCOMPARE(prompt.icon, PromptIcon::Warning);
        QVERIFY(prompt.systemModal);
        QCOMPARE(f.app->window(), nullptr);
        QVERIFY(!QFile::exists(f.path(QStringLiteral("Log"))));
        // shutdown() after a refused start must do nothing; in particular it must not write
        // users.txt, as the next check proves.
        f.app->shutdown(); // nothing to shut down
        QVERIFY(!QFile::exists(f.path(QStringLiteral("users.txt"))));
    }

    void startWithNoFilesCreatesThemAtShutdown()
    {
        UiFixture f;
        QVERIFY(f.start());
        // A successful start takes the guard, and shutdown must release it again (checked at the
        // end).
        QVERIFY(f.guard.held);
        QCOMPARE(f.window().employeeList.rowCount, 0);
        f.app->shutdown();
        // With no data files at start, shutdown writes an empty users.txt and an empty events.dat,
        // and a company.txt of six lines that each hold only "$", so even an empty start leaves a
        // complete set of files.
        QCOMPARE(readTestFile(f.path(QStringLiteral("users.txt"))), QByteArray());
        QCOMPARE(readTestFile(f.path(QStringLiteral("company.txt"))),
            QByteArray("$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n"));
        QCOMPARE(readTestFile(f.path(QStringLiteral("events.dat"))), QByteArray());
        QVERIFY(f.prompter.prompts().isEmpty());
        QVERIFY(!f.guard.held);
        QCOMPARE(f.app->window(), nullptr);
    }

    void dataDirectoryIsFixedAtStartUp()
    {
        UiFixture f;
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(f.dir.path()));
        // The application gets the relative path "." while the current directory is the fixture's.
        // The current directory is then moved before shutdown, and the files must still land in
        // the fixture directory, not in the new one.
        f.app = std::make_unique<Application>(QStringLiteral("."),
            f.services());
        QVERIFY(f.app->start());
        QVERIFY(QDir::setCurrent(elsewhere.path())); // as a file dialog might
        f.app->shutdown();
        // Restored before the checks, because a failing QVERIFY returns from the slot and would
        // otherwise leave later tests running in the temporary directory.
        QDir::setCurrent(before);
        QVERIFY(QFile::exists(f.path(QStringLiteral("events.dat"))));
        QVERIFY(QFile::exists(f.path(QStringLiteral("Log/log1.txt"))));
        QVERIFY(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void logRotatesAndRecordsStartAndEnd()
    {
        UiFixture f;
        QDir(f.dir.path()).mkdir(QStringLiteral("Log"));
        // A log1.txt from an earlier run must be renamed to log2.txt at start. The first users.txt
        // line has a single semicolon and is rejected; the second is a well-formed user.
        writeTestFile(f.path(QStringLiteral("Log/log1.txt")), "previous run\r\n");
        writeTestFile(
            f.path(QStringLiteral("users.txt")), "0000000001;bad line$\r\n0000000002;Nowak Jan;K-1$\r\n");
        QVERIFY(f.start());
        f.app->shutdown();
        // The malformed line was logged before the rotation, so into the previous run's file.
        QCOMPARE(readTestFile(f.path(QStringLiteral("Log/log2.txt"))),
            QByteArray("previous run\r\n05.12.2026 9:05:07 - 0x50\r\n"));
        // users.txt lost a line in the reading: copied aside, in this run's log and in messageBox.
        QCOMPARE(readTestFile(f.path(QStringLiteral("Log/log1.txt"))),
            QByteArray("05.12.2026 9:05:07 - 0x00\r\n05.12.2026 9:05:07 - 0x53\r\n05.12.2026 9:05:07 - 0x01\r\n"));
        // The glob fixes only the users.txt prefix and the .bak suffix, so the middle part may be
        // anything, but there must be exactly one such copy.
        QCOMPARE(QDir(f.dir.path()).entryList({ QStringLiteral("users.txt.*.bak") }).size(), 1);
    }

    void keptFileIsNamedInTheMessageBox()
    {
        UiFixture f;
        // The single line is malformed, so the message area must report one rejected line and name
        // users.txt as the kept original. startsWith leaves the rest of the backup's name free.
        writeTestFile(f.path(QStringLiteral("users.txt")), "0000000001;bad line$\r\n");
        QVERIFY(f.start());
        QVERIFY(f.window().messageText().startsWith(
            QStringLiteral("Nie wszystko w pliku users.txt dało się odczytać (wiersze bez dwóch średników: 1). "
                           "Oryginał zachowano jako users.txt.")));
    }

    void startUpFillsTheWindowAndArmsTheTimers()
    {
        UiFixture f;
        Database db;
        // One user with March and January 2024 events is written through the normal file writers,
        // so start() reads them back exactly as it would real files.
        addOrUpdate(db);
        writeDataFiles(db, f.dir.path());
        QVERIFY(f.start());
        MainWindow &w = f.window();
        QCOMPARE(w.reportList.rowCount, 1);
        QCOMPARE(w.employeeList.rowCount, 1);
        QVERIFY(w.reportList.widget->isVisibleTo(&w));
        // March is chosen even though it is not the only month with data; it is the later of the
        // two.
        QCOMPARE(w.monthTree->currentItem()->text(0), QStringLiteral("Marzec"));
        QCOMPARE(f.window().viewState.treeYear, 2024u);
        QCOMPARE(f.window().viewState.treeMonth, 3u);
        // Twelve month entries but a single year entry, with both selectors left blank until a
        // month is viewed.
        QCOMPARE(w.monthCombo->count(), 12);
        QCOMPARE(w.yearCombo->count(), 1);
        // No month is viewed yet: the selectors show no entry.
        QCOMPARE(w.monthCombo->currentText(), QString());
        QCOMPARE(w.yearCombo->currentText(), QString());
        QCOMPARE(w.cardList.rowCount, 1);
        // Start arms the tooltip, hint and device-search timers with 1000, 3000 and 500 ms, and
        // leaves the card poll timer off.
        QCOMPARE(f.timers.period(TooltipTimer), 1000);
        QCOMPARE(f.timers.period(HintTimer), 3000);
        QCOMPARE(f.timers.period(DeviceSearchTimer), 500);
        QVERIFY(!f.timers.isArmed(CardPollTimer));
        // The search's tick stops its timer; the open follows three seconds later.
        f.timers.advance(500);
        QVERIFY(!f.timers.isArmed(DeviceSearchTimer));
        // The connect timer is armed only once the event loop runs, so this needs a real wait of
        // up to ten seconds rather than another advance().
        QVERIFY(QTest::qWaitFor([&] { return f.timers.isArmed(ConnectTimer); }, 10000));
    }

    void hintsCycleEveryThreeSeconds()
    {
        UiFixture f;
        QVERIFY(f.start());
        MainWindow &w = f.window();
        QStringList shown;
        for (int tick = 0; tick < 5; ++tick) {
            // Each step stops one millisecond short of the hint period, reads the tip, then
            // advances the last millisecond, so the change must happen on the tick itself. Tick 0
            // may keep the text, since the first hint can already be showing.
            f.timers.advance(HintPeriodMs - 1);
            const QString before = w.dayList.widget->toolTip();
            f.timers.advance(1);
            QVERIFY(w.dayList.widget->toolTip() != before || tick == 0);
            shown.append(w.dayList.widget->toolTip());
        }
        QCOMPARE(shown,
            (QStringList { QStringLiteral("Dwukrotne kliknięcie wywołuje edycję zdarzenia"),
                QStringLiteral("Kolor czerwony - zdarzenie tylko w bazie lokalnej"),
                QStringLiteral("Kolor zielony - zdarzenie tylko w bazie urządzenia"),
                QStringLiteral("Kolor czarny - zdarzenie w obu bazach"),
                QStringLiteral("Dwukrotne kliknięcie wywołuje edycję zdarzenia") }));
        // Five ticks over four hints show hints 0, 1, 2, 3, 0, which leaves the next index at 1.
        QCOMPARE(f.window().hintIndex, 1);
        QCOMPARE(w.dayListTip.text, shown.last());
    }

    void tooltipTimerRestoresTheKeptTexts()
    {
        UiFixture f;
        QVERIFY(f.start());
        MainWindow &w = f.window();
        // Both tooltips are cleared by hand, so the next tooltip tick must put back the texts the
        // window keeps for them.
        w.monthTree->setToolTip(QString());
        w.messageBox->setToolTip(QString());
        f.timers.advance(TooltipPeriodMs);
        QCOMPARE(w.monthTree->toolTip(), QStringLiteral("Wybór miesiąca do raportu"));
        QCOMPARE(w.messageBox->toolTip(), QStringLiteral("W tym obszarze wyświetlane są komunikaty"));
    }

    void shutdownDeletesUpdateLeftoversAndKillsTheTimers()
    {
        UiFixture f;
        // Shutdown must remove these three names whatever they contain; one byte each is enough to
        // make them exist.
        for (const char *name : { "version.cnf", "app.img", "firmware.bin" })
            writeTestFile(f.path(QLatin1String(name)), "x");
        QVERIFY(f.start());
        // Start leaves the card poll timer off, so it is armed here to prove that shutdown stops
        // it.
        f.timers.arm(CardPollTimer, CardPollPeriodMs);
        f.app->shutdown();
        for (const char *name : { "version.cnf", "app.img", "firmware.bin" })
            QVERIFY(!QFile::exists(f.path(QLatin1String(name))));
        QVERIFY(!f.timers.isArmed(CardPollTimer));
        QVERIFY(!f.timers.isArmed(TooltipTimer));
    }

    void closingTheWindowRunsTheShutdownOnce()
    {
        UiFixture f;
        QVERIFY(f.start());
        int quits = 0;
        // The counter must reach one when the window closes and stay at one after the Application
        // is destroyed, so the destructor does not run shutdown a second time.
        f.app->onQuit = [&quits] { ++quits; };
        f.window().close();
        QTRY_COMPARE(quits, 1);
        QCOMPARE(f.app->window(), nullptr);
        QVERIFY(QFile::exists(f.path(QStringLiteral("events.dat"))));
        f.app.reset();
        QCOMPARE(quits, 1);
    }

    void failedSaveAtShutdownIsReported()
    {
        UiFixture f;
        QVERIFY(f.start());
        // A directory where the file should be makes its write fail.
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("users.txt")));
        // Shutdown carries on past the failed users.txt write: it gives exactly one prompt, still
        // writes company.txt, and logs code 0x52.
        f.app->shutdown();
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Błąd zapisu bazy użytkowników") });
        QVERIFY(QFile::exists(f.path(QStringLiteral("company.txt"))));
        QVERIFY(readTestFile(f.path(QStringLiteral("Log/log1.txt"))).contains("0x52"));
    }

    void shutdownEndsADownloadWaitingForTheWindow()
    {
        UiFixture f;
        QVERIFY(f.start());
        SimulatedRecorder recorder;
        recorder.recordReports = false;
        // A thousand card events with no reports give the download enough records that it is still
        // running when it needs the GUI thread.
        recorder.fillWithCardEvents(1000, QDateTime(QDate(2024, 3, 11), QTime(7, 0)));
        SimulatedHidPort port(recorder);
        // The simulated port is set as the session's connected link directly, which skips the
        // device search.
        f.app->session().connectedLink = openDeviceLink(port);
        int quits = 0;
        f.app->onQuit = [&quits] { ++quits; };

        f.window().downloadButton->click();
        // Hold the GUI thread until the download waits for it, as a window
        // closed in the middle of a download does.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Plain sleeps rather than processEvents, so the queued GUI call cannot run. After ten
        // seconds the loop gives up and the next check fails.
        while (waitingGuiCallCount() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QCOMPARE(waitingGuiCallCount(), 1);
        // Shutdown must release the waiting call (count back to zero), quit once, drop the window
        // and still save events.dat, all without prompting.
        f.app->shutdown();

        QCOMPARE(quits, 1);
        QCOMPARE(waitingGuiCallCount(), 0);
        QCOMPARE(f.app->window(), nullptr);
        QVERIFY(QFile::exists(f.path(QStringLiteral("events.dat"))));
        QVERIFY(f.prompter.prompts().isEmpty());
        QCoreApplication::processEvents(); // the abandoned work does nothing
    }

private:
    static void addOrUpdate(Database &db);
};

// One user, K-1, with card events on one card in March and January 2024, inserted in that order.
void TestApplication::addOrUpdate(Database &db)
{
    db.users.push_back({ QStringLiteral("K-1"), QStringLiteral("Nowak Jan"), QStringLiteral("0000000001") });
    insertEvent(db, cardEvent(CardEvent, 2024, 3, 1, 8, 0, 0, QStringLiteral("0000000001")));
    insertEvent(db, cardEvent(CardEvent, 2024, 1, 1, 8, 0, 0, QStringLiteral("0000000001")));
}

ZEGARNIK_TEST(TestApplication);
#include "tst_application.moc"
