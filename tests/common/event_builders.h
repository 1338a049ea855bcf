/*
 * Builds test events and 16-byte recorder records from plain date and time numbers, so tests need
 * not fill the fields by hand.
 */
#pragma once
// Small builders for events and recorder records used across test areas.

#include "store/event_table.h"
#include "store/records.h"

#include <array>

inline EventRecord makeEvent(uint8_t type, int year, int month, int day, int hour = 8, int minute = 0,
    int second = 0, CardBytes card = { 0x00, 0xa1, 0xb2, 0xc3, 0xd4 })
{
    EventRecord e;
    e.type = type;
    e.year = uint16_t(year);
    e.month = uint8_t(month);
    e.day = uint8_t(day);
    e.hour = uint8_t(hour);
    e.minute = uint8_t(minute);
    e.second = uint8_t(second);
    e.setCard(card);
    return e;
}

// A recorder record with a correct checksum.
inline std::array<uint8_t, 16> makeDeviceRecord(
    uint8_t type, int year, int month, int day, int hour, int minute, int second, std::array<uint8_t, 8> data)
{
    // Record layout: byte 0 is the type; bytes 1 to 6 are second, minute, hour, day, month and a
    // two-digit year (2026 becomes 26); bytes 7 to 14 hold the data. The checksum in byte 15 is
    // computed last, once every other byte is set.
    std::array<uint8_t, 16> r { type, uint8_t(second), uint8_t(minute), uint8_t(hour), uint8_t(day),
        uint8_t(month), uint8_t(year - 2000) };
    for (int i = 0; i < 8; ++i)
        r[7 + i] = data[i];
    r[15] = deviceRecordChecksum(r.data());
    return r;
}
