#pragma once
// One record of the recorder's memory as a download takes it in.

#include "store/records.h"

#include <cstdint>

class MainView;

// Merges the record at offset (0, 16 or 32) of a downloaded chunk into the
// event table and appends its row, if it has one. A record with a wrong
// checksum changes nothing in the table but still shows its row.
void decodeDeviceRecord(
    Database &db, uint32_t &newEventCount, MainView &view, const uint8_t *chunk, int offset);

// The same for the first recordCount records of a chunk, in order, with their
// rows handed to the view in one call.
void decodeDeviceRecords(
    Database &db, uint32_t &newEventCount, MainView &view, const uint8_t *chunk, int recordCount);
