#pragma once
// The recorder's 16-byte event record and how one record shows in
// deviceEventList while a download reads the recorder.

#include "store/records.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class MainView;

struct DeviceEventRecord {
    uint8_t type = 0;
    uint8_t second = 0;
    uint8_t minute = 0;
    uint8_t hour = 0;
    uint8_t day = 0;
    uint8_t month = 0;
    uint8_t year = 0; // year - 2000
    std::array<uint8_t, 8> data {};
    uint8_t checksum = 0;

    static DeviceEventRecord fromBytes(const uint8_t *bytes);
    std::array<uint8_t, 16> toBytes() const;
    // (0xAA + bytes 0..14) modulo 256 equals the checksum byte.
    bool checksumMatches() const;
};

struct DeviceEventRow {
    QString label;
    QString time;
    QString detail;
};

// The row of a record, or nothing for a type the list does not show.
std::optional<DeviceEventRow> deviceEventRow(const DeviceEventRecord &record);

// Merges the record at offset (0, 16 or 32) of a downloaded chunk into the
// event table and appends its row, if it has one. A record with a wrong
// checksum changes nothing in the table but still shows its row.
void decodeDeviceRecord(
    Database &db, uint32_t &newEventCount, MainView &view, const uint8_t *chunk, int offset);
