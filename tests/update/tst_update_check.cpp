#include "device/recorder_map.h"
#include "platform/timers.h"
#include "test_files.h"
#include "test_registry.h"
#include "update/firmware_reconnect.h"
#include "update/installer_search.h"
#include "update_fixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

// Registers FetchResult with Qt's meta-type system. QTest::addColumn<FetchResult> and QFETCH need
// this to store the enum in a data row.
Q_DECLARE_METATYPE(FetchResult)

namespace {

// These are the server paths the fake downloader is keyed on. downloader.requested() lists them in
// fetch order, so comparing against them also proves that nothing else was downloaded.
const QString VersionPath = QStringLiteral("/zgr/pl/update/version.cnf");
const QString ImagePath = QStringLiteral("/zgr/pl/update/app.bin");
const QString FirmwarePath = QStringLiteral("/zgr/pl/update/firmware.bin");
// The update questions are matched by exact text. When both updates are offered, the image
// question comes before the firmware question.
const QString ImageQuestion
    = QStringLiteral("Na serwerze wykryto nową wersję obrazu dysku z aplikacją. Czy chcesz dokonać aktualizacji?");
const QString FirmwareQuestion
    = QStringLiteral("Na serwerze wykryto nową wersję oprogramowania urządzenia. Czy chcesz dokonać aktualizacji?");
// imageAndFirmware checks that this warning is held back until the firmware has been written.
const QString InstallerWarning
    = QStringLiteral("Za chwilę powinnien uruchomić się instalator - nie odłączaj urządzenia.");


// Builds the form that loggedCodes() returns: "0x" plus two lowercase hex digits. For example,
// codes({128, 5}) gives "0x80" and "0x05". A value of 256 or more would print three digits.
QStringList codes(std::initializer_list<int> values)
{
    QStringList list;
    for (int value : values)
        list.append(QString::asprintf("0x%02x", value));
    return list;
}

// A recorder at 1.5 and a server that offers what the version file says.
struct ConnectedUpdate : UpdateFixture {
    // firmwareMinor is set before connect() so that the version read while connecting reports 5.
    // The version file is served after connecting but before any check().
    explicit ConnectedUpdate(const QByteArray &versions)
    {
        recorder.firmwareMinor = 5;
        connect();
        serveVersions(versions);
    }
};

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    // No connect() here. The check shows one warning, still fetches and parses the version file
    // (firmware 5 shown as 1.5, application 3 as 1.3) and downloads nothing else. It restores the
    // status text last and keeps version.cnf on disk.
    void withoutRecorderOnlyTheVersionsAreShown()
    {
        UpdateFixture f;
        f.serveVersions("005$\n003$\n");
        const UpdateCheckResult result = f.check();

        QCOMPARE(f.prompter.texts(),
            QStringList { QStringLiteral(
                "Urządzenie niepodłączone - wykonane zostanie jedynie sprawdzanie wersji na serwerze.") });
        QCOMPARE(f.prompter.prompts().first().caption, QStringLiteral("Ostrzeżenie"));
        QCOMPARE(f.messages(),
            (QStringList { QStringLiteral("Sprawdzanie wersji..."),
                QStringLiteral("Wersja firmware na serwerze: 1.5 Wersja na sprzęcie: nie wykryto"),
                QStringLiteral("Wersja aplikacji na serwerze: 1.3 Wersja uruchomiona: 1.3") }));
        QCOMPARE(f.downloader.requested(), QStringList { VersionPath });
        // This sequence opens with 128; every connected test in this file opens with 129.
        QCOMPARE(f.loggedCodes(), codes({ 128, 130, 132, 130, 136, 138, 139 }));
        QVERIFY(!result.connected);
        QCOMPARE(result.server->firmware, 5);
        QCOMPARE(f.view.calls().last(), QStringLiteral("restoreStatusText"));
        QVERIFY(QFile::exists(f.path(QStringLiteral("version.cnf"))));
    }

    // With equal versions and a recorder, no prompt appears, only the version file is fetched, and
    // the link stays open.
    void nothingNewAsksNothing()
    {
        ConnectedUpdate f("005$\n003$\n");
        const UpdateCheckResult result = f.check();
        QVERIFY(f.prompter.texts().isEmpty());
        QVERIFY(f.messages().contains(QStringLiteral("Wersja firmware na serwerze: 1.5 Wersja na sprzęcie: 1.5")));
        QCOMPARE(f.downloader.requested(), QStringList { VersionPath });
        QVERIFY(result.connected);
        QVERIFY(f.session.connectedLink);
    }

    // Each row pairs a FetchResult injected for version.cnf with the log code and the error text
    // it must produce.
    void versionFetchErrors_data()
    {
        QTest::addColumn<FetchResult>("outcome");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no space") << FetchResult::OutOfMemory << 0x85
                                  << QStringLiteral("Brak miejsca by zapisać dane o wersji...");
        QTest::newRow("download failure") << FetchResult::DownloadFailure << 0x86
                                          << QStringLiteral("Błąd pobierania danych o wersji...");
        QTest::newRow("network") << FetchResult::OtherError << 0x87 << QStringLiteral("Błąd sieciowy...");
    }
    void versionFetchErrors()
    {
        QFETCH(FetchResult, outcome);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Without a file of an earlier check the check ends after the message.
        {
            UpdateFixture f;
            f.downloader.fail(VersionPath, outcome);
            const UpdateCheckResult result = f.check();
            QCOMPARE(f.prompter.texts().last(), message);
            QCOMPARE(f.prompter.prompts().last().caption, QStringLiteral("Błąd"));
            QCOMPARE(f.prompter.prompts().last().icon, PromptIcon::Error);
            // The row's code is the fourth entry, and 137 ends the sequence in all three rows.
            QCOMPARE(f.loggedCodes(), codes({ 128, 130, 132, code, 137 }));
            // Neither parsed versions nor status messages exist, so the error prompt is the only
            // output.
            QVERIFY(!result.server);
            QVERIFY(f.messages().isEmpty());
        }
        // The file an earlier check left is read.
        {
            UpdateFixture f;
            writeTestFile(f.path(QStringLiteral("version.cnf")), "004$\n002$\n");
            f.downloader.fail(VersionPath, outcome);
            const UpdateCheckResult result = f.check();
            QCOMPARE(result.server->firmware, 4);
            QCOMPARE(f.messages().first(), QStringLiteral("Wersja firmware na serwerze: 1.4 Wersja na sprzęcie: nie wykryto"));
        }
    }

    // A version.cnf that is no version file (a page answered with success for
    // every path, a file cut short) is a failed download: nothing offered,
    // nothing else fetched, not even for a recorder in its bootloader, which
    // would take the firmware whatever line 1 says.
    void unreadableVersionFileIsAFailedDownload_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("bootloader");
        // The page contains a '$', so the page rows carry a dollar sign without being a version
        // file.
        const QByteArray page = "<html>\n<head><title>Witamy</title></head>\n<body>$</body>\n</html>\n";
        QTest::newRow("short file") << QByteArray("006$") << false;
        QTest::newRow("HTML page") << page << false;
        QTest::newRow("HTML page, recorder in its bootloader") << page << true;
        // Dotted numbers are refused, even though the status messages print versions in dotted
        // form.
        QTest::newRow("dotted versions") << QByteArray("1.6$\n1.4$\n") << false;
        QTest::newRow("line 2 without its dollar") << QByteArray("006$\n004\n") << true;
    }
    void unreadableVersionFileIsAFailedDownload()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, bootloader);
        UpdateFixture f;
        f.recorder.firmwareMinor = 5;
        f.recorder.inBootloader = bootloader;
        f.connect();
        f.serveVersions(contents);
        // Both binaries are served, so any request for them would show up in requested() instead
        // of failing.
        f.downloader.serve(ImagePath, randomBytes(ImageSize, 4));
        f.downloader.serve(FirmwarePath, randomBytes(1000, 5));
        // Counted after connect(), so only exchanges made by check() count. The count must stay
        // unchanged: the recorder is neither queried nor switched into or out of its bootloader.
        const int exchangesBefore = f.recorder.exchangeCount();
        // Any question would fail the test: none is scripted.
        const UpdateCheckResult result = f.check();

        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Błąd pobierania danych o wersji...") });
        QCOMPARE(f.prompter.prompts().last().icon, PromptIcon::Error);
        // 134 is the code that the download-failure row of versionFetchErrors logs, so an
        // unreadable file is logged like a failed download.
        QCOMPARE(f.loggedCodes(), codes({ 129, 130, 132, 134, 137 }));
        QCOMPARE(f.downloader.requested(), QStringList { VersionPath });
        QVERIFY(result.versionFetch == FetchResult::DownloadFailure);
        QVERIFY(!result.server);
        QVERIFY(f.messages().isEmpty());
        // The unreadable file is not kept as version.cnf, so no later check can read it as a
        // leftover.
        QVERIFY(!QFile::exists(f.path(QStringLiteral("version.cnf"))));
        QCOMPARE(f.recorder.exchangeCount(), exchangesBefore);
        QCOMPARE(f.recorder.inBootloader, bootloader);
        QVERIFY(f.session.connectedLink);
    }

    // The file an earlier check left is read after a failed download only
    // when it is a version file.
    void unreadableLeftoverEndsTheCheck()
    {
        UpdateFixture f;
        f.recorder.inBootloader = true;
        f.connect();
        writeTestFile(f.path(QStringLiteral("version.cnf")), "006$\n<p>\n");
        f.downloader.fail(VersionPath, FetchResult::OtherError);
        f.downloader.serve(FirmwarePath, randomBytes(1000, 5));
        const UpdateCheckResult result = f.check();
        // 135 is the code of the OtherError row in versionFetchErrors.
        QCOMPARE(f.loggedCodes(), codes({ 129, 130, 132, 135, 136, 138, 140 }));
        QCOMPARE(f.downloader.requested(), QStringList { VersionPath });
        QVERIFY(!result.server);
        QVERIFY(f.recorder.inBootloader);
    }

    // With the server at 6 and 4 against 1.5 and 1.3, both updates are newer. One No is scripted
    // per question, and nothing beyond version.cnf is requested.
    void declinedUpdatesDownloadNothing()
    {
        ConnectedUpdate f("006$\n004$\n");
        f.prompter.scriptAnswer(PromptAnswer::No);
        f.prompter.scriptAnswer(PromptAnswer::No);
        const UpdateCheckResult result = f.check();
        QCOMPARE(f.prompter.texts(), (QStringList { ImageQuestion, FirmwareQuestion }));
        QVERIFY(f.prompter.prompts().first().topMost);
        QCOMPARE(f.downloader.requested(), QStringList { VersionPath });
        QCOMPARE(f.loggedCodes(), codes({ 129, 130, 132, 130, 136, 138, 139, 141, 142, 150, 157 }));
        QVERIFY(!result.chosen.image && !result.chosen.firmware);
        QVERIFY(f.session.connectedLink);
    }

    // Only the image: written at once, then the recorder shows its drive and
    // the installer is looked for 5 s later.
    void imageOnly()
    {
        // Firmware 5 equals the recorder's, and application 4 is above the running 3, so only the
        // image question is asked and one Yes answers it.
        ConnectedUpdate f("005$\n004$\n");
        const QByteArray image = randomBytes(ImageSize, 7);
        f.downloader.serve(ImagePath, image);
        // The card poll timer is armed beforehand so that the check can be seen stopping it.
        f.timers.arm(CardPollTimer, CardPollPeriodMs);
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        const UpdateCheckResult result = f.check();

        QVERIFY(result.imageWritten);
        QCOMPARE(f.recorder.image, image);
        QVERIFY(f.recorder.driveMode);
        QVERIFY(!QFile::exists(f.path(QStringLiteral("app.img"))));
        QVERIFY(!f.timers.isArmed(CardPollTimer));
        // Only the installer timer runs afterwards, at its first delay. The reconnect timer stays
        // off because no firmware was chosen.
        QCOMPARE(f.timers.period(InstallerTimer), InstallerFirstDelayMs);
        QVERIFY(!f.timers.isArmed(FirmwareReconnectTimer));
        QVERIFY(!f.session.diskImagePending);
        QCOMPARE(f.prompter.texts(),
            (QStringList { ImageQuestion, QStringLiteral("Za chwilę rozpocznie się aktualizacja. Nie odłączaj urządzenia."),
                InstallerWarning }));
        QVERIFY(f.prompter.prompts().last().systemModal);
        QCOMPARE(f.downloader.requested(), (QStringList { VersionPath, ImagePath }));
        QCOMPARE(f.pauses.count(500), 1);
        const QStringList messages = f.messages();
        QVERIFY(messages.indexOf(QStringLiteral("Pobieranie pliku obrazu aplikacji..."))
            < messages.indexOf(QStringLiteral("Pobrano plik obrazu aplikacji...")));
        QVERIFY(messages.contains(QStringLiteral("Rozpoczęcie aktualizacji obrazu dysku...")));
        QVERIFY(messages.contains(QStringLiteral("Uaktualniono aplikację.")));
        // mid(7) skips the seven version-check codes, the same seven that open
        // declinedUpdatesDownloadNothing, and compares the rest from the first answer on.
        QCOMPARE(f.loggedCodes().mid(7),
            codes({ 141, 144, 146, 145, 96, 97, 101 }));
        // The controls come back after the write.
        QCOMPARE(f.view.callsStartingWith(QStringLiteral("setControlsEnabled")),
            (QStringList { QStringLiteral("setControlsEnabled 0"), QStringLiteral("setControlsEnabled 1") }));
    }

    // Both: the image first, then the bootloader; timer 2 writes the
    // firmware and, as the image is waiting for its installer, timer 7 follows.
    void imageAndFirmware()
    {
        ConnectedUpdate f("006$\n004$\n");
        const QByteArray image = randomBytes(ImageSize, 1);
        const QByteArray firmware = randomBytes(5000, 2);
        f.downloader.serve(ImagePath, image);
        f.downloader.serve(FirmwarePath, firmware);
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        const UpdateCheckResult result = f.check();

        QVERIFY(result.imageWritten);
        QVERIFY(result.bootloaderEntered);
        QCOMPARE(f.recorder.image, image);
        QVERIFY(f.recorder.inBootloader);
        QVERIFY(!f.recorder.driveMode);
        // Both flags are still set after check(). The reconnect step below clears
        // firmwareUpdatePending and, with the image still pending, arms the installer timer.
        QVERIFY(f.session.diskImagePending);
        QVERIFY(f.session.firmwareUpdatePending);
        // The link is closed while the recorder is in its bootloader. The reconnect timer waits at
        // FirmwareReconnectDelayMs, and the installer timer stays off.
        QVERIFY(!f.session.connectedLink);
        QCOMPARE(f.timers.period(FirmwareReconnectTimer), FirmwareReconnectDelayMs);
        QVERIFY(!f.timers.isArmed(InstallerTimer));
        QVERIFY(!f.prompter.texts().contains(InstallerWarning));
        QVERIFY(f.logText().contains("current firmware: 5, new firmware: 6"));
        QCOMPARE(f.downloader.requested(), (QStringList { VersionPath, ImagePath, FirmwarePath }));
        QVERIFY(f.messages().indexOf(QStringLiteral("Uaktualniono aplikację."))
            < f.messages().indexOf(QStringLiteral("Wejście w tryb bootloader...")));
        // firmware.bin stays on disk after check() and is gone once the installer search succeeds.
        QVERIFY(QFile::exists(f.path(QStringLiteral("firmware.bin"))));

        // Timer 2.
        f.view.clear();
        // view was cleared just before this call, so calls().last() below reflects only what the
        // reconnect step did.
        QCOMPARE(reconnectAndWriteFirmware(f.context, f.port), FirmwareReconnect::Written);
        QCOMPARE(f.recorder.firmware.left(firmware.size()), firmware);
        // The firmware area is checked up to 8192 bytes: the 5000 served bytes, then 8192 - 5000 =
        // 3192 bytes of 0xFF.
        QCOMPARE(f.recorder.firmware.mid(firmware.size(), 8192 - firmware.size()),
            QByteArray(8192 - firmware.size(), char(0xFF)));
        QVERIFY(!f.recorder.inBootloader);
        QCOMPARE(f.recorder.firmwareMinor, uint8_t(6));
        QVERIFY(!f.session.connectedLink);
        QVERIFY(!f.session.firmwareUpdatePending);
        QCOMPARE(f.view.calls().last(), QStringLiteral("setStatusText Rozłączony"));
        QVERIFY(f.messages().contains(QStringLiteral("Uaktualniono firmware urządzenia")));
        QCOMPARE(f.prompter.texts().last(), InstallerWarning);
        QCOMPARE(f.timers.period(InstallerTimer), InstallerFirstDelayMs);

        // Timer 7: no drive yet, then the drive with its Windows installer,
        // which is never opened here: the update is confirmed once.
        QCOMPARE(runInstaller(f.context, *f.drives, f.launcher), InstallerSearch::NotYet);
        // With no drive directory yet, the search reports NotYet and rearms at
        // InstallerRetryDelayMs.
        QCOMPARE(f.timers.period(InstallerTimer), InstallerRetryDelayMs);
        // A drive directory holding setup.exe lets the second search succeed. The installer is not
        // opened, and version.cnf, app.img and firmware.bin are all removed.
        QVERIFY(QDir().mkpath(f.path(QStringLiteral("drive"))));
        writeTestFile(f.path(QStringLiteral("drive/setup.exe")), "installer");
        QCOMPARE(runInstaller(f.context, *f.drives, f.launcher), InstallerSearch::RecorderUpdated);
        QVERIFY(f.launcher.opened.isEmpty());
        QVERIFY(!f.timers.isArmed(InstallerTimer));
        for (const char *leftover : { "version.cnf", "app.img", "firmware.bin" })
            QVERIFY2(!QFile::exists(f.path(QLatin1String(leftover))), leftover);
        // Each runInstaller call adds one search message; the success text appears once, and last.
        QCOMPARE(f.messages().count(QStringLiteral("Szukanie pliku instalatora...")), 2);
        QCOMPARE(f.messages().count(RecorderUpdatedText), 1);
        QCOMPARE(f.messages().last(), RecorderUpdatedText);
    }

    // The drive is back but its installer not yet written: looked for again.
    void driveWithoutItsInstallerIsLookedAtAgain()
    {
        // runInstaller is called on a fresh fixture without any check(). An empty drive directory
        // counts as not ready.
        UpdateFixture f;
        QVERIFY(QDir().mkpath(f.path(QStringLiteral("drive"))));
        QCOMPARE(runInstaller(f.context, *f.drives, f.launcher), InstallerSearch::NotYet);
        QVERIFY(f.launcher.opened.isEmpty());
        QCOMPARE(f.timers.period(InstallerTimer), InstallerRetryDelayMs);
        QVERIFY(!f.messages().contains(RecorderUpdatedText));
    }

    // A recorder found in its bootloader gets its firmware at once and never the image.
    void recorderInBootloader()
    {
        UpdateFixture f;
        f.recorder.inBootloader = true;
        f.connect();
        // Server firmware 2 is below the 5 of the connected tests, yet the firmware question comes
        // first because the recorder is in its bootloader. One Yes is scripted.
        f.serveVersions("002$\n009$\n");
        const QByteArray firmware = randomBytes(4096, 3);
        f.downloader.serve(FirmwarePath, firmware);
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        const UpdateCheckResult result = f.check();

        QCOMPARE(f.prompter.texts().first(), FirmwareQuestion);
        QVERIFY(result.firmwareWritten);
        // bootloaderEntered stays false because the recorder was already in its bootloader. It
        // leaves the bootloader after the write, and the link closes without arming a reconnect.
        QVERIFY(!result.bootloaderEntered);
        QCOMPARE(f.recorder.firmware.left(4096), firmware);
        QVERIFY(!f.recorder.inBootloader);
        QVERIFY(!f.session.connectedLink);
        QVERIFY(!f.timers.isArmed(FirmwareReconnectTimer));
        // The log names BOOTLOADER where a firmware number would stand.
        QVERIFY(f.logText().contains("current firmware: BOOTLOADER, new firmware: 2"));
        QVERIFY(f.messages().contains(QStringLiteral("Wersja firmware na serwerze: 1.2 Wersja na sprzęcie: 241.5")));
    }

    void fileFetchErrors_data()
    {
        QTest::addColumn<QByteArray>("versions");
        QTest::addColumn<QString>("serverPath");
        QTest::addColumn<FetchResult>("outcome");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Each version file makes exactly one update newer: "005$\n004$\n" only the image,
        // "006$\n003$\n" only the firmware. A single Yes therefore reaches the failing download.
        const QByteArray image = "005$\n004$\n";
        const QByteArray firmware = "006$\n003$\n";
        QTest::newRow("image, no space") << image << ImagePath << FetchResult::OutOfMemory << 147
                                         << QStringLiteral("Brak miejsca by zapisać plik aplikacji...");
        QTest::newRow("image, failure") << image << ImagePath << FetchResult::DownloadFailure << 148
                                        << QStringLiteral("Błąd pobierania pliku aplikacji...");
        QTest::newRow("image, network") << image << ImagePath << FetchResult::OtherError << 149
                                        << QStringLiteral("Błąd połączenia...");
        QTest::newRow("firmware, no space") << firmware << FirmwarePath << FetchResult::OutOfMemory << 154
                                            << QStringLiteral("Brak miejsca by zapisać plik oprogramowania...");
        QTest::newRow("firmware, failure") << firmware << FirmwarePath << FetchResult::DownloadFailure << 155
                                           << QStringLiteral("Błąd pobierania pliku oprogramowania...");
        QTest::newRow("firmware, network") << firmware << FirmwarePath << FetchResult::OtherError << 156
                                           << QStringLiteral("Błąd połączenia...");
    }
    void fileFetchErrors()
    {
        QFETCH(QByteArray, versions);
        QFETCH(QString, serverPath);
        QFETCH(FetchResult, outcome);
        QFETCH(int, code);
        QFETCH(QString, message);
        ConnectedUpdate f(versions);
        f.downloader.fail(serverPath, outcome);
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        // This snapshot proves that the image area is unchanged after the failed download.
        const QByteArray imageBefore = f.recorder.image;
        const UpdateCheckResult result = f.check();

        QCOMPARE(f.prompter.texts().last(), message);
        QCOMPARE(f.prompter.prompts().last().icon, PromptIcon::Error);
        // The int column is formatted like codes(), so 147 becomes "0x93".
        QCOMPARE(f.loggedCodes().last(), QString::asprintf("0x%02x", code));
        // The progress display is left at showProgress 0 after the failure.
        QCOMPARE(f.view.callsStartingWith(QStringLiteral("showProgress")).last(), QStringLiteral("showProgress 0"));
        // Nothing reaches the recorder and the connection stays.
        QVERIFY(!result.imageWritten && !result.bootloaderEntered);
        QCOMPARE(f.recorder.image, imageBefore);
        QVERIFY(!f.recorder.inBootloader);
        QVERIFY(f.session.connectedLink);
        QVERIFY(!f.timers.isArmed(FirmwareReconnectTimer) && !f.timers.isArmed(InstallerTimer));
    }

    // A server file of a size the recorder cannot take is refused when it
    // arrives, and the recorder is not touched.
    void filesOfWrongSizeAreRefused_data()
    {
        QTest::addColumn<QByteArray>("versions");
        QTest::addColumn<QString>("serverPath");
        QTest::addColumn<int>("size");
        // The firmware row uses 28673 bytes, and the image rows use ImageSize minus and plus one.
        // The version files are the same single-update ones as in fileFetchErrors.
        QTest::newRow("firmware of 28673 bytes") << QByteArray("006$\n003$\n") << FirmwarePath << 28673;
        QTest::newRow("image one byte short") << QByteArray("005$\n004$\n") << ImagePath << int(ImageSize) - 1;
        QTest::newRow("image one byte long") << QByteArray("005$\n004$\n") << ImagePath << int(ImageSize) + 1;
    }
    void filesOfWrongSizeAreRefused()
    {
        QFETCH(QByteArray, versions);
        QFETCH(QString, serverPath);
        QFETCH(int, size);
        ConnectedUpdate f(versions);
        f.downloader.serve(serverPath, QByteArray(size, 'x'));
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        // An unchanged exchangeCount shows that the size is refused before anything is sent to the
        // recorder.
        const int exchangesBefore = f.recorder.exchangeCount();
        const UpdateCheckResult result = f.check();
        // The file the row serves must come back as DownloadFailure; the other fetch result may be
        // anything.
        QVERIFY(result.imageFetch == FetchResult::DownloadFailure
            || result.firmwareFetch == FetchResult::DownloadFailure);
        QVERIFY(!f.recorder.inBootloader);
        QVERIFY(!f.recorder.driveMode);
        QCOMPARE(f.recorder.exchangeCount(), exchangesBefore);
    }

    void versionFileOver4KiBIsRefused()
    {
        // The lambda runs a whole check on a fixture with nothing served and keeps only the
        // request list. The 4096-byte cap is asserted on the first request, and its URL is the
        // fixture's base joined with VersionPath.
        const QList<FetchRequest> requests = [] {
            UpdateFixture f;
            f.check();
            return f.downloader.requests();
        }();
        QCOMPARE(requests.first().maxBytes, 4096);
        QCOMPARE(requests.first().url, QUrl(QStringLiteral("http://update.test/zgr/pl/update/version.cnf")));
    }

    // Timer 2 with no recorder answering: one more try 2 s later, then nothing.
    void reconnectGivesUpAfterTwoTries()
    {
        // firmwareUpdatePending is set by hand, and the port has no recorder. The step makes 20
        // opens, two tries of 10 with one 2000 ms pause between them, keeps the flag set and shows
        // no message.
        UpdateFixture f;
        f.session.firmwareUpdatePending = true;
        SimulatedHidPort nobody;
        f.timers.arm(FirmwareReconnectTimer, FirmwareReconnectDelayMs);
        QCOMPARE(reconnectAndWriteFirmware(f.context, nobody), FirmwareReconnect::NoAnswer);
        QCOMPARE(nobody.openAttempts.size(), 2 * 10);
        QCOMPARE(f.pauses, QList<int> { 2000 });
        QVERIFY(f.session.firmwareUpdatePending);
        QVERIFY(!f.session.connectedLink);
        QVERIFY(!f.timers.isArmed(FirmwareReconnectTimer));
        QVERIFY(f.messages().isEmpty());
    }

    void downloadProgressInTheStatusBar()
    {
        // A full-size image of 'i' bytes is served. The status bar must show the completed count,
        // and the progress must reach 100.
        ConnectedUpdate f("005$\n004$\n");
        f.downloader.serve(ImagePath, QByteArray(ImageSize, 'i'));
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        f.check();
        const QStringList statuses = f.view.callsStartingWith(QStringLiteral("showTemporaryStatus "));
        QVERIFY(statuses.contains(QStringLiteral("showTemporaryStatus Pobrano 1024 kB z 1024 kB, status = 6")));
        QVERIFY(f.view.calls().contains(QStringLiteral("setProgress 100")));
        // Every progress notification holds the download for 100 ms.
        QCOMPARE(f.pauses.count(100), 2 * 2);
    }
};

ZEGARNIK_TEST(TestUpdateCheck);
#include "tst_update_check.moc"
