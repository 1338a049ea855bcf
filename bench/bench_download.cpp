// A full event memory (65536 records, all new) downloaded through the
// in-process simulated recorder: host time per exchange, the whole download,
// and the merge alone. The USB link (about 1 ms per report) is the real limit,
// so the host's share should stay far below it.

#include "platform/activity_log.h"
#include "device/recorder_session.h"
#include "null_view.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/download.h"
#include "platform/main_view.h"
#include "platform/prompter.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "store/event_table.h"
#include "store/records.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QDateTime Start(QDate(2024, 3, 11), QTime(7, 0));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SimulatedRecorder recorder;
    recorder.recordReports = false;
    recorder.fillWithCardEvents(SimulatedRecorder::SlotCount, Start);
    SimulatedHidPort port(recorder);
    QTemporaryDir dir;
    ActivityLog log(dir.path());

    // The exchanges alone: every chunk read, nothing merged.
    {
        DeviceLink link(port.open(RecorderVendorId, 4));
        uint8_t chunk[49];
        QElapsedTimer timer;
        timer.start();
        int exchanges = 0;
        for (uint32_t address = 0; address + 48 <= EventAreaSize; address += 48, ++exchanges)
            readMemory(link, address, 48, chunk);
        const double ns = double(timer.nsecsElapsed());
        std::printf("exchange_only_per_exchange: %.2f us\n", ns / exchanges / 1000.0);
    }

    Database db;
    RecorderSession session;
    NullView view;
    NullPrompter prompter;
    session.connectedLink = openDeviceLink(port);
    DownloadContext context { db, session, view, prompter, log };
    const int before = recorder.exchangeCount();
    QElapsedTimer timer;
    timer.start();
    const DownloadResult result = downloadEvents(context);
    const double total = double(timer.nsecsElapsed());
    const int exchanges = recorder.exchangeCount() - before;
    if (result.outcome != DownloadOutcome::Finished || result.newEventCount != 65536 || view.rows != 65536) {
        std::fprintf(stderr, "bench_download: the download went wrong\n");
        return 1;
    }
    std::printf("download_exchanges: %d count\n", exchanges);
    std::printf("download_per_exchange: %.2f us\n", total / exchanges / 1000.0);
    std::printf("download_total: %.1f ms\n", total / 1e6);

    // The merge alone, into an empty table.
    Database fresh;
    uint32_t newEvents = 0;
    const auto *memory = reinterpret_cast<const uint8_t *>(recorder.eventMemory.constData());
    timer.restart();
    for (int slot = 0; slot < SimulatedRecorder::SlotCount; ++slot)
        mergeDeviceRecord(fresh, memory + slot * 16, newEvents);
    std::printf("merge_only_total: %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
    return newEvents == 65536 ? 0 : 1;
}
