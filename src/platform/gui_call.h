#pragma once
// The download and the recorder updates run on worker threads in the program.
// Everything they do to the Database, the window, the message boxes and the
// timers goes through a GuiCall: it runs the work on the thread that owns
// those objects and returns when the work is done. The program hands in
// queuedGuiCall; the command-line tool and most tests a direct call.

#include <functional>

class QObject;

// True when the work ran; false when it was not delivered because the GUI
// side is shutting down. The caller then stops what it was doing.
using GuiCall = std::function<bool(const std::function<void()> &work)>;

inline GuiCall directGuiCall()
{
    return [](const std::function<void()> &work) {
        work();
        return true;
    };
}

// Runs the work in guiObject's thread through its event loop and waits for it
// (a direct call when already there). The hand-over and the wait use a plain
// mutex, so thread checkers see both directions of it.
GuiCall queuedGuiCall(QObject *guiObject);

// The shutdown calls this on the GUI thread before it waits for the workers:
// every call that waits for the GUI thread returns false at once, without its
// work, and so does every later call from another thread until openGuiCalls.
void closeGuiCalls();
void openGuiCalls();

// Worker calls now waiting for the GUI thread (for tests).
int waitingGuiCallCount();
