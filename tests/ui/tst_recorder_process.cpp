// The program and zegarnik-recorder-sim as a process of its own, through the
// real adapters and timers: the recorder starts as a drive, the search writes
// the switch into its readme, the recorder turns into a HID device and the
// program connects to it.

#include "device/device_link.h"
#include "device/drive_finder.h"
#include "device/hid_port.h"
#include "device/recorder_session.h"
#include "platform/qt_timers.h"
#include "platform/timers.h"
#include "test_files.h"
#include "test_registry.h"
#include "ui/main_window.h"
#include "ui_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestRecorderProcess : public QObject {
    Q_OBJECT
private slots:
    void connectionComesUpThroughTheDriveSwitch()
    {
        QTemporaryDir recorderDir;
        const QString drive = recorderDir.filePath(QStringLiteral("drive"));
        QProcess simulator;
        simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simulator.start(QStringLiteral(ZEGARNIK_RECORDER_SIM),
            { recorderDir.path(), QStringLiteral("--events"), QStringLiteral("12") });
        QVERIFY(simulator.waitForStarted());
        const auto stopSimulator = qScopeGuard([&] {
            simulator.terminate();
            simulator.waitForFinished(10000);
        });
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(drive + QStringLiteral("/readme")); }, 10000));

        qputenv("ZEGARNIK_SIMULATOR", recorderDir.path().toLocal8Bit());
        const std::unique_ptr<HidPort> hidPort = createHidPort();
        const std::unique_ptr<DriveFinder> drives = createDriveFinder();
        qunsetenv("ZEGARNIK_SIMULATOR");

        UiFixture f;
        QtTimers timers;
        Application app(f.dir.path(), { f.guard, f.prompter, timers, f.launcher, f.clock, *hidPort, *drives,
            f.downloader, QUrl() });
        timers.onTick = [&app](int id) { app.timerTick(id); };
        f.prompter.scriptAnswer(PromptAnswer::No);
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        QVERIFY(app.start());

        QVERIFY(QTest::qWaitFor([&] { return app.session().connectedLink != nullptr; }, 20000));
        QCOMPARE(app.window()->statusText(), QStringLiteral("Połączony - wersja oprogramowania urządzenia: 1.5"));
        // The recorder left its drive behind when it turned into a HID device.
        QVERIFY(!QFileInfo::exists(drive));
        // The greeting's download brings the recorder's events.
        QVERIFY(QTest::qWaitFor(
            [&] { return app.window()->messageText().contains(QStringLiteral("Liczba pobranych zdarzeń: 12")); },
            20000));
        app.shutdown();
        QVERIFY(QFile::exists(f.path(QStringLiteral("events.dat"))));
    }

    // A desktop session ends the program with SIGTERM, also while the
    // greeting waits for an answer in its own event loop. The shutdown must
    // not run inside that loop, under the controller that opened the box.
    void aSignalDuringTheGreetingEndsTheProgramCleanly()
    {
        QTemporaryDir root;
        const QString recorderDir = root.filePath(QStringLiteral("recorder"));
        const QString dataDir = root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(recorderDir) && QDir().mkpath(dataDir) && QDir().mkpath(root.filePath(QStringLiteral("tmp"))));
        // Also the session folder: the user's own, as Qt requires of one.
        QVERIFY(QFile::setPermissions(root.filePath(QStringLiteral("tmp")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QProcess simulator;
        simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simulator.start(QStringLiteral(ZEGARNIK_RECORDER_SIM), { recorderDir, QStringLiteral("--events"), QStringLiteral("12") });
        QVERIFY(simulator.waitForStarted());
        const auto stopSimulator = qScopeGuard([&] {
            simulator.terminate();
            simulator.waitForFinished(10000);
        });
        const QString drive = recorderDir + QStringLiteral("/drive");
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(drive + QStringLiteral("/readme")); }, 10000));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZEGARNIK_SIMULATOR"), recorderDir);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("tmp")));
        // Freed memory filled: a use after free crashes every time, not now and then.
        env.insert(QStringLiteral("MALLOC_PERTURB_"), QStringLiteral("165"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dataDir);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(ZEGARNIK_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        const auto stopProgram = qScopeGuard([&] {
            program.kill();
            program.waitForFinished();
        });
        // The switch makes the drive go; the open follows 3 s later and the
        // greeting's box then waits for ever, as nobody answers it.
        QVERIFY(QTest::qWaitFor([&] { return !QFileInfo::exists(drive); }, 30000));
        QTest::qWait(ConnectDelayMs + 3000);
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFile::exists(dataDir + QStringLiteral("/events.dat")));
        QVERIFY(loggedCodes(dataDir + QStringLiteral("/Log/log1.txt")).contains(QStringLiteral("0x01")));
    }
};

ZEGARNIK_TEST(TestRecorderProcess);
#include "tst_recorder_process.moc"
