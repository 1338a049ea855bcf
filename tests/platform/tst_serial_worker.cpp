// The recorder thread: jobs one at a time in their order, off the GUI thread;
// follow-ups on the GUI thread with what their jobs wrote; a stop drops what
// has not started.

#include "platform/serial_worker.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

class TestSerialWorker : public QObject {
    Q_OBJECT
private slots:
    void jobsRunInOrderOneAtATime()
    {
        SerialWorker worker(this);
        std::vector<int> order; // written by the jobs only
        std::atomic<int> running = 0;
        bool overlapped = false;
        QThread *gui = QThread::currentThread();
        bool offTheGuiThread = true;
        for (int i = 0; i < 50; ++i) {
            worker.post([&, i] {
                overlapped = overlapped || running.fetch_add(1) != 0;
                offTheGuiThread = offTheGuiThread && QThread::currentThread() != gui;
                order.push_back(i);
                running.fetch_sub(1);
            });
        }
        QVERIFY(QTest::qWaitFor([&] { return worker.idle(); }, 10000));
        worker.stop();
        QCOMPARE(order.size(), 50u);
        QVERIFY(std::is_sorted(order.begin(), order.end()));
        QVERIFY(!overlapped);
        QVERIFY(offTheGuiThread);
    }

    void followUpRunsOnTheGuiThreadWithTheResult()
    {
        SerialWorker worker(this);
        QThread *followUpThread = nullptr;
        int seen = 0;
        worker.post<int>([] { return 42; },
            [&](const int &result) {
                followUpThread = QThread::currentThread();
                seen = result;
            });
        QVERIFY(QTest::qWaitFor([&] { return seen != 0; }, 10000));
        QCOMPARE(seen, 42);
        QCOMPARE(followUpThread, QThread::currentThread());
        QVERIFY(worker.idle());
    }

    void stopDropsWhatHasNotStarted()
    {
        SerialWorker worker(this);
        std::atomic<bool> release = false;
        std::atomic<bool> started = false;
        bool laterJobRan = false;
        bool followUpRan = false;
        worker.post(
            [&] {
                started = true;
                while (!release)
                    std::this_thread::yield();
            },
            [&] { followUpRan = true; });
        worker.post([&] { laterJobRan = true; });
        QVERIFY(QTest::qWaitFor([&] { return started.load(); }, 10000));
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
        worker.stop(); // waits for the running job
        releaser.join();
        QCoreApplication::processEvents();
        QVERIFY(!laterJobRan);
        QVERIFY(!followUpRan);
        QVERIFY(!worker.post([&] { laterJobRan = true; }));
    }

    // Another thread hands the worker a job and waits for it: after the jobs
    // before it; released with false when a stop drops it instead.
    void runAndWaitFromAnotherThread()
    {
        SerialWorker worker(this);
        std::atomic<bool> release = false;
        std::vector<int> order; // written on the worker only until the waits end
        worker.post([&] {
            while (!release)
                std::this_thread::yield();
            order.push_back(1);
        });
        bool ran = false;
        bool nestedRan = false;
        std::thread waiter([&] {
            ran = worker.runAndWait([&] {
                order.push_back(2);
                // Already on the worker: at once, no wait for itself.
                nestedRan = worker.runAndWait([&] { order.push_back(3); });
            });
        });
        release = true;
        waiter.join();
        QVERIFY(ran);
        QVERIFY(nestedRan);
        QCOMPARE(order, (std::vector<int> { 1, 2, 3 }));

        // Dropped by the stop (or handed in after it): the waiter is let go with false.
        release = false;
        std::atomic<bool> started = false;
        worker.post([&] {
            started = true;
            while (!release)
                std::this_thread::yield();
        });
        QVERIFY(QTest::qWaitFor([&] { return started.load(); }, 10000));
        bool droppedRan = true;
        std::thread dropped([&] { droppedRan = worker.runAndWait([] { }); });
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
        worker.stop();
        dropped.join();
        releaser.join();
        QVERIFY(!droppedRan);
        QVERIFY(!worker.runAndWait([] { }));
    }
};

ZEGARNIK_TEST(TestSerialWorker);
#include "tst_serial_worker.moc"
