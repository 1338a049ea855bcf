#pragma once
// What the online update works with. Its flows run on a worker thread of
// their own; every touch of the session, the window, the message boxes and
// the timers goes through onGuiThread, every exchange with the recorder
// through onRecorderThread (where the program's other exchanges run, one at
// a time). The command-line tool and most tests hand in direct calls.

#include "platform/gui_call.h"

#include <QString>
#include <QUrl>
#include <functional>

class ActivityLog;
class Downloader;
class MainView;
class Prompter;
class Timers;
struct RecorderSession;

struct UpdateContext {
    RecorderSession &session;
    MainView &view;
    Prompter &prompter;
    Timers &timers;
    ActivityLog &log;
    // The data directory: version.cnf, app.img and firmware.bin land here.
    QString dataDir;
    GuiCall onGuiThread = directGuiCall();
    GuiCall onRecorderThread = directGuiCall();
    // The waits of the update (before each download, after each progress
    // notification, between two connection attempts); tests pass none.
    std::function<void(int ms)> pause = sleepFor;
    // True once the program is shutting down: a download running then ends.
    std::function<bool()> stopRequested = {};

    QString filePath(const char *name) const;
    static void sleepFor(int ms);
};
