// The data directory of a start: the working directory from a terminal, the
// XDG data folder from the desktop menu, created when missing; and the real
// program started both ways, ended by SIGTERM as a desktop session ends it.

#include "app/data_directory.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestDataDirectory : public QObject {
    Q_OBJECT
private slots:
    void aTerminalStartKeepsTheWorkingDirectory()
    {
        QTemporaryDir dir;
        QCOMPARE(
            chooseDataDirectory({ QStringLiteral("zegarnik") }, dir.path()), QDir(dir.path()).absolutePath());
        // Options the program does not know change nothing.
        QCOMPARE(chooseDataDirectory({ QStringLiteral("zegarnik"), QStringLiteral("--other") }, dir.path()),
            QDir(dir.path()).absolutePath());
        // Only an option counts, not a program that happens to be called so.
        QCOMPARE(chooseDataDirectory({ QStringLiteral("--desktop") }, dir.path()),
            QDir(dir.path()).absolutePath());
    }

    void aMissingWorkingDirectoryIsCreated()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("a/b"));
        QCOMPARE(chooseDataDirectory({ QStringLiteral("zegarnik") }, missing), missing);
        QVERIFY(QFileInfo(missing).isDir());
    }

    void aDesktopStartUsesTheXdgDataFolder()
    {
        // Test mode: the XDG folders are under ~/.qttest, never the user's own.
        QVERIFY(QStandardPaths::isTestModeEnabled());
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/zegarnik");
        QCOMPARE(desktopDataDirectory(), expected);
        QDir(expected).removeRecursively();
        const auto cleanUp = qScopeGuard([&] { QDir(expected).removeRecursively(); });

        QTemporaryDir cwd;
        QCOMPARE(chooseDataDirectory({ QStringLiteral("zegarnik"), QStringLiteral("--desktop") }, cwd.path()),
            expected);
        QVERIFY(QFileInfo(expected).isDir());
        QVERIFY(QDir(cwd.path()).isEmpty());
        // Again, with the folder there: the same folder.
        QCOMPARE(chooseDataDirectory({ QStringLiteral("zegarnik"), QStringLiteral("--desktop") }, cwd.path()),
            expected);
    }

    // The program itself, each way: its activity log shows where it keeps
    // its data. It runs with a home, XDG folders and a temporary folder (for
    // its single-instance lock) of its own.
    void theProgramKeepsItsDataWhereTheStartSays_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("terminal") << false;
        QTest::newRow("desktop") << true;
    }
    void theProgramKeepsItsDataWhereTheStartSays()
    {
        QFETCH(bool, desktop);
        QTemporaryDir root;
        QDir rootDir(root.path());
        for (const char *name : { "home", "tmp", "cwd" })
            QVERIFY(rootDir.mkpath(QLatin1String(name)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("xdg-data")));
        env.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A recorder of its own that never appears, so no real one is touched.
        env.insert(QStringLiteral("ZEGARNIK_SIMULATOR"), root.filePath(QStringLiteral("no-recorder")));

        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root.filePath(QStringLiteral("cwd")));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(ZEGARNIK_PROGRAM),
            desktop ? QStringList { desktopStartOption() } : QStringList {});
        QVERIFY(program.waitForStarted());
        const auto stop = qScopeGuard([&] {
            program.kill();
            program.waitForFinished();
        });

        const QString dataDir
            = root.filePath(desktop ? QStringLiteral("xdg-data/zegarnik") : QStringLiteral("cwd"));
        // The first device search (0x27: no recorder opened) runs from the
        // event loop, so by then the program turns SIGTERM into its shutdown;
        // the log's start (0x00) alone comes before the handler is set up.
        const QString log = dataDir + QStringLiteral("/Log/log1.txt");
        QVERIFY(QTest::qWaitFor([&] { return loggedCodes(log).contains(QStringLiteral("0x27")); }, 60000));
        QCOMPARE(loggedCodes(log).constFirst(), QStringLiteral("0x00"));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The shutdown saved the data files and logged the end (0x01).
        QVERIFY(QFileInfo::exists(dataDir + QStringLiteral("/events.dat")));
        QVERIFY(loggedCodes(log).contains(QStringLiteral("0x01")));
        if (desktop)
            QVERIFY(QDir(root.filePath(QStringLiteral("cwd"))).isEmpty());
        else
            QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("xdg-data"))));
    }
};

ZEGARNIK_TEST(TestDataDirectory);
#include "tst_data_directory.moc"
