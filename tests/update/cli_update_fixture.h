#pragma once
// zegarnik-cli update run in process against a recorder in process, with a
// data folder and a simulator folder (the recorder's drive) of its own; the
// update server is the test's to set (ZEGARNIK_UPDATE_URL).

#include "cli_run.h"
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

struct CliUpdateFixture {
    QTemporaryDir dataDir;
    QTemporaryDir simulatorDir;
    SimulatedRecorder recorder;
    SimulatedHidPort port { recorder };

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
        return runCliCaptured(
            QStringList { QStringLiteral("--dir"), dataDir.path(), QStringLiteral("update") } + arguments);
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
