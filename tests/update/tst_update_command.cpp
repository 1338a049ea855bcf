// zegarnik-cli update against a loopback HTTP server and a recorder in
// process: what the server serves is what reaches the recorder.

#include "cli/cli.h"
#include "device/hid_port.h"
#include "device/recorder_map.h"
#include "loopback_http_server.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "test_files.h"
#include "test_registry.h"
#include "update/installer_search.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

const QString InstanceName
    = QStringLiteral("zegarnik-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);


} // namespace

class TestUpdateCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dataDir;
    std::unique_ptr<QTemporaryDir> simulatorDir;
    std::unique_ptr<SimulatedRecorder> recorder;
    std::unique_ptr<SimulatedHidPort> port;
    std::unique_ptr<LoopbackHttpServer> server;

    CliRun run(const QStringList &arguments)
    {
        CliRun run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        run.status = runCli(QStringList { QStringLiteral("--dir"), dataDir->path(), QStringLiteral("update") } + arguments,
            out, err, false, InstanceName);
        out.flush();
        err.flush();
        return run;
    }
    void serveVersions(const QByteArray &contents)
    {
        server->serve("/zgr/pl/update/version.cnf", LoopbackResponse::ok(contents));
    }
    bool noLeftovers() const
    {
        for (const char *name : { "version.cnf", "app.img", "firmware.bin" })
            if (QFile::exists(dataDir->filePath(QLatin1String(name))))
                return false;
        return true;
    }

private slots:
    void init()
    {
        dataDir = std::make_unique<QTemporaryDir>();
        simulatorDir = std::make_unique<QTemporaryDir>();
        recorder = std::make_unique<SimulatedRecorder>();
        recorder->firmwareMinor = 5;
        recorder->recordReports = false;
        port = std::make_unique<SimulatedHidPort>(*recorder);
        setHidPortForTesting(port.get());
        server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(server->isListening());
        qputenv("ZEGARNIK_UPDATE_URL", server->url(QString()).toString().toUtf8());
        qputenv("ZEGARNIK_SIMULATOR", simulatorDir->path().toUtf8());
    }
    void cleanup()
    {
        setHidPortForTesting(nullptr);
        qunsetenv("ZEGARNIK_UPDATE_URL");
        qunsetenv("ZEGARNIK_SIMULATOR");
    }

    void checkDownloadsAndWritesNothing()
    {
        serveVersions("006$\n004$\n");
        const CliRun result = run({ QStringLiteral("--check") });
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.contains(QStringLiteral("Wersja firmware na serwerze: 1.6 Wersja na sprzęcie: 1.5\n"
                                                    "Wersja aplikacji na serwerze: 1.4 Wersja uruchomiona: 1.3\n")),
            qPrintable(result.out));
        QVERIFY(result.out.endsWith(QStringLiteral("Do zaktualizowania: obraz dysku z aplikacją (1.4)\n"
                                                   "Do zaktualizowania: oprogramowanie urządzenia (1.6)\n")));
        QCOMPARE(server->requestCount("/zgr/pl/update/app.bin"), 0);
        QCOMPARE(server->requestCount("/zgr/pl/update/firmware.bin"), 0);
        QCOMPARE(recorder->exchangeCount(), 1); // the version at the open
        QVERIFY(noLeftovers());
    }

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
        QCOMPARE(run({}).status, 3);
    }

    void versionFileNotServed()
    {
        const CliRun result = run({});
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains(QStringLiteral("Błąd pobierania danych o wersji...")));
        QVERIFY(noLeftovers());
    }

    void imageOfWrongSizeNeverReachesTheRecorder()
    {
        serveVersions("005$\n004$\n");
        server->serve("/zgr/pl/update/app.bin", LoopbackResponse::ok(QByteArray(ImageSize - 1, 'x')));
        const QByteArray imageBefore = recorder->image;
        const CliRun result = run({});
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains(QStringLiteral("Błąd pobierania pliku aplikacji...")));
        QCOMPARE(recorder->image, imageBefore);
        QVERIFY(!recorder->driveMode);
    }

    // The whole update: the image, the bootloader, the firmware on "timer 2",
    // the installer's drive on "timer 7": the update confirmed, nothing started.
    void wholeUpdate()
    {
        const QByteArray image = randomBytes(ImageSize, 21);
        const QByteArray firmware = randomBytes(10000, 22);
        serveVersions("006$\n004$\n");
        server->serve("/zgr/pl/update/app.bin", LoopbackResponse::ok(image));
        server->serve("/zgr/pl/update/firmware.bin", LoopbackResponse::ok(firmware));
        // The in-process recorder shows no drive of its own: this one stands for it.
        const QString drive = simulatorDir->filePath(QStringLiteral("drive"));
        QVERIFY(QDir().mkpath(drive));
        writeTestFile(drive + QStringLiteral("/setup.exe"), "installer");

        const CliRun result = run({});
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QCOMPARE(recorder->image, image);
        QCOMPARE(recorder->firmware.left(firmware.size()), firmware);
        QVERIFY(!recorder->inBootloader);
        QCOMPARE(recorder->firmwareMinor, uint8_t(6));
        QVERIFY(result.out.contains(QStringLiteral("Uaktualniono aplikację.\n")));
        QVERIFY(result.out.contains(QStringLiteral("Uaktualniono firmware urządzenia\n")));
        QVERIFY(result.out.endsWith(RecorderUpdatedText + u'\n'));
        QVERIFY(!result.out.contains(QStringLiteral("Instalator: ")));
        QVERIFY(noLeftovers());
    }
};

ZEGARNIK_TEST(TestUpdateCommand);
#include "tst_update_command.moc"
