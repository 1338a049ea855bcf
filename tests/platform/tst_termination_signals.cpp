#include "platform/termination_signals.h"
#include "test_registry.h"

#include <QTest>
#include <csignal>

class TestTerminationSignals : public QObject {
    Q_OBJECT
private slots:
    void signalRunsTheHandlerFromTheEventLoop()
    {
        QObject context;
        int calls = 0;
        callOnTerminationSignal(&context, [&calls] { ++calls; });
        std::raise(SIGTERM);
        QCOMPARE(calls, 0); // not inside the signal handler
        QTRY_COMPARE(calls, 1);
        std::raise(SIGHUP);
        QTRY_COMPARE(calls, 2);
    }
};

ZEGARNIK_TEST(TestTerminationSignals);
#include "tst_termination_signals.moc"
