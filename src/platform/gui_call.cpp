#include "platform/gui_call.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

struct Handover {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

} // namespace

GuiCall queuedGuiCall(QObject *guiObject)
{
    return [guiObject](const std::function<void()> &work) {
        if (QThread::currentThread() == guiObject->thread()) {
            work();
            return;
        }
        auto handover = std::make_shared<Handover>();
        // Posted while the mutex is held: the GUI side takes it before it
        // runs the work, so the work sees everything this thread wrote.
        std::unique_lock lock(handover->mutex);
        QMetaObject::invokeMethod(
            guiObject,
            [handover, &work] {
                std::lock_guard guiLock(handover->mutex);
                work();
                handover->done = true;
                handover->finished.notify_one();
            },
            Qt::QueuedConnection);
        handover->finished.wait(lock, [&] { return handover->done; });
    };
}
