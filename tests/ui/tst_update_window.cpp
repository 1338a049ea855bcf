// The online update from the window's "Aktualizuj oprogramowanie": the check
// on its own thread, the writes on the recorder's, the reconnect to the
// bootloader on timer 2 and the installer on timer 7, after which the program ends.

#include "controllers/recorder_controller.h"
#include "controllers/update_controller.h"
#include "device/device_link.h"
#include "device/recorder_map.h"
#include "device/recorder_session.h"
#include "sim/simulated_recorder.h"
#include "test_files.h"
#include "test_registry.h"
#include "ui/main_window.h"
#include "ui_fixture.h"
#include "update/installer_search.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTest>

namespace {

struct UpdateWindowFixture : UiFixture {
    SimulatedRecorder recorder;

    UpdateWindowFixture() { hidPort.add(recorder); }

    // The update's and the recorder's threads have nothing left to do.
    bool settled()
    {
        for (int round = 0; round < 3; ++round) {
            if (!QTest::qWaitFor(
                    [&] { return !app->updater() || (app->updater()->isIdle() && app->recorder()->isIdle()); },
                    10000))
                return false;
            QCoreApplication::processEvents();
        }
        return true;
    }

    bool startConnected()
    {
        if (!start())
            return false;
        prompter.scriptAnswer(PromptAnswer::No);
        prompter.scriptAnswer(PromptAnswer::No);
        timers.advance(FirstDeviceSearchDelayMs);
        settled();
        timers.advance(ConnectDelayMs);
        settled();
        prompter.clear();
        return app->session().connectedLink != nullptr;
    }
};

} // namespace

class TestUpdateWindow : public QObject {
    Q_OBJECT
private slots:
    void withoutRecorderOnlyVersions()
    {
        UpdateWindowFixture f;
        QVERIFY(f.start());
        f.downloader.serve(QStringLiteral("/zgr/pl/update/version.cnf"), "005$\n003$\n");
        f.window().onlineUpdateButton->click();
        QVERIFY(f.settled());
        QCOMPARE(f.prompter.texts(),
            QStringList { QStringLiteral(
                "Urządzenie niepodłączone - wykonane zostanie jedynie sprawdzanie wersji na serwerze.") });
        QVERIFY(f.window().messageText().contains(
            QStringLiteral("Wersja firmware na serwerze: 1.5 Wersja na sprzęcie: nie wykryto\n"
                           "Wersja aplikacji na serwerze: 1.3 Wersja uruchomiona: 1.3\n")));
        QCOMPARE(f.window().statusText(), QStringLiteral("Rozłączony"));
    }

    // Both updates chosen: the image, the bootloader, the firmware 5 s later,
    // the installer 5 s after that, once the recorder shows its drive.
    void imageAndFirmwareThroughTheTimers()
    {
        UpdateWindowFixture f;
        QVERIFY(f.startConnected());
        MainWindow &w = f.window();
        const QByteArray image = randomBytes(ImageSize, 11);
        const QByteArray firmware = randomBytes(9000, 12);
        f.downloader.serve(QStringLiteral("/zgr/pl/update/version.cnf"), "006$\n004$\n");
        f.downloader.serve(QStringLiteral("/zgr/pl/update/app.bin"), image);
        f.downloader.serve(QStringLiteral("/zgr/pl/update/firmware.bin"), firmware);
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        f.prompter.scriptAnswer(PromptAnswer::Yes);

        w.onlineUpdateButton->click();
        QVERIFY(f.settled());
        QCOMPARE(f.recorder.image, image);
        QVERIFY(f.recorder.inBootloader);
        QVERIFY(!f.app->session().connectedLink);
        QVERIFY(f.app->session().firmwareUpdatePending);
        QVERIFY(f.app->session().diskImagePending);
        QVERIFY(f.timers.isArmed(FirmwareReconnectTimer));
        QVERIFY(!f.timers.isArmed(CardPollTimer));
        QVERIFY(w.onlineUpdateButton->isEnabled());
        QVERIFY(!w.progressBar->isVisible());
        QVERIFY(w.messageText().contains(QStringLiteral("Wejście w tryb bootloader...")));

        f.timers.advance(FirmwareReconnectDelayMs);
        QVERIFY(f.settled());
        QCOMPARE(f.recorder.firmware.left(firmware.size()), firmware);
        QVERIFY(!f.recorder.inBootloader);
        QCOMPARE(f.recorder.firmwareMinor, uint8_t(6));
        QVERIFY(!f.app->session().connectedLink);
        QVERIFY(!f.app->session().firmwareUpdatePending);
        QCOMPARE(w.statusText(), QStringLiteral("Rozłączony"));
        QVERIFY(w.messageText().contains(QStringLiteral("Uaktualniono firmware urządzenia")));
        QCOMPARE(f.prompter.texts().last(),
            QStringLiteral("Za chwilę powinnien uruchomić się instalator - nie odłączaj urządzenia."));
        QVERIFY(f.timers.isArmed(InstallerTimer));

        // No drive yet: looked for again every 3 s.
        f.timers.advance(InstallerFirstDelayMs);
        QVERIFY(f.settled());
        QCOMPARE(f.timers.period(InstallerTimer), InstallerRetryDelayMs);
        QVERIFY(f.launcher.opened.isEmpty());

        // The drive with its Windows installer: never opened; said once, and
        // the program stays open with the update's files gone.
        QVERIFY(QDir().mkpath(f.path(QStringLiteral("recorder-drive"))));
        writeTestFile(f.path(QStringLiteral("recorder-drive/setup.exe")), "installer");
        f.timers.advance(InstallerRetryDelayMs);
        QVERIFY(f.settled());
        QVERIFY(f.launcher.opened.isEmpty());
        QVERIFY(f.app->window());
        QCOMPARE(w.messageText().count(RecorderUpdatedText), 1);
        QVERIFY(!f.timers.isArmed(InstallerTimer));
        for (const char *leftover : { "version.cnf", "app.img", "firmware.bin" })
            QVERIFY2(!QFile::exists(f.path(QLatin1String(leftover))), leftover);
        f.timers.advance(10 * InstallerRetryDelayMs);
        QVERIFY(f.settled());
        QCOMPARE(w.messageText().count(QStringLiteral("Szukanie pliku instalatora...")), 2);
    }

    // Closing the program while the update waits for a question's answer of
    // the recorder thread ends it without a hang.
    void shutdownDuringTheUpdate()
    {
        UpdateWindowFixture f;
        QVERIFY(f.startConnected());
        f.downloader.serve(QStringLiteral("/zgr/pl/update/version.cnf"), "006$\n003$\n");
        f.downloader.serve(QStringLiteral("/zgr/pl/update/firmware.bin"), randomBytes(100, 3));
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        f.window().onlineUpdateButton->click();
        f.app->shutdown();
        QVERIFY(!f.app->window());
    }
};

ZEGARNIK_TEST(TestUpdateWindow);
#include "tst_update_window.moc"
