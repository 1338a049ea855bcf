#pragma once
// Work time from the event table: the clock times and leave marks of each day
// of one month, paired into entries, exits and worked time.

#include "reports/report_builder.h"

#include <array>
#include <optional>
#include <vector>

struct DaySlot {
    // Minutes after midnight in event-table order. Not capped: a day may hold
    // any number of clock times and every one is reported.
    std::vector<uint32_t> times;
    uint8_t leave = 0; // 0, or the leave type 176..179

    size_t count() const { return times.size(); }
};

// Slot 0 is day 1, slot 30 day 31, whatever the length of the month.
using MonthDays = std::array<DaySlot, 31>;
constexpr uint32_t MonthDaySlots = 31;

struct WorkPair {
    uint32_t entry = 0;
    std::optional<uint32_t> exit; // missing for an open entry
    std::optional<uint32_t> duration; // exit - entry; missing for an open entry
};

// What one day yields: a leave row, the work pairs in time order, or nothing.
struct DayResult {
    uint8_t leave = 0;
    std::vector<WorkPair> pairs;

    bool isEmpty() const { return leave == 0 && pairs.empty(); }
};

// The employee request.employeeIndex over the request's month; all slots empty
// when the index names no employee.
MonthDays collectEmployeeMonth(const Database &db, const ReportRequest &request);

// One MonthDays per employee in table order, each event going to the employee
// findUserByCard names for its card (the first holder of a card). One pass
// over the month with a hashed card look-up.
std::vector<MonthDays> collectAllEmployees(const Database &db, const ReportRequest &request);

// The same result by a linear findUserByCard per event; kept as the reference
// for tests and benchmarks of the hashed collection.
std::vector<MonthDays> collectAllEmployeesLinear(const Database &db, const ReportRequest &request);

// Every employee's month exactly as collectEmployeeMonth and
// employeeHasMonthEvents would give it one by one, built in one pass.
struct EmployeeMonths {
    std::vector<MonthDays> days;
    std::vector<bool> hasEvents;
};
EmployeeMonths collectEachEmployeeMonth(const Database &db, const ReportRequest &request);

// True when the month holds a work or leave event of employee
// request.employeeIndex, whatever its day field; false for an unknown index.
bool employeeHasMonthEvents(const Database &db, const ReportRequest &request);

DayResult evaluateDay(const DaySlot &slot);

// Day of week, 0 = Sunday, on the Gregorian calendar. A day past the end of
// its month counts on from the month's first day (30 February is the weekday
// of 1 or 2 March); a month outside 1..12 gives Sunday.
int weekdayOfDate(uint32_t year, uint32_t month, uint32_t day);
