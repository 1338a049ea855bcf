#pragma once
// How one record of the recorder's memory, decoded by the event table, shows
// in deviceEventList while a download reads the recorder.

#include "store/records.h"

#include <QString>
#include <cstdint>
#include <optional>

class MainView;

struct DeviceEventRow {
    QString label;
    QString time;
    QString detail;
};

// The row of a record, or nothing for a type the list does not show.
std::optional<DeviceEventRow> deviceEventRow(const EventRecord &event);

// Merges the record at offset (0, 16 or 32) of a downloaded chunk into the
// event table and appends its row, if it has one. A record with a wrong
// checksum changes nothing in the table but still shows its row.
void decodeDeviceRecord(
    Database &db, uint32_t &newEventCount, MainView &view, const uint8_t *chunk, int offset);
