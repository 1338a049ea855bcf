#include "platform/termination_signals.h"

#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may only write to a descriptor; the event loop reads the
// other end and runs the handler where anything is allowed.
int signalPipe[2] = { -1, -1 };
std::atomic<bool> deferred = false;
bool handlerInstalled = false;

static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void onTerminationSignal(int)
{
    if (!deferred.load())
        ::_exit(0);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

void catchTerminationSignals()
{
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(signal, &action, nullptr);
}

void deferTerminationSignals()
{
    deferred = true;
}

void callOnTerminationSignal(QObject *context, std::function<void()> handler)
{
    if (handlerInstalled)
        return;
    deferTerminationSignals();
    catchTerminationSignals();
    if (signalPipe[1] < 0)
        return;
    handlerInstalled = true;
    // A byte written before this point is read as soon as the loop runs.
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
        handler();
    });
}
