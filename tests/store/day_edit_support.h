#pragma once
// Shared by the tests of the event and leave dialogs' logic: one employee's
// card, the day-list choice and a readable listing of the table.

#include "event_builders.h"
#include "store/day_list_choice.h"
#include "store/event_table.h"

#include <QString>
#include <QStringList>

inline const QString &testCardText()
{
    static const QString text = QStringLiteral("00a1b2c3d4"); // makeEvent's default card
    return text;
}

inline DayListChoice dayChoice(uint32_t year, uint32_t month, int64_t entryIndex, int64_t exitIndex = -1)
{
    return { testCardText(), QStringLiteral("Nowak Anna 12"), year, month, entryIndex, exitIndex };
}

inline int typeAt(const Database &db, uint32_t year, uint32_t month, int64_t index)
{
    EventRecord e;
    return getEvent(db, year, month, index, e) ? -1 : e.type;
}

// "index hh:mm:ss type" of every event of (year, month) that is not deleted,
// in storage order; day 0 lists the whole month.
inline QStringList liveEvents(const Database &db, uint32_t year, uint32_t month, int day = 0)
{
    QStringList lines;
    EventRecord e;
    for (int64_t index = 0; !getEvent(db, year, month, index, e); ++index) {
        if (e.type <= 1 || (day != 0 && e.day != day))
            continue;
        lines.append(QString::asprintf(
            "%lld %02d:%02d:%02d %d", static_cast<long long>(index), e.hour, e.minute, e.second, e.type));
    }
    return lines;
}

// Every event of (year, month) with its type, deleted ones included: "index type".
inline QStringList allTypes(const Database &db, uint32_t year, uint32_t month)
{
    QStringList lines;
    EventRecord e;
    for (int64_t index = 0; !getEvent(db, year, month, index, e); ++index)
        lines.append(QString::asprintf("%lld %d", static_cast<long long>(index), e.type));
    return lines;
}
