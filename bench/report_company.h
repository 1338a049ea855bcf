#pragma once
// The company of the report benchmarks: 500 employees, one month of four card
// events per employee and working day, leave days now and then, and events
// the user deleted. Fixed seed, so every run reports on the same data.

#include "reports/work_time.h"
#include "store/cards.h"
#include "store/employees.h"
#include "store/event_table.h"
#include "store/event_types.h"

#include <QRandomGenerator>
#include <algorithm>
#include <tuple>

namespace bench_company {

constexpr uint32_t Year = 2024;
constexpr uint32_t Month = 3;
constexpr int Employees = 500;

inline Database makeCompany()
{
    Database db;
    QRandomGenerator random(2024);
    QList<CardBytes> cards;
    for (int i = 0; i < Employees; ++i) {
        CardBytes card { uint8_t(i >> 8), uint8_t(i), uint8_t(random.bounded(256)),
            uint8_t(random.bounded(256)), uint8_t(random.bounded(256)) };
        cards.append(card);
        // Names of many lengths, so every tab count of the daily text occurs.
        const QString name = QStringLiteral("Nazwisko%1 %2").arg(i).arg(QString(i % 14, u'ż'));
        addOrUpdateUser(db, cardToText(card), QStringLiteral("ID-%1").arg(i), name);
    }
    sortUsers(db);

    std::vector<EventRecord> events;
    for (uint8_t day = 1; day <= 31; ++day) {
        const int weekday = weekdayOfDate(Year, Month, day);
        for (int i = 0; i < Employees; ++i) {
            EventRecord event;
            event.year = Year;
            event.month = Month;
            event.day = day;
            event.setCard(cards[i]);
            if (random.bounded(30) == 0) { // a leave day now and then
                event.type = uint8_t(HealthLeave + random.bounded(4));
                events.push_back(event);
            }
            if (weekday == 0 || weekday == 6)
                continue;
            if (random.bounded(5) == 0) { // a card event the user deleted
                event.type = DeletedCardEvent;
                event.hour = uint8_t(7 + random.bounded(10));
                events.push_back(event);
            }
            const int start = 6 * 60 + int(random.bounded(120));
            const int minutes[] = { start, start + 240, start + 270, start + 480 + int(random.bounded(60)) };
            for (int m : minutes) {
                event.type = random.bounded(50) == 0 ? ManualEvent : CardEvent;
                event.hour = uint8_t(m / 60);
                event.minute = uint8_t(m % 60);
                event.second = uint8_t(random.bounded(60));
                events.push_back(event);
            }
        }
    }
    // The recorder writes events as they happen.
    std::stable_sort(events.begin(), events.end(), [](const EventRecord &a, const EventRecord &b) {
        return std::tie(a.day, a.hour, a.minute, a.second) < std::tie(b.day, b.hour, b.minute, b.second);
    });
    for (const EventRecord &event : events)
        insertEvent(db, event);
    return db;
}

} // namespace bench_company
