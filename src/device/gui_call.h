#pragma once
// The download and the recorder updates run on worker threads in the program.
// Everything they do to the Database, the window, the message boxes and the
// timers goes through a GuiCall: it runs the work on the thread that owns
// those objects and returns when the work is done. The program hands in a
// blocking queued call; the command-line tool and most tests a direct call.

#include <functional>

using GuiCall = std::function<void(const std::function<void()> &work)>;

inline GuiCall directGuiCall()
{
    return [](const std::function<void()> &work) { work(); };
}
