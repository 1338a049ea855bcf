// Loading and saving an events.dat of one million events.

#include "platform/prompter.h"
#include "store/data_files.h"
#include "store/event_file.h"
#include "store/event_table.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Fills a table with one million events spread over 120 months from 2016, then saves it, loads it
// into a new Database and keeps the best of three times for each. Example: month index i % 120
// gives each month about 8333 events, and June 2020 is index 53. A failed save or a June 2020
// count that differs after loading ends the run with 1.
constexpr int EventCount = 1000000;

class SilentPrompter final : public Prompter {
public:
    PromptAnswer show(const Prompt &prompt) override
    {
        // Any prompt raised while saving is printed to stderr, so it shows up in the output.
        std::fprintf(stderr, "%s\n", qPrintable(prompt.text));
        return PromptAnswer::No;
    }
};

} // namespace

int main()
{
    QTemporaryDir dir;
    Database db;
    db.workDir = dir.path();
    // Ten years of a busy company: about 8,300 events a month.
    for (int i = 0; i < EventCount; ++i) {
        EventRecord e;
        e.type = 254;
        const int month = i % 120;
        e.year = uint16_t(2016 + month / 12);
        e.month = uint8_t(1 + month % 12);
        e.day = uint8_t(1 + i / 120 % 28);
        e.hour = uint8_t(i / 3360 % 24);
        e.minute = uint8_t(i / 7 % 60);
        e.second = uint8_t(i % 60);
        // The first two bytes hold the low and high bytes of i.
        e.data = { uint8_t(i), uint8_t(i >> 8), 0x12, 0x34, 0x56, 0, 0, 0 };
        insertEvent(db, e);
    }

    SilentPrompter prompter;
    double save = 1e9;
    double load = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A nonzero result from saveEvents ends the run.
        if (saveEvents(db, prompter))
            return 1;
        save = std::min(save, timer.nsecsElapsed() / 1e6);

        timer.restart();
        Database loaded;
        loadDataFiles(loaded, dir.path(), nullptr);
        load = std::min(load, timer.nsecsElapsed() / 1e6);
        if (loaded.monthSlot(2020, 6)->count() != db.monthSlot(2020, 6)->count())
            return 1;
    }
    std::printf("bench_store_events: %d events\n", EventCount);
    std::printf(
        "bench_store_file_size: %lld bytes\n", QFileInfo(dir.filePath(QStringLiteral("events.dat"))).size());
    std::printf("bench_store_save: %.1f ms\n", save);
    std::printf("bench_store_load: %.1f ms\n", load);
    return 0;
}
