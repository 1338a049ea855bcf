#pragma once
// Widgets are touched on the GUI thread only: a call from a worker thread is
// carried out there while the worker waits for it. During the shutdown such a
// call is dropped: the window is going away.

#include "platform/gui_call.h"

#include <functional>

template <typename Function> void runOnGuiThread(QObject *context, Function &&function)
{
    queuedGuiCall(context)(std::function<void()>(std::forward<Function>(function)));
}
