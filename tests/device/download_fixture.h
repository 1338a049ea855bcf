/*
 * Gathers everything downloadEvents talks to into one object: a simulated recorder behind a
 * simulated HID port, an empty Database and session, a recording view and prompter, manual timers
 * and an activity log in a temporary folder. All of these are wired into a DownloadContext. A test
 * fills the recorder, calls connect(), then download().
 */
#pragma once
// A recorder, a connection to it and everything a download talks to.

#include "platform/activity_log.h"
#include "device/recorder_session.h"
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
#include "test_files.h"

#include <QFile>
#include <QTemporaryDir>

struct DownloadFixture {
    QTemporaryDir dir;
    FixedClock clock;
    // Writes into the temporary folder and takes its times from the fixed clock.
    ActivityLog log { dir.path(), clock };
    SimulatedRecorder recorder;
    SimulatedHidPort port { recorder };
    Database db;
    RecorderSession session;
    RecordingMainView view;
    RecordingPrompter prompter;
    ManualTimers timers;
    // Holds references to the members above. Members are constructed in declaration order, so it
    // must stay after them.
    DownloadContext context { db, session, view, prompter, log, &timers };

    DownloadFixture()
    {
        log.rotate();
        recorder.recordReports = false;
    }
    // Without this call the session has no link and a download ends as NotConnected.
    void connect() { session.connectedLink = openDeviceLink(port); }
    DownloadResult download() { return downloadEvents(context); }

    // The codes of the activity log, as "0x23".
    QStringList loggedCodes() const { return ::loggedCodes(log.currentFilePath()); }
};
