#pragma once
// What the leave dialog does with its input: one leave day, or a range of
// them with or without its Saturdays and Sundays.

#include "platform/prompter.h"
#include "store/day_list_choice.h"
#include "store/event_edits.h"
#include "store/records.h"

#include <QString>
#include <cstdint>

struct LeaveFields {
    QString startYear;
    QString startMonth;
    QString startDay;
    QString endYear;
    QString endMonth;
    QString endDay;
    uint8_t leaveType = 0; // HealthLeave .. UnexcusedAbsence; 0 while no kind is chosen
    bool saturdays = true;
    bool sundays = true;
};

// The chosen row's month as the start and the end, when the row has an entry;
// the days empty.
LeaveFields leaveOpeningFields(const Database &db, const DayListChoice &choice);

// A start alone adds that one day, whatever its weekday; a start and an end add
// every day between them (both included) that the weekend choices keep. The
// undo record changes only when a day was added.
DialogStep applyLeave(
    Database &db, const DayListChoice &choice, const LeaveFields &fields, Prompter &prompter);
