// The recorder's event memory as a download takes it in: 48-byte chunks of
// any bytes, merged record by record or a chunk at a time. The hashed merge
// and the linear reference must leave the same table and count.

#include "device/device_record.h"
#include "fuzz_support.h"
#include "store/event_file.h"
#include "store/event_table.h"

#include <array>

namespace {

struct Merge {
    Database db;
    uint32_t newEvents = 0;
    SilentMainView view;
};

QByteArray tableWithOrigins(const Database &db)
{
    QByteArray bytes;
    forEachEvent(db, [&](const EventRecord &event) { bytes += encodeEventRecord(event) + char(event.origin); });
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    Merge byChunk;
    Merge byRecord;
    Database linear;
    uint32_t linearNewEvents = 0;
    while (!input.atEnd()) {
        // One control byte: how many records of the chunk count, as for a
        // whole chunk (3) or the last slot of the memory (1).
        const int recordCount = input.byte() % 4;
        const QByteArray bytes = input.bytes(48);
        std::array<uint8_t, 48> chunk;
        chunk.fill(0xFF);
        std::copy(bytes.begin(), bytes.end(), chunk.begin());

        decodeDeviceRecords(byChunk.db, byChunk.newEvents, byChunk.view, chunk.data(), recordCount);
        for (int record = 0; record < recordCount; ++record) {
            const uint8_t *bytesOfRecord = chunk.data() + record * DeviceRecordSize;
            decodeDeviceRecord(byRecord.db, byRecord.newEvents, byRecord.view, chunk.data(), record * DeviceRecordSize);
            const bool badChecksum = mergeDeviceRecordLinear(linear, bytesOfRecord, linearNewEvents);
            FUZZ_CHECK(badChecksum == (deviceRecordChecksum(bytesOfRecord) != bytesOfRecord[15]));
            if (!badChecksum) {
                const EventRecord event = eventFromDeviceRecord(bytesOfRecord);
                if (event.month >= 1 && event.month <= 12)
                    FUZZ_CHECK(findEvent(byChunk.db, event) >= 0);
            }
        }
    }
    FUZZ_CHECK(byChunk.newEvents == linearNewEvents && byRecord.newEvents == linearNewEvents);
    FUZZ_CHECK(byChunk.view.rows == byRecord.view.rows);
    const QByteArray expected = tableWithOrigins(linear);
    FUZZ_CHECK(tableWithOrigins(byChunk.db) == expected);
    FUZZ_CHECK(tableWithOrigins(byRecord.db) == expected);
    return 0;
}
