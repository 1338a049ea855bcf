/*
 * Turns downloaded recorder records into table entries and window rows. Each record is merged into
 * the event table, which may raise newEventCount, and is then converted to its display texts. Only
 * records that yield a row reach the view.
 */
#include "device/device_record.h"

#include "platform/main_view.h"
#include "store/event_table.h"
#include "store/event_texts.h"

namespace {

std::optional<DeviceEventRow> mergeRecord(Database &db, uint32_t &newEventCount, const uint8_t *bytes)
{
    mergeDeviceRecord(db, bytes, newEventCount);
    return deviceEventRow(db, eventFromDeviceRecord(bytes), DeviceEventForm::Download);
}

} // namespace

void decodeDeviceRecord(
    Database &db, uint32_t &newEventCount, MainView &view, const uint8_t *chunk, int offset)
{
    if (const auto row = mergeRecord(db, newEventCount, chunk + offset))
        view.addDeviceEventRow(row->label, row->time, row->detail);
}

void decodeDeviceRecords(
    Database &db, uint32_t &newEventCount, MainView &view, const uint8_t *chunk, int recordCount)
{
    QList<DeviceEventRowTexts> rows;
    rows.reserve(recordCount);
    for (int record = 0; record < recordCount; ++record) {
        // Rows are gathered so that the view gets one call per chunk rather than one per record.
        if (auto row = mergeRecord(db, newEventCount, chunk + record * DeviceRecordSize))
            rows.append({ std::move(row->label), std::move(row->time), std::move(row->detail) });
    }
    if (!rows.isEmpty())
        view.addDeviceEventRows(rows);
}
