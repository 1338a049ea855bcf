#pragma once
// The only operations that change the event table. Events are never removed
// or moved: deletion rewrites the type, so (year, month, index) stays valid.

#include "store/records.h"

#include <cstdint>
#include <optional>

constexpr int DeviceRecordSize = 16;

struct YearMonth {
    uint32_t year = 0;
    uint32_t month = 0;
};

// The newest year of the table and its highest month, which a download and a
// first look at an employee show; nothing for an empty table.
std::optional<YearMonth> newestMonth(const Database &db);

// Appends a copy; ignored when the year is below 2000 or the month outside 1..12.
// False (nothing inserted) for a year before 2000 or a month outside 1..12.
bool insertEvent(Database &db, const EventRecord &event);

// Copies one event; returns true (failed) for a position outside the table.
bool getEvent(const Database &db, uint32_t year, uint32_t month, int64_t index, EventRecord &event);

// The event at a position, or null when the position lies outside the table.
EventRecord *eventAt(Database &db, const EventPosition &position);
const EventRecord *eventAt(const Database &db, const EventPosition &position);

// Index of the first identical event in the event's own month, or -1.
int64_t findEvent(const Database &db, const EventRecord &event);

// The same answer by walking the month from index 0; kept as the reference
// for tests and benchmarks of the identity index.
int64_t findEventLinear(const Database &db, const EventRecord &event);

// The 0xAA-seeded checksum of a recorder record over bytes 0..14.
uint8_t deviceRecordChecksum(const uint8_t *record);

// A recorder record as an event: type, second, minute, hour, day, month,
// year - 2000, then the eight data bytes; origin 0.
EventRecord eventFromDeviceRecord(const uint8_t *record);

// Merges one 16-byte recorder record. Returns true (failed) when the checksum
// is wrong. A known event gets origin 2; a new one origin 1, is inserted, and
// counts in newEventCount (even when its date keeps it out of the table).
bool mergeDeviceRecord(Database &db, const uint8_t *record, uint32_t &newEventCount);
// The same merge with findEventLinear, the reference for the benchmark.
bool mergeDeviceRecordLinear(Database &db, const uint8_t *record, uint32_t &newEventCount);

// 254 becomes 0 (kept so a download does not bring it back); any other type 1.
bool deleteEvent(Database &db, uint32_t year, uint32_t month, int64_t index);

// Marks every event whose data[0..4] spell the card deleted, all types visited.
void deleteEventsOfCard(Database &db, const QString &cardText);

// Visits every event of the table in storage order: years, months, indexes.
template <typename Visitor> void forEachEvent(const Database &db, Visitor &&visit)
{
    for (uint32_t y = 0; y < db.years.size(); ++y) {
        const YearSlot &year = db.years[y];
        for (uint32_t m = 0; m < year.monthCount(); ++m) {
            for (const EventRecord &event : year.months[m].events)
                visit(event);
        }
    }
}
