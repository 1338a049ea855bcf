/*
 * Stores events in years[year - FirstYear].months[month - 1].events; inserting grows those vectors
 * and nothing ever shrinks them. Positions (year, month, index) are resolved through monthSlot and
 * eventAt. findEvent keeps a per-month identity map that it extends lazily, while findEventLinear
 * scans the month. Recorder records pass a checksum, are converted, then merged: known events are
 * marked origin 2, new ones inserted with origin 1. Deletion only rewrites the type.
 */
#include "store/event_table.h"

#include "store/cards.h"
#include "store/event_types.h"

EventIdentity eventIdentity(const EventRecord &e)
{
    EventIdentity id;
    // Example: 2024-03-05 10:20:30 packs as 2024<<40 | 3<<32 | 5<<24 | 10<<16 | 20<<8 | 30. Type
    // is not part of the identity, so a deleted event still matches its live copy.
    id.time = uint64_t(e.year) << 40 | uint64_t(e.month) << 32 | uint64_t(e.day) << 24
        | uint64_t(e.hour) << 16 | uint64_t(e.minute) << 8 | uint64_t(e.second);
    // Only data[0..5] enter the identity; data[6], data[7] and origin do not.
    for (int i = 0; i < 6; ++i)
        id.data |= uint64_t(e.data[i]) << (8 * i);
    return id;
}

bool sameEvent(const EventRecord &a, const EventRecord &b)
{
    return eventIdentity(a) == eventIdentity(b);
}

const MonthSlot *Database::monthSlot(uint32_t year, uint32_t month) const
{
    if (year < FirstYear || year >= yearEnd())
        return nullptr;
    const YearSlot &slot = years[year - FirstYear];
    // Month 0 is refused because slots are indexed from month - 1.
    if (month == 0 || month > slot.monthCount())
        return nullptr;
    return &slot.months[month - 1];
}

MonthSlot *Database::monthSlot(uint32_t year, uint32_t month)
{
    return const_cast<MonthSlot *>(std::as_const(*this).monthSlot(year, month));
}

std::optional<YearMonth> newestMonth(const Database &db)
{
    if (db.years.empty())
        return std::nullopt;
    return YearMonth { db.yearEnd() - 1, db.years.back().monthCount() };
}

bool insertEvent(Database &db, const EventRecord &event)
{
    if (event.year < FirstYear || event.month < 1 || event.month > 12)
        return false;
    // Years between the old end and this year get empty slots.
    if (db.yearEnd() <= event.year)
        db.years.resize(event.year - FirstYear + 1);
    YearSlot &year = db.years[event.year - FirstYear];
    // Missing lower months get empty slots, so monthCount is the highest month ever inserted.
    if (year.monthCount() < event.month)
        year.months.resize(event.month);
    // The vector grows geometrically; positions of earlier events never change.
    year.months[event.month - 1].events.push_back(event);
    return true;
}

bool getEvent(const Database &db, uint32_t year, uint32_t month, int64_t index, EventRecord &event)
{
    const EventRecord *found = eventAt(db, { year, month, index });
    if (!found)
        return true;
    event = *found;
    return false;
}

const EventRecord *eventAt(const Database &db, const EventPosition &position)
{
    const MonthSlot *slot = db.monthSlot(position.year, position.month);
    // A negative index, including the -1 of "no event", is rejected here.
    if (!slot || position.index < 0 || position.index >= int64_t(slot->count()))
        return nullptr;
    return &slot->events[size_t(position.index)];
}

EventRecord *eventAt(Database &db, const EventPosition &position)
{
    return const_cast<EventRecord *>(eventAt(std::as_const(db), position));
}

int64_t findEvent(const Database &db, const EventRecord &event)
{
    const MonthSlot *slot = db.monthSlot(event.year, event.month);
    if (!slot)
        return -1;
    // Indexes only the events appended since the last call; this stays correct because events are
    // never removed or moved. try_emplace keeps the first index of duplicate identities, giving
    // the same answer as the linear scan.
    while (slot->indexedCount < slot->count()) {
        const uint32_t index = slot->indexedCount++;
        slot->identityIndex.try_emplace(eventIdentity(slot->events[index]), index);
    }
    const auto it = slot->identityIndex.find(eventIdentity(event));
    return it == slot->identityIndex.end() ? -1 : int64_t(it->second);
}

int64_t findEventLinear(const Database &db, const EventRecord &event)
{
    EventRecord candidate;
    // Walks indexes until getEvent reports failure at the month's end.
    for (int64_t index = 0; !getEvent(db, event.year, event.month, index, candidate); ++index) {
        if (sameEvent(candidate, event))
            return index;
    }
    return -1;
}

uint8_t deviceRecordChecksum(const uint8_t *record)
{
    // Example: a record of fifteen zero bytes sums to 0xAA, so byte 15 must be 0xAA.
    unsigned sum = 0xAA;
    for (int i = 0; i < 15; ++i)
        sum += record[i];
    return uint8_t(sum);
}

EventRecord eventFromDeviceRecord(const uint8_t *b)
{
    EventRecord event;
    event.type = b[0];
    event.second = b[1];
    event.minute = b[2];
    event.hour = b[3];
    event.day = b[4];
    event.month = b[5];
    // One byte holds the year offset, so recorder years run 2000..2255.
    event.year = uint16_t(FirstYear + b[6]);
    for (int i = 0; i < 8; ++i)
        event.data[i] = b[7 + i];
    return event;
}

namespace {

template <typename Find>
bool mergeWith(Database &db, const uint8_t *record, uint32_t &newEventCount, Find find)
{
    // A bad checksum changes nothing.
    if (deviceRecordChecksum(record) != record[15])
        return true;
    EventRecord event = eventFromDeviceRecord(record);
    const int64_t index = find(db, event);
    if (index >= 0) {
        // A matched deleted event is marked too and stays deleted, so a download does not bring it
        // back.
        db.monthSlot(event.year, event.month)->events[size_t(index)].origin = 2;
    } else {
        event.origin = 1;
        ++newEventCount;
        // newEventCount grows whatever insertEvent answers.
        insertEvent(db, event);
    }
    return false;
}

} // namespace

bool mergeDeviceRecord(Database &db, const uint8_t *record, uint32_t &newEventCount)
{
    return mergeWith(db, record, newEventCount, findEvent);
}

bool mergeDeviceRecordLinear(Database &db, const uint8_t *record, uint32_t &newEventCount)
{
    return mergeWith(db, record, newEventCount, findEventLinear);
}

static void markDeleted(EventRecord &event)
{
    event.type = event.type == CardEvent ? DeletedCardEvent : DeletedEvent;
}

bool deleteEvent(Database &db, uint32_t year, uint32_t month, int64_t index)
{
    EventRecord *event = eventAt(db, { year, month, index });
    // True when the position holds no event.
    if (!event)
        return true;
    markDeleted(*event);
    return false;
}

void deleteEventsOfCard(Database &db, const QString &cardText)
{
    for (YearSlot &year : db.years) {
        for (MonthSlot &month : year.months) {
            for (EventRecord &event : month.events) {
                // Compares the card text spelled by the data bytes; events already deleted are
                // visited as well.
                if (cardToText(event.data.data()) == cardText)
                    markDeleted(event);
            }
        }
    }
}
