/*
 * Sets the viewed month from the table's newest month and copies the day list's texts, month and
 * pending row indices into a choice.
 */
#include "ui/view_state.h"

#include "store/event_table.h"

bool ViewState::viewNewestMonth(const Database &db)
{
    const std::optional<YearMonth> newest = newestMonth(db);
    if (!newest)
        return false;
    viewYear = newest->year;
    viewMonth = newest->month;
    return true;
}

DayListChoice ViewState::dayListChoice() const
{
    return { viewCardText, viewEmployeeText, viewYear, viewMonth, pendingEntryIndex, pendingExitIndex };
}
