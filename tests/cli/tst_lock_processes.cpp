// The two locks between real processes: the window, zegarnik-cli and the
// simulated recorder, each user session a runtime folder of its own.

#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

// The fixture data folder that the report runs on and that data folders are copied from.
QString fixtureDir()
{
    return QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/reports/march2024");
}

// The pid the data folder's holder file names, 0 while there is none.
qint64 holderPid(const QString &dataDir)
{
    // The holder file is JSON; a missing file gives 0, and so does one without a pid, because
    // toInteger falls back to 0.
    QFile file(dataDir + QStringLiteral("/zegarnik.lock.info"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("pid")).toInteger();
}

// The result of one zegarnik-cli process; status stays -1 when the process timed out or did not
// exit normally.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Every folder of one test sits under one temporary root and is removed with it: tmp serves as
// TMPDIR, recorder holds the simulator's socket, and no-recorder is for a window that must find no
// recorder.
class Scratch {
public:
    Scratch()
    {
        for (const char *name : { "tmp", "recorder", "no-recorder" })
            QDir(m_root.path()).mkdir(QLatin1String(name));
    }
    QString path(const QString &name) const { return m_root.filePath(name); }

    // A user session's runtime folder: the user's own, mode 0700.
    QString session(const QString &name) const
    {
        const QString folder = path(name);
        QDir().mkdir(folder);
        // Only the owner may read, write or enter the folder, as with a real runtime folder.
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return folder;
    }

    QString dataFolder(const QString &name, bool withFixture) const
    {
        const QString folder = path(name);
        QDir().mkdir(folder);
        // Only the three data files are copied; the lock files are left for the programs to
        // create.
        if (withFixture) {
            for (const char *file : { "users.txt", "company.txt", "events.dat" })
                QFile::copy(fixtureDir() + u'/' + QLatin1String(file), folder + u'/' + QLatin1String(file));
        }
        return folder;
    }

    // Each process gets its session as XDG_RUNTIME_DIR, the shared tmp folder, the offscreen
    // platform so the window needs no display, and the folder where it looks for the simulated
    // recorder.
    QProcessEnvironment environment(const QString &session, const QString &recorder) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), session);
        env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZEGARNIK_SIMULATOR"), recorder);
        return env;
    }

    // The window of a session on a data folder, with no recorder to find.
    void startWindow(QProcess &window, const QString &session, const QString &dataDir) const
    {
        window.setProcessEnvironment(environment(session, path(QStringLiteral("no-recorder"))));
        // The window opens the data folder it is started in.
        window.setWorkingDirectory(dataDir);
        window.setProcessChannelMode(QProcess::ForwardedChannels);
        window.start(QStringLiteral(ZEGARNIK_PROGRAM), {});
    }

    CliRun cli(const QString &session, const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(session, path(QStringLiteral("recorder"))));
        process.start(QStringLiteral(ZEGARNIK_CLI), arguments);
        CliRun run;
        // A hung cli process is killed after 60 s and reported with status -1 and no output.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

private:
    QTemporaryDir m_root;
};

// Kills instead of asking the process to end; it is used for cleanup, where a window may still be
// running after a failed check.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished();
}

// A daily text report for one month; it only reads the folder, so it must run while another
// program holds it.
QStringList reportArguments(const QString &dataDir)
{
    return { QStringLiteral("--dir"), dataDir, QStringLiteral("report"), QStringLiteral("--month"),
        QStringLiteral("2024-03"), QStringLiteral("--kind"), QStringLiteral("daily"),
        QStringLiteral("--format"), QStringLiteral("txt") };
}

} // namespace

class TestLockProcesses : public QObject {
    Q_OBJECT
private slots:
    // Two users at one computer, each with a data folder of their own.
    void twoSessionsEachRunTheirWindow()
    {
        const Scratch scratch;
        const QString sessions[] = { scratch.session(QStringLiteral("session-anna")),
            scratch.session(QStringLiteral("session-piotr")) };
        const QString data[] = { scratch.dataFolder(QStringLiteral("data-anna"), false),
            scratch.dataFolder(QStringLiteral("data-piotr"), false) };
        QProcess windows[2];
        // Runs on every way out of the test, so a failed check never leaves windows running.
        const auto stopWindows = qScopeGuard([&] {
            for (QProcess &window : windows)
                stop(window);
        });
        for (int i = 0; i < 2; ++i) {
            scratch.startWindow(windows[i], sessions[i], data[i]);
            QVERIFY(windows[i].waitForStarted());
        }
        for (int i = 0; i < 2; ++i) {
            // The window's pid in its own data folder's holder file shows that it took that
            // folder's lock.
            QVERIFY(QTest::qWaitFor([&] { return holderPid(data[i]) == windows[i].processId(); }, 30000));
            // The lock file in the session folder shows that the window also took its instance
            // lock.
            QVERIFY(QFile::exists(sessions[i] + QStringLiteral("/zegarnik.lock")));
        }
        // Both windows are running at once, so neither session's lock kept the other out; SIGTERM
        // then ends each one gracefully.
        for (QProcess &window : windows) {
            QCOMPARE(window.state(), QProcess::Running);
            ::kill(pid_t(window.processId()), SIGTERM);
        }
        for (int i = 0; i < 2; ++i) {
            // A graceful end saves events.dat and removes the data folder's two lock files and the
            // session's lock.
            QVERIFY(windows[i].waitForFinished(30000));
            QCOMPARE(windows[i].exitCode(), 0);
            QVERIFY(QFile::exists(data[i] + QStringLiteral("/events.dat")));
            QVERIFY(!QFile::exists(data[i] + QStringLiteral("/zegarnik.lock")));
            QVERIFY(!QFile::exists(data[i] + QStringLiteral("/zegarnik.lock.info")));
            QVERIFY(!QFile::exists(sessions[i] + QStringLiteral("/zegarnik.lock")));
        }
    }

    // The window of one user has the data folder (on a share, say); another
    // user's download is refused with the holder named, a report still
    // runs, and once the window has crashed its lock is taken over.
    void aSecondProgramOnTheFolderIsRefused()
    {
        const Scratch scratch;
        const QString windowSession = scratch.session(QStringLiteral("session-anna"));
        const QString otherSession = scratch.session(QStringLiteral("session-piotr"));
        const QString data = scratch.dataFolder(QStringLiteral("data"), true);
        const QString recorderDir = scratch.path(QStringLiteral("recorder"));

        QProcess simulator;
        simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The simulator serves 12 events over a socket in recorderDir, and the cli processes find
        // it through ZEGARNIK_SIMULATOR.
        simulator.start(QStringLiteral(ZEGARNIK_RECORDER_SIM),
            { recorderDir, QStringLiteral("--hid"), QStringLiteral("--events"), QStringLiteral("12") });
        QVERIFY(simulator.waitForStarted());
        const auto stopSimulator = qScopeGuard([&] {
            simulator.terminate();
            simulator.waitForFinished(10000);
        });
        // The socket appearing is the sign that the simulator is ready.
        QVERIFY(
            QTest::qWaitFor([&] { return QFile::exists(recorderDir + QStringLiteral("/hid.sock")); }, 10000));

        QProcess window;
        const auto stopWindow = qScopeGuard([&] { stop(window); });
        scratch.startWindow(window, windowSession, data);
        QVERIFY(window.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return holderPid(data) == window.processId(); }, 30000));

        // Kept to show that no refused command changed the events.
        const QByteArray events = readTestFile(data + QStringLiteral("/events.dat"));
        const QStringList download { QStringLiteral("--dir"), data, QStringLiteral("download") };
        // In the window's own session the recorder is the window's.
        const CliRun sameSession = scratch.cli(windowSession, download);
        // In the same session the instance lock refuses first, with status 2, before the folder
        // lock is even tried.
        QCOMPARE(sameSession.status, 2);
        QCOMPARE(sameSession.err, QStringLiteral("zegarnik-cli: Aplikacja Zegarnik jest już uruchomiona!\n"));

        const CliRun refused = scratch.cli(otherSession, download);
        // From another session the folder lock refuses with status 4, naming the user, the host,
        // the time the lock was taken and the window's pid.
        QCOMPARE(refused.status, 4);
        const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        QVERIFY2(refused.err.startsWith(
                     QStringLiteral("zegarnik-cli: Katalog danych %1 jest używany przez program Zegarnik "
                                    "użytkownika %2 na komputerze %3 od ")
                         .arg(data, user, QSysInfo::machineHostName())),
            qPrintable(refused.err));
        QVERIFY2(refused.err.endsWith(QStringLiteral(" (proces %1).\n").arg(window.processId())),
            qPrintable(refused.err));
        QCOMPARE(refused.out, QString());
        QCOMPARE(readTestFile(data + QStringLiteral("/events.dat")), events);

        const CliRun report = scratch.cli(otherSession, reportArguments(data));
        QCOMPARE(report.status, 0);
        // The report on the held folder equals one run on the fixture folder itself, so the lock
        // neither stopped nor changed it.
        QCOMPARE(report.out, scratch.cli(otherSession, reportArguments(fixtureDir())).out);
        QVERIFY(!report.out.isEmpty());

        // kill ends the window with no cleanup, so its lock file stays behind, as it would after a
        // crash.
        window.kill();
        QVERIFY(window.waitForFinished());
        QVERIFY(QFile::exists(data + QStringLiteral("/zegarnik.lock")));
        // The holder's process is gone, so the lock is taken over, the download runs, and
        // afterwards both lock files are removed.
        const CliRun takenOver = scratch.cli(otherSession, download);
        QCOMPARE(takenOver.status, 0);
        QVERIFY2(takenOver.out.contains(QStringLiteral("Liczba pobranych zdarzeń: 12")),
            qPrintable(takenOver.out));
        QVERIFY(readTestFile(data + QStringLiteral("/events.dat")).size() > events.size());
        QVERIFY(!QFile::exists(data + QStringLiteral("/zegarnik.lock")));
        QVERIFY(!QFile::exists(data + QStringLiteral("/zegarnik.lock.info")));
    }
};

ZEGARNIK_TEST(TestLockProcesses);
#include "tst_lock_processes.moc"
