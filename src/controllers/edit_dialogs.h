#pragma once
// The editing dialogs as the controllers open them. The program shows Qt
// dialogs; tests answer from a script. Each returns what the dialog returned:
// 1 when the change was applied, anything else when it was cancelled.

#include "store/day_list_choice.h"
#include "store/records.h"

class EditDialogs {
public:
    virtual ~EditDialogs() = default;
    virtual int newEmployee() = 0;
    virtual int editEmployee(const CardBytes &card) = 0;
    virtual int editCompany() = 0;
    virtual int addEvent(const DayListChoice &choice) = 0;
    virtual int editEvent(const DayListChoice &choice) = 0;
    virtual int deleteEvents(const DayListChoice &choice) = 0;
    virtual int addLeave(const DayListChoice &choice) = 0;
};
