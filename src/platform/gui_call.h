#pragma once
// The download and the recorder updates run on worker threads in the program.
// Everything they do to the Database, the window, the message boxes and the
// timers goes through a GuiCall: it runs the work on the thread that owns
// those objects and returns when the work is done. The program hands in
// queuedGuiCall; the command-line tool and most tests a direct call.

#include <functional>

class QObject;

using GuiCall = std::function<void(const std::function<void()> &work)>;

inline GuiCall directGuiCall()
{
    return [](const std::function<void()> &work) { work(); };
}

// Runs the work in guiObject's thread through its event loop and waits for it
// (a direct call when already there). The hand-over and the wait use a plain
// mutex, so thread checkers see both directions of it.
GuiCall queuedGuiCall(QObject *guiObject);
