#pragma once
// Widgets are touched on the GUI thread only: a call from a worker thread is
// carried out there while the worker waits for it.

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <utility>

template <typename Function> void runOnGuiThread(QObject *context, Function &&function)
{
    if (QThread::currentThread() == context->thread())
        function();
    else
        QMetaObject::invokeMethod(context, std::forward<Function>(function), Qt::BlockingQueuedConnection);
}
