/*
 * Gathers one month's clock times for each employee from the month's event records, and turns one
 * day's times into entry and exit pairs. An event belongs to an employee when its five card bytes,
 * packed into a number, equal the employee's rfid text read as ten lowercase hex digits;
 * collectEvent then files it under its day. collectAllEmployees and collectEachEmployeeMonth build
 * a card-to-row map once and make one pass over the events, while collectAllEmployeesLinear looks
 * up each event's card by its text. evaluateDay sorts a day's times and pairs them in order.
 */
#include "reports/work_time.h"

#include "store/cards.h"
#include "store/employees.h"
#include "store/event_table.h"
#include "store/event_types.h"

#include <QDate>
#include <algorithm>
#include <unordered_map>

namespace {

// Marks a row in slotOfUser whose rfid text gives no card key.
constexpr uint32_t NoUser = UINT32_MAX;

// The five card bytes of an event as one number.
uint64_t cardKey(const EventRecord &event)
{
    // The first byte ends up in the highest place: bytes 01 02 03 04 05 give 0x0102030405, the
    // same key cardKeyOfText gives for the text "0102030405".
    uint64_t key = 0;
    for (int i = 0; i < 5; ++i)
        key = key << 8 | event.data[i];
    return key;
}

// Only lowercase digits count, so 'A' gives -1 and an rfid written in uppercase matches no card.
int lowerHexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The key of the only card whose text equals rfid exactly; none when the text
// is not ten lowercase hex digits, since cardToText never gives such a text.
std::optional<uint64_t> cardKeyOfText(const QString &rfid)
{
    if (rfid.size() != 10)
        return std::nullopt;
    uint64_t key = 0;
    for (QChar c : rfid) {
        const int digit = lowerHexValue(c);
        if (digit < 0)
            return std::nullopt;
        key = key << 4 | uint64_t(digit);
    }
    return key;
}

// Steps 2 to 5 of the collection, once the event's employee is known.
void collectEvent(MonthDays &days, const EventRecord &event)
{
    // Days outside 1..MonthDaySlots are dropped, so day 0 can never index before the first slot.
    if (event.day < 1 || event.day > MonthDaySlots)
        return;
    DaySlot &slot = days[event.day - 1];
    if (event.type == CardEvent || event.type == ManualEvent) {
        // Once a day has a leave, later times are not kept. Times kept before the leave stay in
        // slot.times, but evaluateDay reports only the leave. A later leave event replaces an
        // earlier one.
        if (slot.leave == 0)
            slot.times.push_back(uint32_t(event.hour) * 60 + event.minute);
    } else if (isLeaveType(event.type)) {
        slot.leave = event.type;
    }
}

const std::vector<EventRecord> &monthEvents(const Database &db, const ReportRequest &request)
{
    // Static, so the returned reference still refers to something after the call when the month
    // has no slot.
    static const std::vector<EventRecord> none;
    const MonthSlot *slot = db.monthSlot(request.year, request.month);
    return slot ? slot->events : none;
}

} // namespace

MonthDays collectEmployeeMonth(const Database &db, const ReportRequest &request)
{
    MonthDays days;
    UserRecord user;
    // A true result from getUser ends the collection with an empty month, and so does an rfid that
    // gives no key.
    if (getUser(db, request.employeeIndex, user))
        return days;
    const std::optional<uint64_t> key = cardKeyOfText(user.rfid);
    if (!key)
        return days;
    for (const EventRecord &event : monthEvents(db, request)) {
        if (isEmployeeEvent(event.type) && cardKey(event) == *key)
            collectEvent(days, event);
    }
    return days;
}

bool employeeHasMonthEvents(const Database &db, const ReportRequest &request)
{
    UserRecord user;
    if (getUser(db, request.employeeIndex, user))
        return false;
    const std::optional<uint64_t> key = cardKeyOfText(user.rfid);
    if (!key)
        return false;
    const std::vector<EventRecord> &events = monthEvents(db, request);
    return std::any_of(events.begin(), events.end(),
        [&](const EventRecord &event) { return isEmployeeEvent(event.type) && cardKey(event) == *key; });
}

std::vector<MonthDays> collectAllEmployees(const Database &db, const ReportRequest &request)
{
    // emplace keeps the first holder of a card, as findUserByCard does.
    std::unordered_map<uint64_t, uint32_t> userOfCard;
    userOfCard.reserve(db.users.size());
    for (uint32_t i = 0; i < db.userCount(); ++i) {
        if (const std::optional<uint64_t> key = cardKeyOfText(db.users[i].rfid))
            userOfCard.emplace(*key, i);
    }
    // Rows with no usable key, and rows that lose their card to an earlier holder, keep an empty
    // month.
    std::vector<MonthDays> all(db.userCount());
    for (const EventRecord &event : monthEvents(db, request)) {
        if (!isEmployeeEvent(event.type))
            continue;
        const auto it = userOfCard.find(cardKey(event));
        if (it != userOfCard.end())
            collectEvent(all[it->second], event);
    }
    return all;
}

std::vector<MonthDays> collectAllEmployeesLinear(const Database &db, const ReportRequest &request)
{
    std::vector<MonthDays> all(db.userCount());
    for (const EventRecord &event : monthEvents(db, request)) {
        if (!isEmployeeEvent(event.type))
            continue;
        const uint32_t index = findUserByCard(db, cardToText(event.card()));
        // An index of userCount or more means no row holds the card, and the event is skipped.
        if (index < db.userCount())
            collectEvent(all[index], event);
    }
    return all;
}

EmployeeMonths collectEachEmployeeMonth(const Database &db, const ReportRequest &request)
{
    // Collected once per distinct card; a card that stands in more than one
    // row (a hand-edited users.txt) gives each of its rows the same month.
    std::unordered_map<uint64_t, uint32_t> slotOfCard;
    std::vector<uint32_t> slotOfUser(db.userCount(), NoUser);
    for (uint32_t i = 0; i < db.userCount(); ++i) {
        if (const std::optional<uint64_t> key = cardKeyOfText(db.users[i].rfid))
            slotOfUser[i] = slotOfCard.emplace(*key, uint32_t(slotOfCard.size())).first->second;
    }
    std::vector<MonthDays> byCard(slotOfCard.size());
    std::vector<bool> cardHasEvents(slotOfCard.size(), false);
    for (const EventRecord &event : monthEvents(db, request)) {
        if (!isEmployeeEvent(event.type))
            continue;
        const auto it = slotOfCard.find(cardKey(event));
        if (it == slotOfCard.end())
            continue;
        cardHasEvents[it->second] = true;
        collectEvent(byCard[it->second], event);
    }

    EmployeeMonths result;
    result.days.resize(db.userCount());
    result.hasEvents.assign(db.userCount(), false);
    // The number of rows per slot, counted down below so that only the last of them moves.
    std::vector<uint32_t> holders(byCard.size(), 0);
    for (uint32_t slot : slotOfUser) {
        if (slot != NoUser)
            ++holders[slot];
    }
    for (uint32_t i = 0; i < db.userCount(); ++i) {
        const uint32_t slot = slotOfUser[i];
        if (slot == NoUser)
            continue;
        result.hasEvents[i] = cardHasEvents[slot];
        // The last row of a card takes the collected month, the others a copy.
        result.days[i] = --holders[slot] == 0 ? std::move(byCard[slot]) : byCard[slot];
    }
    return result;
}

DayResult evaluateDay(const DaySlot &slot)
{
    DayResult result;
    if (slot.leave != 0) {
        result.leave = slot.leave;
        return result;
    }
    // Sorted, then paired in order: 480, 720 and 1000 give 480–720 with a duration of 240, and
    // 1000 with no exit.
    std::vector<uint32_t> times = slot.times;
    std::sort(times.begin(), times.end());
    result.pairs.reserve((times.size() + 1) / 2);
    for (size_t i = 0; i < times.size(); i += 2) {
        WorkPair pair;
        pair.entry = times[i];
        if (i + 1 < times.size()) {
            pair.exit = times[i + 1];
            pair.duration = times[i + 1] - times[i];
        }
        result.pairs.push_back(pair);
    }
    return result;
}

int weekdayOfDate(uint32_t year, uint32_t month, uint32_t day)
{
    if (month < 1 || month > 12 || year > 9999)
        return 0;
    const QDate first(int(year), int(month), 1);
    // dayOfWeek: Monday 1 .. Sunday 7.
    return first.addDays(qint64(day) - 1).dayOfWeek() % 7;
}
