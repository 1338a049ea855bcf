#pragma once
// What the event commands act on: the employee and month the day list shows
// and the events of the day row chosen in it.

#include <QString>
#include <cstdint>

struct DayListChoice {
    QString cardText; // the employee's card, as the day list shows it
    QString employeeText; // "fullName extraId", shown by the dialogs
    uint32_t year = 0;
    uint32_t month = 0;
    // Indexes within (year, month) of the chosen row's entry and exit; -1: none.
    int64_t entryIndex = -1;
    int64_t exitIndex = -1;
};
