/*
 * Turns one employee's events of a month into the day list's rows. buildDayRows reads the month's
 * events and keeps the employee events whose card text matches. It buckets them by day, sorts each
 * bucket by time with sortDayEntries, and pairs consecutive timed events into entry and exit. A
 * timed event with no timed event after it gets the exit "xx:xx", and a leave fills a row of its
 * own.
 */
#include "ui/day_rows.h"

#include "store/cards.h"
#include "store/event_table.h"
#include "store/event_texts.h"
#include "store/event_types.h"

#include <QDate>
#include <array>

namespace {

constexpr int DaysInTable = 31;

bool isTimedType(uint8_t type)
{
    return type == CardEvent || type == ManualEvent;
}

QString timeText(uint32_t timeKey)
{
    // Undoes the key's +1: 07:58:30 is stored as 28711, and 28710 gives hour 7 and minute 478 % 60
    // = 58, so "07:58"; seconds are dropped.
    return QString::asprintf("%02u:%02u", (timeKey - 1) / 3600, ((timeKey - 1) / 60) % 60);
}

QString dayText(int day, uint32_t month, uint32_t year)
{
    // Day 31 of a shorter month rolls into the next one, as the C calendar does.
    const QDate date = QDate(int(year), int(month), 1).addDays(day - 1);
    // dayOfWeek gives Sunday as 7, which % 7 turns into 0, so weekdayNames is indexed from Sunday;
    // an invalid date also takes index 0.
    const int weekday = date.isValid() ? date.dayOfWeek() % 7 : 0;
    return QString::asprintf("%02d.%02u.%u ", day, month, year) + weekdayNames().at(weekday);
}

} // namespace

void sortDayEntries(QList<DayEntry> &entries)
{
    for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
        qsizetype smallest = -1;
        for (qsizetype j = i + 1; j < entries.size(); ++j) {
            // The comparison is with the smallest found so far, using a strict <, so among equal
            // keys the earliest is chosen; leaves, keyed 0, come first.
            const uint32_t bound = smallest < 0 ? entries[i].timeKey : entries[smallest].timeKey;
            if (entries[j].timeKey < bound)
                smallest = j;
        }
        if (smallest >= 0)
            entries.swapItemsAt(i, smallest);
    }
}

QList<DayRow> buildDayRows(const Database &db, const QString &cardText, uint32_t year, uint32_t month)
{
    std::array<QList<DayEntry>, DaysInTable> buckets;
    EventRecord event;
    // Reads events by rising index until getEvent returns a true value.
    for (int64_t index = 0; !getEvent(db, year, month, index, event); ++index) {
        if (!isEmployeeEvent(event.type) || event.day < 1 || event.day > DaysInTable)
            continue;
        if (cardToText(event.card()) != cardText)
            continue;
        DayEntry entry;
        entry.eventIndex = uint32_t(index);
        entry.type = event.type;
        entry.hour = event.hour;
        entry.minute = event.minute;
        if (isTimedType(event.type))
            entry.timeKey = event.hour * 3600u + event.minute * 60u + event.second + 1u;
        buckets[event.day - 1].append(entry);
    }

    QList<DayRow> rows;
    for (int day = 1; day <= DaysInTable; ++day) {
        QList<DayEntry> &bucket = buckets[day - 1];
        sortDayEntries(bucket);
        for (qsizetype i = 0; i < bucket.size();) {
            const DayEntry &first = bucket[i];
            DayRow row;
            row.day = dayText(day, month, year);
            row.entryId = QString::number(first.eventIndex);
            row.itemParameter = first.eventIndex;
            if (isTimedType(first.type)) {
                row.entry = timeText(first.timeKey);
                // This time is paired with the next one only when that is timed too; 07:58, 12:00,
                // 16:02 make rows 07:58 to 12:00 and 16:02 to xx:xx.
                if (i + 1 < bucket.size() && isTimedType(bucket[i + 1].type)) {
                    row.exit = timeText(bucket[i + 1].timeKey);
                    row.exitId = QString::number(bucket[i + 1].eventIndex);
                    i += 2;
                } else {
                    row.exit = QStringLiteral("xx:xx");
                    row.exitId = QStringLiteral("---");
                    i += 1;
                }
            } else {
                row.entry = leaveName(first.type, LeaveNameForm::DayList);
                row.exit = QStringLiteral("---");
                row.exitId = QStringLiteral("---");
                i += 1;
            }
            rows.append(row);
        }
    }
    return rows;
}
