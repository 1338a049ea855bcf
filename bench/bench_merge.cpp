// Merging a full recorder memory whose records are all known already, all in
// one month: the identity index against the walk from index 0.

#include "store/event_table.h"

#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

// Builds 65536 checksummed device records, merges them once into a table and copies that table's
// March events into a new table, then times merging all the records again into copies of it. Every
// record is already known, so each pass must add nothing. The indexed merge gets the best of five
// passes and the linear walk gets one, and their ratio is printed.
constexpr int RecordCount = 65536;

std::vector<std::array<uint8_t, 16>> makeRecords()
{
    std::vector<std::array<uint8_t, 16>> records(RecordCount);
    for (int i = 0; i < RecordCount; ++i) {
        auto &r = records[i];
        // March 2024, distinct time stamps and cards.
        r = { 254, uint8_t(i % 60), uint8_t(i / 60 % 60), uint8_t(i / 3600 % 24),
            uint8_t(1 + i / 86400 % 28 + i % 3), 3, 24, uint8_t(i), uint8_t(i >> 8), 0x5A, 0, 1, 0, 0, 0, 0 };
        // The checksum goes in last, over bytes that are all set by then.
        r[15] = deviceRecordChecksum(r.data());
    }
    return records;
}

Database tableWith(const std::vector<std::array<uint8_t, 16>> &records)
{
    Database db;
    uint32_t count = 0;
    for (const auto &r : records)
        mergeDeviceRecord(db, r.data(), count);
    // A fresh table as after loading: no index built yet.
    Database fresh;
    // Only March is copied, since every record falls in that month: i/86400 is 0 for every i below
    // 65536, so the day is 1 + i % 3.
    for (const MonthSlot *slot = db.monthSlot(2024, 3); const EventRecord &e : slot->events)
        insertEvent(fresh, e);
    return fresh;
}

template <typename Merge>
double timeMerge(Database db, const std::vector<std::array<uint8_t, 16>> &records, Merge merge)
{
    uint32_t newEvents = 0;
    QElapsedTimer timer;
    timer.start();
    for (const auto &r : records)
        merge(db, r.data(), newEvents);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (newEvents != 0)
        std::fprintf(stderr, "unexpected new events: %u\n", newEvents);
    return ms;
}

} // namespace

int main()
{
    const auto records = makeRecords();
    const Database db = tableWith(records);
    std::printf("bench_merge_events_in_month: %u events\n", db.monthSlot(2024, 3)->count());

    double indexed = 1e9;
    for (int run = 0; run < 5; ++run)
        indexed = std::min(indexed, timeMerge(db, records, mergeDeviceRecord));
    const double linear = timeMerge(db, records, mergeDeviceRecordLinear);

    std::printf("bench_merge_indexed: %.2f ms\n", indexed);
    std::printf("bench_merge_linear: %.2f ms\n", linear);
    std::printf("bench_merge_ratio: %.0f x\n", linear / indexed);
    return 0;
}
