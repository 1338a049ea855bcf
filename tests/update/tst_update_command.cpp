// zegarnik-cli update against a loopback HTTP server and a recorder in
// process: what the server serves is what reaches the recorder.

#include "cli_update_fixture.h"
#include "device/recorder_map.h"
#include "loopback_http_server.h"
#include "test_files.h"
#include "test_registry.h"
#include "update/installer_search.h"

#include <QTest>

namespace {

// Finds the recorder only while it runs its firmware, as when its bootloader
// enumerates where nothing looks for it or it is pulled out on the way.
class FirmwareOnlyPort final : public HidPort {
public:
    // m_port is a SimulatedHidPort on the same recorder; this class decides only whether that port
    // may be reached.
    explicit FirmwareOnlyPort(SimulatedRecorder &recorder)
        : m_recorder(recorder)
        , m_port(recorder)
    { }
    // Returns nullptr while the recorder reports inBootloader, so a recorder switched into its
    // bootloader can no longer be opened. Otherwise the open is passed to the simulated port.
    std::unique_ptr<HidDevice> open(uint16_t vendorId, uint16_t productId) override
    {
        return m_recorder.inBootloader ? nullptr : m_port.open(vendorId, productId);
    }

private:
    SimulatedRecorder &m_recorder;
    SimulatedHidPort m_port;
};

} // namespace

// Each test gets a fresh loopback HTTP server and a CliUpdateFixture pointed at its base URL. The
// test then serves files, runs the command, and checks the exit status, stdout, stderr and the
// simulated recorder.
class TestUpdateCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<CliUpdateFixture> f;

    // With no arguments the command updates, as in wholeUpdate; with --check it only reports.
    CliRun run(const QStringList &arguments = {}) { return f->run(arguments); }
    // Only version.cnf is served here. Tests serve the binaries they need, and a path nobody
    // serves is a failed download.
    void serveVersions(const QByteArray &contents)
    {
        server->serve("/zgr/pl/update/version.cnf", LoopbackResponse::ok(contents));
    }

private slots:
    // A new server per test means request counts and served paths start empty. The QVERIFY stops
    // the test if the server could not listen.
    void init()
    {
        server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(server->isListening());
        f = std::make_unique<CliUpdateFixture>(server->url(QString()));
    }
    // The fixture is destroyed first, then the server, the reverse of the order init() created
    // them.
    void cleanup()
    {
        f.reset();
        server.reset();
    }

    // Versions 6 and 4 against recorder 1.5 and application 1.3 list both updates, image first.
    // Neither binary is requested, and the recorder is exchanged with only once.
    void checkDownloadsAndWritesNothing()
    {
        serveVersions("006$\n004$\n");
        const CliRun result = run({ QStringLiteral("--check") });
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.contains(
                     QStringLiteral("Wersja firmware na serwerze: 1.6 Wersja na sprzęcie: 1.5\n"
                                    "Wersja aplikacji na serwerze: 1.4 Wersja uruchomiona: 1.3\n")),
            qPrintable(result.out));
        QVERIFY(result.out.endsWith(QStringLiteral("Do zaktualizowania: obraz dysku z aplikacją (1.4)\n"
                                                   "Do zaktualizowania: oprogramowanie urządzenia (1.6)\n")));
        QCOMPARE(server->requestCount("/zgr/pl/update/app.bin"), 0);
        QCOMPARE(server->requestCount("/zgr/pl/update/firmware.bin"), 0);
        QCOMPARE(f->recorder.exchangeCount(), 1); // the version at the open
        QVERIFY(f->noLeftovers());
    }

    // Exit status is 0 for a check without a recorder but 3 for an update without one. The warning
    // goes to stderr, and the versions go to stdout.
    void checkWithoutRecorderShowsTheServer()
    {
        SimulatedHidPort nobody;
        setHidPortForTesting(&nobody);
        serveVersions("006$\n004$\n");
        const CliRun result = run({ QStringLiteral("--check") });
        QCOMPARE(result.status, 0);
        QVERIFY(result.out.contains(QStringLiteral("Wersja na sprzęcie: nie wykryto")));
        QVERIFY(result.err.contains(QStringLiteral("Urządzenie niepodłączone")));
        // Updating needs the recorder.
        QCOMPARE(run().status, 3);
    }

    // With nothing served at all, the exit status is 2 and no files are left behind.
    void versionFileNotServed()
    {
        const CliRun result = run();
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains(QStringLiteral("Błąd pobierania danych o wersji...")));
        QVERIFY(f->noLeftovers());
    }

    // An image one byte short is refused on download. The exit status is 2, and the recorder's
    // image and drive mode stay as they were.
    void imageOfWrongSizeNeverReachesTheRecorder()
    {
        serveVersions("005$\n004$\n");
        server->serve("/zgr/pl/update/app.bin", LoopbackResponse::ok(QByteArray(ImageSize - 1, 'x')));
        const QByteArray imageBefore = f->recorder.image;
        const CliRun result = run();
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains(QStringLiteral("Błąd pobierania pliku aplikacji...")));
        QCOMPARE(f->recorder.image, imageBefore);
        QVERIFY(!f->recorder.driveMode);
    }

    // The whole update: the image, the bootloader, the firmware on "timer 2",
    // the installer's drive on "timer 7": the update confirmed, nothing started.
    void wholeUpdate()
    {
        // The firmware is 10000 bytes. showInstallerDrive prepares the drive with its installer
        // before the run, so the installer search can succeed.
        const QByteArray image = randomBytes(ImageSize, 21);
        const QByteArray firmware = randomBytes(10000, 22);
        serveVersions("006$\n004$\n");
        server->serve("/zgr/pl/update/app.bin", LoopbackResponse::ok(image));
        server->serve("/zgr/pl/update/firmware.bin", LoopbackResponse::ok(firmware));
        QVERIFY(f->showInstallerDrive());

        const CliRun result = run();
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QCOMPARE(f->recorder.image, image);
        QCOMPARE(f->recorder.firmware.left(firmware.size()), firmware);
        QVERIFY(!f->recorder.inBootloader);
        QCOMPARE(f->recorder.firmwareMinor, uint8_t(6));
        QVERIFY(result.out.contains(QStringLiteral("Uaktualniono aplikację.\n")));
        QVERIFY(result.out.contains(QStringLiteral("Uaktualniono firmware urządzenia\n")));
        QVERIFY(result.out.endsWith(RecorderUpdatedText + u'\n'));
        QVERIFY(!result.out.contains(QStringLiteral("Instalator: ")));
        QVERIFY(f->noLeftovers());
    }

    // The image fails, the firmware arrives whole: as in the window, the
    // recorder goes into its bootloader, gets the firmware and leaves it; the
    // command says the update failed.
    void failedImageStillLeavesTheBootloader()
    {
        const QByteArray firmware = randomBytes(10000, 23);
        serveVersions("006$\n004$\n");
        // 40000 random bytes are answered cut short against ImageSize, so the image download fails
        // while the firmware arrives whole.
        server->serve(
            "/zgr/pl/update/app.bin", LoopbackResponse::cutShort(randomBytes(40000, 24), ImageSize));
        server->serve("/zgr/pl/update/firmware.bin", LoopbackResponse::ok(firmware));
        QVERIFY(f->showInstallerDrive());
        const QByteArray imageBefore = f->recorder.image;

        const CliRun result = run();
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains(QStringLiteral("Błąd pobierania pliku aplikacji...")));
        // The closing stderr line names both outcomes: the image was not updated, the firmware was
        // written, and the bootloader was left.
        QVERIFY2(result.err.endsWith(
                     QStringLiteral("zegarnik-cli: Aktualizacja nieudana: obraz dysku z aplikacją nie "
                                    "został uaktualniony. Oprogramowanie urządzenia zapisano, "
                                    "rejestrator wyszedł z trybu bootloader.\n")),
            qPrintable(result.err));
        QCOMPARE(f->recorder.image, imageBefore);
        QCOMPARE(f->recorder.firmware.left(firmware.size()), firmware);
        QCOMPARE(f->recorder.firmwareMinor, uint8_t(6));
        QVERIFY(!f->recorder.inBootloader);
        QVERIFY(f->noLeftovers());
    }

    // A recorder that no open finds once in its bootloader cannot be brought
    // back: the command says where it may have stayed.
    void recorderLostInItsBootloaderIsSaid()
    {
        // The version file "006$\n003$\n" chooses the firmware only. Once the update switches the
        // recorder into its bootloader, this port finds nothing, so the exit status is 3 and the
        // firmware stays as it was.
        FirmwareOnlyPort port(f->recorder);
        setHidPortForTesting(&port);
        const QByteArray firmwareBefore = f->recorder.firmware;
        serveVersions("006$\n003$\n");
        server->serve("/zgr/pl/update/firmware.bin", LoopbackResponse::ok(randomBytes(10000, 25)));

        const CliRun result = run();
        QCOMPARE(result.status, 3);
        QVERIFY2(result.err.contains(QStringLiteral("rejestrator może pozostawać w trybie bootloader")),
            qPrintable(result.err));
        QVERIFY(f->recorder.inBootloader);
        QCOMPARE(f->recorder.firmware, firmwareBefore);
        QVERIFY(f->noLeftovers());
    }
};

ZEGARNIK_TEST(TestUpdateCommand);
#include "tst_update_command.moc"
