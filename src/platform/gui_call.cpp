#include "platform/gui_call.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

namespace {

struct Handover {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool delivered = false;
};

// Every worker call waiting for the GUI thread, so that the shutdown can
// release them all.
struct WaitingCalls {
    std::mutex mutex;
    bool closed = false;
    std::set<std::shared_ptr<Handover>> handovers;
};

WaitingCalls &waitingCalls()
{
    static WaitingCalls calls;
    return calls;
}

void finish(Handover &handover, bool delivered)
{
    handover.done = true;
    handover.delivered = delivered;
    handover.finished.notify_one();
}

bool callOnGuiThread(QObject *guiObject, const std::function<void()> &work)
{
    WaitingCalls &calls = waitingCalls();
    auto handover = std::make_shared<Handover>();
    {
        std::lock_guard lock(calls.mutex);
        if (calls.closed)
            return false;
        calls.handovers.insert(handover);
    }
    bool delivered = false;
    {
        // Posted while the mutex is held: the GUI side takes it before it
        // runs the work, so the work sees everything this thread wrote.
        std::unique_lock lock(handover->mutex);
        QMetaObject::invokeMethod(
            guiObject,
            [handover, &work] {
                std::lock_guard guiLock(handover->mutex);
                // Released by the shutdown: the worker has gone on without it.
                if (handover->done)
                    return;
                work();
                finish(*handover, true);
            },
            Qt::QueuedConnection);
        handover->finished.wait(lock, [&] { return handover->done; });
        delivered = handover->delivered;
    }
    std::lock_guard lock(calls.mutex);
    calls.handovers.erase(handover);
    return delivered;
}

} // namespace

GuiCall queuedGuiCall(QObject *guiObject)
{
    return [guiObject](const std::function<void()> &work) {
        if (QThread::currentThread() == guiObject->thread()) {
            work();
            return true;
        }
        return callOnGuiThread(guiObject, work);
    };
}

void closeGuiCalls()
{
    WaitingCalls &calls = waitingCalls();
    std::lock_guard lock(calls.mutex);
    calls.closed = true;
    for (const auto &handover : calls.handovers) {
        std::lock_guard handoverLock(handover->mutex);
        if (!handover->done)
            finish(*handover, false);
    }
}

void openGuiCalls()
{
    WaitingCalls &calls = waitingCalls();
    std::lock_guard lock(calls.mutex);
    calls.closed = false;
}

int waitingGuiCallCount()
{
    WaitingCalls &calls = waitingCalls();
    std::lock_guard lock(calls.mutex);
    return int(calls.handovers.size());
}
