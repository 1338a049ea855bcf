/*
 * Turns the event table into the flat bytes of events.dat and back. encodeEventFile walks the
 * table twice with forEachEvent, first counting kept records to reserve the buffer, then appending
 * them. decodeEventFile feeds each record to insertEvent, so the table is rebuilt in file order.
 * saveEvents returns true on failure.
 */
#include "store/event_file.h"

#include "platform/prompter.h"
#include "store/data_file_writer.h"
#include "store/event_table.h"
#include "store/event_types.h"

QByteArray encodeEventRecord(const EventRecord &e)
{
    // Layout: type, year low byte then high byte (2024 = 0x07E8 gives E8 07), month, day, hour,
    // minute, second, a zero byte, then data[0..6]; data[7] and origin are not written.
    const char bytes[EventFileRecordSize] = {
        char(e.type),
        char(e.year & 0xFF),
        char(e.year >> 8),
        char(e.month),
        char(e.day),
        char(e.hour),
        char(e.minute),
        char(e.second),
        0,
        char(e.data[0]),
        char(e.data[1]),
        char(e.data[2]),
        char(e.data[3]),
        char(e.data[4]),
        char(e.data[5]),
        char(e.data[6]),
    };
    return QByteArray(bytes, EventFileRecordSize);
}

QByteArray encodeEventFile(const Database &db)
{
    qsizetype count = 0;
    // The bool adds 0 or 1, so count ends as the number of kept records.
    forEachEvent(db, [&](const EventRecord &e) { count += isStoredType(e.type); });
    QByteArray file;
    file.reserve(count * EventFileRecordSize);
    forEachEvent(db, [&](const EventRecord &e) {
        if (isStoredType(e.type))
            file.append(encodeEventRecord(e));
    });
    return file;
}

int decodeEventFile(Database &db, QByteArrayView bytes)
{
    int refused = 0;
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data());
    // The bound stops before a trailing record shorter than 16 bytes.
    for (qsizetype at = 0; at + EventFileRecordSize <= bytes.size(); at += EventFileRecordSize) {
        const uint8_t *r = b + at;
        EventRecord event;
        event.type = r[0];
        event.year = uint16_t(r[1] | r[2] << 8);
        event.month = r[3];
        event.day = r[4];
        event.hour = r[5];
        event.minute = r[6];
        event.second = r[7];
        for (int i = 0; i < 7; ++i)
            event.data[i] = r[9 + i];
        // insertEvent refuses a year below FirstYear or a month outside 1..12; such records are
        // only counted.
        if (!insertEvent(db, event))
            ++refused;
    }
    return refused;
}

bool saveEvents(Database &db, Prompter &prompter)
{
    const QString error = writeDataFile(db, QStringLiteral("events.dat"), encodeEventFile(db));
    // An empty error string means the write succeeded.
    if (error.isEmpty())
        return false;
    prompter.warn(QStringLiteral("Błąd zapisu bazy"), QStringLiteral("Błąd"));
    return true;
}
