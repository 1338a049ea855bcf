// A full event memory (65536 records, all new) downloaded through the
// in-process simulated recorder into the real main window on the offscreen
// platform, the way the program runs it: the download on a worker thread,
// every chunk merged and listed on the GUI thread through a blocking hop,
// the GUI thread running its event loop meanwhile. The same download into a
// view that draws nothing gives the download's own time; the difference is
// what the window costs (rows, progress, hops).
//
// Usage: bench_window_download [--tab N] [--records N] [--no-dispatch]
//   --tab: the tab shown while downloading (default 1, where deviceEventList
//     is visible; 3 is where the download button sits and the list is hidden)
//   --records: fewer records than the full memory, to see how a cost grows
//   --no-dispatch: no month pick when the refreshed tree chooses its newest
//     month, so the card and device lists of that month are not rebuilt

#include "null_view.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/download.h"
#include "device/recorder_session.h"
#include "platform/activity_log.h"
#include "platform/gui_call.h"
#include "platform/main_view.h"
#include "platform/prompter.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "store/records.h"
#include "ui/dispatcher.h"
#include "ui/list_fills.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

const QDateTime Start(QDate(2024, 3, 11), QTime(7, 0));

struct Run {
    DownloadResult result;
    double ms = 0;
    int exchanges = 0;
};

// One download from a fresh connection into db; on a worker thread with the
// GUI thread in its event loop when guiObject is given, else on this thread.
Run download(SimulatedRecorder &recorder, SimulatedHidPort &port, Database &db, MainView &view,
    ActivityLog &log, QObject *guiObject)
{
    RecorderSession session;
    NullPrompter prompter;
    session.connectedLink = openDeviceLink(port);
    DownloadContext context { db, session, view, prompter, log };
    if (guiObject) {
        context.onGuiThread = queuedGuiCall(guiObject);
        context.chunksPerGuiCall = WindowChunksPerGuiCall;
    }
    Run run;
    const int before = recorder.exchangeCount();
    QElapsedTimer timer;
    timer.start();
    if (guiObject) {
        QEventLoop loop;
        std::thread worker([&] {
            run.result = downloadEvents(context);
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
    } else {
        run.result = downloadEvents(context);
    }
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    run.exchanges = recorder.exchangeCount() - before;
    return run;
}

bool complete(const Run &run, int records)
{
    return run.result.outcome == DownloadOutcome::Finished && run.result.newEventCount == uint32_t(records);
}

int optionValue(const QStringList &arguments, const QString &name, int otherwise)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : otherwise;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int tab = optionValue(arguments, QStringLiteral("--tab"), 1);
    const int records = optionValue(arguments, QStringLiteral("--records"), SimulatedRecorder::SlotCount);
    const bool dispatch = !arguments.contains(QStringLiteral("--no-dispatch"));

    SimulatedRecorder recorder;
    recorder.recordReports = false;
    recorder.fillWithCardEvents(records, Start);
    SimulatedHidPort port(recorder);
    QTemporaryDir dir;
    ActivityLog log(dir.path());

    // The download's own time: no window, no hops.
    Database nullDb;
    NullView nullView;
    const Run headless = download(recorder, port, nullDb, nullView, log, nullptr);
    // The hops alone: a view that draws nothing, reached the program's way.
    Database hopDb;
    NullView hopView;
    QObject guiObject;
    const Run hopped = download(recorder, port, hopDb, hopView, log, &guiObject);
    if (!complete(headless, records) || nullView.rows != records || !complete(hopped, records)
        || hopView.rows != records) {
        std::fprintf(stderr, "bench_window_download: the download without a window went wrong\n");
        return 1;
    }

    // The real window, with the dispatch that answers the month pick of the
    // refreshed tree as the program's does.
    Database db;
    NullPrompter prompter;
    MainWindow window(db, dir.path());
    std::unique_ptr<Dispatcher> dispatcher;
    if (dispatch)
        dispatcher
            = std::make_unique<Dispatcher>(Dispatcher::Services { db, window.viewState, window, prompter });
    window.show();
    window.showTab(tab);
    fillMonthTree(window.monthTree, db);
    fillMonthCombo(window.monthCombo);
    fillYearCombo(window.yearCombo, db);
    fillReportList(window.reportList, db);
    QCoreApplication::processEvents();

    // The run ends with the refresh of the tree and lists; it is timed once
    // more on its own afterwards.
    const Run windowed = download(recorder, port, db, window, log, &window);
    if (!complete(windowed, records) || window.deviceEventList.rowCount != records) {
        std::fprintf(stderr, "bench_window_download: the download into the window went wrong (%d rows)\n",
            window.deviceEventList.rowCount);
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    window.refreshAfterDownload();
    QCoreApplication::processEvents();
    const double refreshMs = double(timer.nsecsElapsed()) / 1e6;

    std::printf("window_download_tab: %d index\n", tab);
    std::printf("window_download_records: %d count\n", records);
    std::printf("window_download_dispatch: %d flag\n", int(dispatch));
    std::printf("window_download_exchanges: %d count\n", windowed.exchanges);
    std::printf("window_download_total: %.1f ms\n", windowed.ms);
    std::printf("null_view_download_total: %.1f ms\n", headless.ms);
    std::printf("null_view_hopped_download_total: %.1f ms\n", hopped.ms);
    std::printf("window_share: %.1f ms\n", windowed.ms - headless.ms);
    std::printf("window_share_of_total: %.1f percent\n", 100.0 * (windowed.ms - headless.ms) / windowed.ms);
    std::printf("hops_share: %.1f ms\n", hopped.ms - headless.ms);
    std::printf("window_download_per_exchange: %.2f us\n", windowed.ms * 1000.0 / windowed.exchanges);
    std::printf("null_view_download_per_exchange: %.2f us\n", headless.ms * 1000.0 / headless.exchanges);
    std::printf("refresh_after_download_again: %.1f ms\n", refreshMs);
    return 0;
}
