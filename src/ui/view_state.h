#pragma once
// What the user is looking at: the month picked in the month tree, the
// employee and month of the day list, the card in focus and the chosen day
// row. The window keeps it; the records know nothing of it.

#include "store/day_list_choice.h"
#include "store/records.h"

#include <QString>
#include <cstdint>

struct ViewState {
    uint32_t treeMonth = 0; // the month picked in the month tree; 0 until the first pick
    uint32_t treeYear = 0;
    CardBytes selectedCard {}; // the employee in focus; all zero when none
    uint32_t viewYear = 0; // the month the day list shows; 0 until an employee is focused
    uint32_t viewMonth = 0;
    int64_t pendingEntryIndex = -1; // the chosen day row's entry in (viewYear, viewMonth)
    int64_t pendingExitIndex = -1;
    QString viewEmployeeText; // "fullName extraId" of the day list's employee
    QString viewCardText;

    // The newest month of the table becomes the viewed month; false (and
    // nothing changed) when the table is empty.
    bool viewNewestMonth(const Database &db);

    // The day list's employee and month with the chosen row, for the event commands.
    DayListChoice dayListChoice() const;
};
