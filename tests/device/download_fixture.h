#pragma once
// A recorder, a connection to it and everything a download talks to.

#include "app/activity_log.h"
#include "app/app_state.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/download.h"
#include "fixed_clock.h"
#include "manual_timers.h"
#include "recording_main_view.h"
#include "recording_prompter.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "store/records.h"

#include <QFile>
#include <QTemporaryDir>

struct DownloadFixture {
    QTemporaryDir dir;
    FixedClock clock;
    ActivityLog log { dir.path(), clock };
    SimulatedRecorder recorder;
    SimulatedHidPort port { recorder };
    Database db;
    AppState state;
    RecordingMainView view;
    RecordingPrompter prompter;
    ManualTimers timers;
    DownloadContext context { db, state, view, prompter, log, &timers };

    DownloadFixture()
    {
        log.rotate();
        recorder.recordReports = false;
    }
    void connect() { state.connectedLink = openDeviceLink(port); }
    DownloadResult download() { return downloadEvents(context); }

    // The codes of the activity log, as "0x23".
    QStringList loggedCodes() const
    {
        QFile file(log.currentFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList codes;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const int at = line.indexOf(" - 0x");
            if (at >= 0)
                codes.append(QString::fromLatin1(line.mid(at + 3, 4)));
        }
        return codes;
    }
};
