#pragma once
// The records in a temporary data directory and the doubles of every seam a
// controller is built with.

#include "fixed_clock.h"
#include "manual_timers.h"
#include "platform/activity_log.h"
#include "recording_main_view.h"
#include "recording_prompter.h"
#include "scripted_dialogs.h"
#include "store/records.h"

#include <QTemporaryDir>

struct ControllerFixture {
    QTemporaryDir dir;
    FixedClock clock;
    ActivityLog log { dir.path(), clock };
    Database db;
    ScriptedDialogs dialogs;
    RecordingMainView view;
    RecordingPrompter prompter;
    ManualTimers timers;

    ControllerFixture() { db.workDir = dir.path(); }
    QString path(const QString &name) const { return dir.filePath(name); }
};
