/*
 * Runs downloadEvents on a worker QThread against a fixture recorder holding 600 card events, once
 * to the end and once with the recorder pulled out partway. The main view is wrapped so that every
 * call made off the application's thread is counted. Meanwhile the test thread spins an event
 * loop, so work queued to it through guiObject can run. The worker hands its DownloadResult back
 * under a mutex. After the worker is joined, the test checks the outcome, the counts in the
 * result, the view and the table, and whether the link and the card poll timer survive.
 */
#include "device/download.h"
#include "download_fixture.h"
#include "store/event_table.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>

namespace {

// Forwards to a RecordingMainView and counts calls made off the GUI thread.
class GuiThreadOnlyView final : public MainView {
public:
    explicit GuiThreadOnlyView(MainView &inner)
        : m_inner(inner)
    { }
    // Atomic because it is incremented on whichever thread calls the view, and read by the test
    // thread once the worker has ended.
    std::atomic<int> offThreadCalls { 0 };

    // Each override runs check() first and then forwards to the wrapped view, joined by the comma
    // operator.
    void setStatusText(const QString &text) override { check(), m_inner.setStatusText(text); }
    void restoreStatusText() override { check(), m_inner.restoreStatusText(); }
    void showTemporaryStatus(const QString &text) override { check(), m_inner.showTemporaryStatus(text); }
    void appendMessage(const QString &text) override { check(), m_inner.appendMessage(text); }
    void showProgress(bool visible) override { check(), m_inner.showProgress(visible); }
    void setProgress(int percent) override { check(), m_inner.setProgress(percent); }
    void setControlsEnabled(bool enabled) override { check(), m_inner.setControlsEnabled(enabled); }
    void clearDeviceEventList() override { check(), m_inner.clearDeviceEventList(); }
    void addDeviceEventRow(const QString &a, const QString &b, const QString &c) override
    {
        check(), m_inner.addDeviceEventRow(a, b, c);
    }
    void refreshAfterDownload() override { check(), m_inner.refreshAfterDownload(); }
    void refreshEmployees() override { check(), m_inner.refreshEmployees(); }
    void refreshEvents() override { check(), m_inner.refreshEvents(); }
    void showCompanyData() override { check(), m_inner.showCompanyData(); }

private:
    void check()
    {
        // Compares with the QCoreApplication instance's thread; the call is still forwarded, so a
        // violation is counted rather than stopping the download.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offThreadCalls;
    }
    MainView &m_inner;
};

} // namespace

// The program runs the download on a worker thread and hops to the GUI
// thread for the table and the window; run under ThreadSanitizer this shows
// that nothing else is shared.
class TestDownloadThread : public QObject {
    Q_OBJECT
private slots:
    void downloadOnAWorkerThread_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::newRow("finished") << false;
        QTest::newRow("recorder pulled out") << true;
    }
    void downloadOnAWorkerThread()
    {
        QFETCH(bool, unplug);
        DownloadFixture f;
        f.recorder.fillWithCardEvents(600, QDateTime(QDate(2024, 3, 11), QTime(7, 0)));
        f.connect();
        if (unplug)
            f.recorder.faults.disconnectAfter = f.recorder.exchangeCount() + 100;
        GuiThreadOnlyView view(f.view);
        QObject guiObject;
        // guiObject is created here on the test thread and given to queuedGuiCall for the
        // download's GUI-thread work.
        DownloadContext context { f.db, f.session, view, f.prompter, f.log, &f.timers,
            queuedGuiCall(&guiObject) };
        // The result comes back under a mutex, so the checks below see all the worker did.
        std::mutex doneMutex;
        bool done = false;
        DownloadResult result;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            const DownloadResult r = downloadEvents(context);
            std::lock_guard lock(doneMutex);
            result = r;
            done = true;
        }));
        QEventLoop loop;
        // Queued because finished is emitted from the worker thread; quit then runs on this loop's
        // thread.
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // Twenty-second limit, so a hung worker still ends the loop; done is then false and the
        // QVERIFY below fails.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        {
            std::lock_guard lock(doneMutex);
            QVERIFY(done);
        }
        // Joins the worker before the unique_ptr destroys the QThread, since finished can arrive
        // before the thread has fully stopped.
        worker->wait();

        QCOMPARE(view.offThreadCalls.load(), 0);
        QCOMPARE(result.outcome, unplug ? DownloadOutcome::ReadError : DownloadOutcome::Finished);
        const int expected = unplug ? 300 : 600;
        QCOMPARE(int(result.newEventCount), expected);
        QCOMPARE(f.view.rows().size(), expected);
        int inTable = 0;
        forEachEvent(f.db, [&](const EventRecord &) { ++inTable; });
        QCOMPARE(inTable, expected);
        // After the read error the link is gone and the card poll timer is off; a finished
        // download keeps both.
        QCOMPARE(bool(f.session.connectedLink), !unplug);
        QCOMPARE(f.timers.isArmed(CardPollTimer), !unplug);
    }
};

ZEGARNIK_TEST(TestDownloadThread);
#include "tst_download_thread.moc"
