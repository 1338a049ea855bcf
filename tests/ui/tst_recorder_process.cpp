// The program and zegarnik-recorder-sim as a process of its own, through the
// real adapters and timers: the recorder starts as a drive, the search writes
// the switch into its readme, the recorder turns into a HID device and the
// program connects to it.

#include "device/device_link.h"
#include "device/drive_finder.h"
#include "device/hid_port.h"
#include "device/recorder_session.h"
#include "platform/qt_timers.h"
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
};

ZEGARNIK_TEST(TestRecorderProcess);
#include "tst_recorder_process.moc"
