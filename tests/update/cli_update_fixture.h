#pragma once
// zegarnik-cli update run in process against a recorder in process, with a
// data folder and a simulator folder (the recorder's drive) of its own; the
// update server is the test's to set (ZEGARNIK_UPDATE_URL).

#include "cli/cli.h"
#include "device/hid_port.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "test_files.h"
#include "update/installer_search.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <memory>

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

struct CliUpdateFixture {
    QTemporaryDir dataDir;
    QTemporaryDir simulatorDir;
    SimulatedRecorder recorder;
    SimulatedHidPort port { recorder };
    // Never a program running on the same machine.
    const QString instanceName
        = QStringLiteral("zegarnik-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);

    explicit CliUpdateFixture(const QUrl &server)
    {
        recorder.firmwareMinor = 5;
        recorder.recordReports = false;
        setHidPortForTesting(&port);
        qputenv("ZEGARNIK_UPDATE_URL", server.toString().toUtf8());
        qputenv("ZEGARNIK_SIMULATOR", simulatorDir.path().toUtf8());
    }
    ~CliUpdateFixture()
    {
        setHidPortForTesting(nullptr);
        qunsetenv("ZEGARNIK_UPDATE_URL");
        qunsetenv("ZEGARNIK_SIMULATOR");
    }
    CliUpdateFixture(const CliUpdateFixture &) = delete;
    CliUpdateFixture &operator=(const CliUpdateFixture &) = delete;

    CliRun run(const QStringList &arguments = {})
    {
        CliRun run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        run.status = runCli(
            QStringList { QStringLiteral("--dir"), dataDir.path(), QStringLiteral("update") } + arguments,
            out, err, false, instanceName);
        out.flush();
        err.flush();
        return run;
    }
    // The in-process recorder shows no drive of its own: this one stands for
    // it, with the installer it would carry after its update.
    bool showInstallerDrive()
    {
        const QString drive = simulatorDir.filePath(QStringLiteral("drive"));
        if (!QDir().mkpath(drive))
            return false;
        writeTestFile(drive + u'/' + QLatin1String(InstallerFileName), "installer");
        return true;
    }
    bool noLeftovers() const
    {
        for (const char *name : { "version.cnf", "app.img", "firmware.bin" })
            if (QFile::exists(dataDir.filePath(QLatin1String(name))))
                return false;
        return true;
    }
};
