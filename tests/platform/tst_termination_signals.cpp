#include "platform/termination_signals.h"
#include "test_registry.h"

#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class TestTerminationSignals : public QObject {
    Q_OBJECT
private slots:
    // First, while this process has not yet deferred the signals (which
    // cannot be undone), so that the child starts as the program does.
    // Before the records are loaded a signal ends the process at once, with
    // status 0 rather than killed by the signal (a child process shows it).
    void signalBeforeLoadingEndsAtOnce()
    {
#ifdef __SANITIZE_THREAD__
        QSKIP("the thread checker does not hand signals to a forked child of a threaded process");
#endif
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            catchTerminationSignals();
            std::raise(SIGTERM);
            ::_exit(3); // not reached when the signal ended the process
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void signalRunsTheHandlerFromTheEventLoop()
    {
        QObject context;
        int calls = 0;
        // A signal of the start-up, after the loading began and before the
        // handler is there, waits for it.
        catchTerminationSignals();
        deferTerminationSignals();
        std::raise(SIGTERM);
        callOnTerminationSignal(&context, [&calls] { ++calls; });
        QCOMPARE(calls, 0); // not inside the signal handler
        QTRY_COMPARE(calls, 1);
        std::raise(SIGTERM);
        QTRY_COMPARE(calls, 2);
        std::raise(SIGHUP);
        QTRY_COMPARE(calls, 3);
    }

};

ZEGARNIK_TEST(TestTerminationSignals);
#include "tst_termination_signals.moc"
