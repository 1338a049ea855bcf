/*
 * Runs zegarnik-cli in-process against a simulated recorder behind a simulated HID port, with a
 * fresh data folder, recorder and port for every test, and checks each device command's exit
 * status, its output and the files it leaves. init wires the port in through setHidPortForTesting,
 * and cleanup unwires it and resets the atomic-write limit, so a test that swaps in another port
 * or limits writes does not leak into the next one. The statuses seen here are 0 for success, 1
 * for bad arguments, 2 when the program already runs or the save fails, and 3 when the recorder
 * cannot be reached or stops answering.
 */
#include "cli_run.h"
#include "device/hid_port.h"
#include "platform/atomic_file.h"
#include "platform/data_folder_lock.h"
#include "platform/instance_guard.h"
#include "scoped_runtime_dir.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "sim/simulator_program.h"
#include "test_files.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// The time the simulated events start from; the second recorder below starts 40 days later so that
// its events fall on other days.
const QDateTime Start(QDate(2024, 3, 11), QTime(7, 0));

} // namespace

class TestDeviceCommands : public QObject {
    Q_OBJECT

    ScopedRuntimeDir session;
    std::unique_ptr<QTemporaryDir> dataDir;
    std::unique_ptr<SimulatedRecorder> recorder;
    std::unique_ptr<SimulatedHidPort> port;

    QString dataPath(const QString &name) const { return dataDir->filePath(name); }
    // With terminal set, the captured run behaves as if its output were a terminal, and that is
    // what turns the progress bar on.
    CliRun run(const QString &command, bool terminal = false)
    {
        return runCliCaptured({ QStringLiteral("--dir"), dataDir->path(), command }, terminal);
    }
    CliRun run(const QString &command, const QString &argument)
    {
        return runCliCaptured({ QStringLiteral("--dir"), dataDir->path(), command, argument });
    }

private slots:
    void init()
    {
        dataDir = std::make_unique<QTemporaryDir>();
        recorder = std::make_unique<SimulatedRecorder>();
        port = std::make_unique<SimulatedHidPort>(*recorder);
        setHidPortForTesting(port.get());
    }
    // Resets the write limit after failedSaveIsADataError has set it to 0.
    void cleanup()
    {
        setHidPortForTesting(nullptr);
        setAtomicWriteLimitForTesting(-1);
    }

    void downloadMergesSavesAndLogs()
    {
        recorder->addDemoEvents(12, Start);
        // A log left by an earlier run shows that the download appends to log1.txt instead of
        // starting a new file.
        QDir(dataDir->path()).mkdir(QStringLiteral("Log"));
        QFile earlier(dataPath(QStringLiteral("Log/log1.txt")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("01.01.2024 8:00:00 - 0x00\r\n");
        earlier.close();

        const CliRun first = run(QStringLiteral("download"));
        QCOMPARE(first.status, 0);
        QCOMPARE(first.out,
            QStringLiteral("Rozpoczęcie pobierania zdarzeń. Proszę czekać...\n"
                           "Liczba pobranych zdarzeń: 12, w tym 12 nowe\n"));
        QCOMPARE(first.err, QString());
        // 12 events of 16 bytes each come to 192 bytes.
        QCOMPARE(readTestFile(dataPath(QStringLiteral("events.dat"))).size(), 12 * 16);

        // The same 12 events downloaded again merge into nothing new, so the file keeps its 192
        // bytes.
        const CliRun second = run(QStringLiteral("download"));
        QCOMPARE(second.status, 0);
        QVERIFY(second.out.endsWith(QStringLiteral("Liczba pobranych zdarzeń: 12, w tym 0 nowe\n")));
        QCOMPARE(readTestFile(dataPath(QStringLiteral("events.dat"))).size(), 12 * 16);

        // Appended to this run's log, never rotated.
        const QByteArray log = readTestFile(dataPath(QStringLiteral("Log/log1.txt")));
        QVERIFY(log.startsWith("01.01.2024 8:00:00 - 0x00\r\n"));
        // One line of each of these two codes per download, and there are two downloads.
        QCOMPARE(log.count(" - 0x23\r\n"), 2);
        QCOMPARE(log.count(" - 0x24\r\n"), 2);
        QVERIFY(!QFile::exists(dataPath(QStringLiteral("Log/log2.txt"))));
        // The folder's lock was the command's for its length only.
        QVERIFY(!QFile::exists(dataPath(QStringLiteral("zegarnik.lock"))));
        QVERIFY(!QFile::exists(dataPath(QStringLiteral("zegarnik.lock.info"))));
    }

    void downloadKeepsTheEventsAlreadyThere()
    {
        recorder->fillWithCardEvents(3, Start);
        QVERIFY(run(QStringLiteral("download")).status == 0);
        // A different recorder with two later events: the file grows to 3 + 2 = 5 records, so the
        // first download's events are kept, not replaced.
        SimulatedRecorder other;
        other.fillWithCardEvents(2, Start.addDays(40));
        SimulatedHidPort otherPort(other);
        setHidPortForTesting(&otherPort);
        const CliRun again = run(QStringLiteral("download"));
        QCOMPARE(again.status, 0);
        QCOMPARE(readTestFile(dataPath(QStringLiteral("events.dat"))).size(), 5 * 16);
    }

    void noRecorder()
    {
        // A port with no recorder behind it.
        SimulatedHidPort empty;
        setHidPortForTesting(&empty);
        for (const QString &command :
            { QStringLiteral("download"), QStringLiteral("set-clock"), QStringLiteral("info") }) {
            const CliRun result = run(command);
            // Every device command fails the same way, with status 3 and nothing on stdout.
            QCOMPARE(result.status, 3);
            QCOMPARE(result.err, QStringLiteral("zegarnik-cli: Nie połączony\n"));
            QCOMPARE(result.out, QString());
        }
        QVERIFY(!QFile::exists(dataPath(QStringLiteral("events.dat"))));
    }

    void refusedWhileTheProgramRuns()
    {
        recorder->fillWithCardEvents(3, Start);
        // Stands for the window running in this session; this guard is the instance lock, not the
        // data folder's lock.
        const auto program = createLockFileGuard(testInstanceName());
        QVERIFY(program->tryAcquire());
        for (const QString &command :
            { QStringLiteral("download"), QStringLiteral("set-clock"), QStringLiteral("info") }) {
            const CliRun result = run(command);
            QCOMPARE(result.status, 2);
            QCOMPARE(result.err, QStringLiteral("zegarnik-cli: Aplikacja Zegarnik jest już uruchomiona!\n"));
        }
        // The refusal comes before the recorder is opened and before anything, even the folder
        // lock, is written into the data folder.
        QCOMPARE(recorder->exchangeCount(), 0);
        QCOMPARE(QDir(dataDir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        program->release();
        // Once the guard is released, the same command goes through.
        QCOMPARE(run(QStringLiteral("download")).status, 0);
    }

    // Another user's program, or another computer's, has the data folder:
    // what would write it stops before the recorder is even asked; what only
    // talks to the recorder goes on.
    void commandsThatWriteTheFolderNeedItsLock_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("status");
        QTest::newRow("download") << QStringLiteral("download") << int(CliLockedError);
        QTest::newRow("update") << QStringLiteral("update") << int(CliLockedError);
        QTest::newRow("set-clock") << QStringLiteral("set-clock") << int(CliOk);
        QTest::newRow("info") << QStringLiteral("info") << int(CliOk);
    }
    void commandsThatWriteTheFolderNeedItsLock()
    {
        QFETCH(QString, command);
        QFETCH(int, status);
        recorder->fillWithCardEvents(3, Start);
        DataFolderLock otherProgram(dataDir->path());
        QCOMPARE(otherProgram.tryTake(), DataFolderLock::Outcome::Taken);
        const CliRun result = run(command);
        QCOMPARE(result.status, status);
        if (status == CliLockedError) {
            QVERIFY2(result.err.startsWith(
                         QStringLiteral("zegarnik-cli: Katalog danych %1 jest używany przez program "
                                        "Zegarnik użytkownika ")
                             .arg(QDir::toNativeSeparators(dataDir->path()))),
                qPrintable(result.err));
            // The holder named is this test process itself, so the pid at the end of the message
            // is the application's own.
            QVERIFY2(result.err.endsWith(
                         QStringLiteral(" (proces %1).\n").arg(QCoreApplication::applicationPid())),
                qPrintable(result.err));
            QCOMPARE(result.out, QString());
            QCOMPARE(recorder->exchangeCount(), 0);
        }
        // In every row the folder holds only the other program's lock files: the refused commands
        // wrote nothing, and set-clock and info never write to it.
        QCOMPARE(QDir(dataDir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({ QStringLiteral("zegarnik.lock"), QStringLiteral("zegarnik.lock.info") }));
    }

    void helpWhileTheProgramRuns()
    {
        const auto program = createLockFileGuard(testInstanceName());
        QVERIFY(program->tryAcquire());
        for (const QString &command :
            { QStringLiteral("download"), QStringLiteral("set-clock"), QStringLiteral("info") }) {
            // --help is answered before the instance check and without touching the recorder.
            const CliRun result = run(command, QStringLiteral("--help"));
            QCOMPARE(result.status, 0);
            QVERIFY(result.out.startsWith(
                QStringLiteral("Użycie: zegarnik-cli [--dir KATALOG] ") + command + u'\n'));
            QCOMPARE(result.err, QString());
        }
        QCOMPARE(recorder->exchangeCount(), 0);
        QCOMPARE(QDir(dataDir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void unplugDuringTheDownloadKeepsWhatArrived()
    {
        recorder->fillWithCardEvents(100, Start);
        recorder->faults.disconnectAfter = 1 + 5; // the version query, then five chunks
        const CliRun result = run(QStringLiteral("download"));
        QCOMPARE(result.status, 3);
        QCOMPARE(result.err, QStringLiteral("zegarnik-cli: Błąd odczytu!\n"));
        // The test expects 15 records: what the five chunks brought before the disconnect is saved
        // even though the command fails.
        QCOMPARE(readTestFile(dataPath(QStringLiteral("events.dat"))).size(), 15 * 16);
        // The interrupted download still leaves its 0x25 line in the log.
        QVERIFY(readTestFile(dataPath(QStringLiteral("Log/log1.txt"))).contains(" - 0x25\r\n"));
    }

    void failedSaveIsADataError()
    {
        recorder->fillWithCardEvents(3, Start);
        // A limit of 0 makes the atomic save fail, and that is reported with status 2, not as a
        // device error.
        setAtomicWriteLimitForTesting(0);
        const CliRun result = run(QStringLiteral("download"));
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains(QStringLiteral("Błąd zapisu bazy")));
    }

    void progressBarOnlyOnATerminal()
    {
        recorder->fillWithCardEvents(7, Start);
        const CliRun terminal = run(QStringLiteral("download"), true);
        QCOMPARE(terminal.status, 0);
        // The bar goes to stderr, is redrawn with carriage returns and ends by clearing its line,
        // while stdout stays free of carriage returns.
        QVERIFY(terminal.err.contains(QStringLiteral("] 0%")));
        QVERIFY(terminal.err.endsWith(QStringLiteral("\r\x1b[K")));
        QVERIFY(!terminal.out.contains(QLatin1Char('\r')));
        // Without a terminal, nothing at all goes to stderr.
        QCOMPARE(run(QStringLiteral("download"), false).err, QString());
    }

    void info_data()
    {
        QTest::addColumn<bool>("bootloader");
        QTest::addColumn<QString>("status");
        QTest::newRow("firmware") << false
                                  << QStringLiteral("Połączony - wersja oprogramowania urządzenia: 3.12");
        QTest::newRow("bootloader") << true << QStringLiteral("Połączony - tryb bootloader");
    }
    void info()
    {
        QFETCH(bool, bootloader);
        QFETCH(QString, status);
        // The output is the product string on one line and the connection status on the next, with
        // the firmware shown as major.minor.
        recorder->productString = QStringLiteral("Rejestrator ZX");
        recorder->firmwareMajor = 3;
        recorder->firmwareMinor = 12;
        recorder->inBootloader = bootloader;
        const CliRun result = run(QStringLiteral("info"));
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QStringLiteral("Rejestrator ZX\n") + status + QLatin1Char('\n'));
    }

    // The recorder's clock runs, as the simulator's does, off by drift from
    // the PC's. Seconds fall off from an hour on, so the line does not depend
    // on the moment the command runs.
    void setClock_data()
    {
        QTest::addColumn<int>("drift");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("driftLine"); // empty: none
        // 7530 s is 2 h 5 min 30 s; from an hour on the seconds are dropped, which gives +2 h 5
        // min.
        QTest::newRow("fast") << 7530 << true
                              << QStringLiteral("Zegar urządzenia różnił się o +2 h 5 min (spieszył się)\n");
        // A slow clock is shown with U+2212, the minus sign, not with a hyphen.
        QTest::newRow("slow") << -7530 << true
                              << QStringLiteral(
                                     "Zegar urządzenia różnił się o \u22122 h 5 min (spóźniał się)\n");
        // With the clock unreadable there is no drift line, and the output starts right at the new
        // date.
        QTest::newRow("no clock read") << 7530 << false << QString();
    }
    void setClock()
    {
        QFETCH(int, drift);
        QFETCH(bool, readable);
        QFETCH(QString, driftLine);
        runRecorderClock(*recorder, drift);
        recorder->clockReadable = readable;
        const CliRun result = run(QStringLiteral("set-clock"));
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString());
        // The drift line comes first, and whatever follows must be exactly one new-date line.
        QVERIFY2(result.out.startsWith(driftLine), qPrintable(result.out));
        const QRegularExpressionMatch line = QRegularExpression(
            QStringLiteral("^Nowa data: (\\d+)-(\\d+)-(\\d+) (\\d+):(\\d\\d):(\\d\\d)\n$"))
                                                 .match(result.out.mid(driftLine.size()));
        QVERIFY2(line.hasMatch(), qPrintable(result.out));
        const QDateTime shown(
            QDate(line.captured(1).toInt(), line.captured(2).toInt(), line.captured(3).toInt()),
            QTime(line.captured(4).toInt(), line.captured(5).toInt(), line.captured(6).toInt()));
        // The date the command printed is the date it set in the recorder.
        QCOMPARE(recorder->clock, shown);
    }

    void setClockRefused()
    {
        recorder->faults.refusedExchanges = { 3 }; // the open's two, the clock read, the stage
        const CliRun result = run(QStringLiteral("set-clock"));
        QCOMPARE(result.status, 3);
        // The new-date line is still printed, even though the command ends with status 3.
        QVERIFY(result.out.contains(QStringLiteral("\nNowa data: ")));
        QCOMPARE(result.err, QStringLiteral("zegarnik-cli: Błąd komunikacji!\n"));
    }

    void unexpectedArgument()
    {
        // An extra argument after info is rejected with status 1 before the recorder is opened.
        const CliRun result = runCliCaptured({ QStringLiteral("info"), QStringLiteral("extra") });
        QCOMPARE(result.status, 1);
        QCOMPARE(recorder->exchangeCount(), 0);
    }
};

ZEGARNIK_TEST(TestDeviceCommands);
#include "tst_device_commands.moc"
