/*
 * Builds, in one struct, a simulated recorder behind a simulated HID port, together with the
 * session, view, prompter, timers, log and fake downloader that an UpdateContext is made from. An
 * update test can use it to connect, serve a version file and run checkForUpdates. Members are
 * constructed in declaration order, so each member built from another (log from dir and clock,
 * port from recorder, context from the others) must stay below it.
 */
#pragma once
// A recorder (in process), its connection, the update server's files in
// memory and everything the update's flows talk to, all called directly.

#include "device/connection.h"
#include "device/device_link.h"
#include "device/drive_finder.h"
#include "device/recorder_session.h"
#include "fake_downloader.h"
#include "fixed_clock.h"
#include "manual_timers.h"
#include "platform/activity_log.h"
#include "recording_launcher.h"
#include "recording_main_view.h"
#include "recording_prompter.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "test_files.h"
#include "update/update_check.h"
#include "update/update_context.h"

#include <QDir>
#include <QTemporaryDir>

struct UpdateFixture {
    QTemporaryDir dir;
    FixedClock clock;
    ActivityLog log { dir.path(), clock };
    SimulatedRecorder recorder;
    SimulatedHidPort port { recorder };
    RecorderSession session;
    RecordingMainView view;
    RecordingPrompter prompter;
    ManualTimers timers;
    FakeDownloader downloader;
    RecordingLauncher launcher;
    // The drive finder looks in a "drive" folder inside the temporary directory, which
    // QTemporaryDir removes when the fixture is destroyed.
    std::unique_ptr<DriveFinder> drives = createFolderDriveFinder(dir.filePath(QStringLiteral("drive")));
    QList<int> pauses;
    UpdateContext context { session, view, prompter, timers, log, dir.path() };
    const QUrl server { QStringLiteral("http://update.test") };

    UpdateFixture()
    {
        log.rotate();
        recorder.recordReports = false;
        // A pause only records its milliseconds, so tests don't wait and can still check the
        // delays that were requested.
        context.pause = [this](int ms) { pauses.append(ms); };
    }
    void connect() { session.connectedLink = openDeviceLink(port); }
    void serveVersions(const QByteArray &contents)
    {
        // The fake downloader serves the file under this path, and check() asks it relative to the
        // server URL.
        downloader.serve(QStringLiteral("/zgr/pl/update/version.cnf"), contents);
    }
    UpdateCheckResult check() { return checkForUpdates(context, downloader, server); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList loggedCodes() const { return ::loggedCodes(log.currentFilePath()); }
    QByteArray logText() const { return readTestFile(log.currentFilePath()); }
    QStringList messages() const
    {
        QStringList lines;
        for (const QString &call : view.callsStartingWith(QStringLiteral("appendMessage ")))
            lines.append(call.mid(14));
        return lines;
    }
};
