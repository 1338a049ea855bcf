/*
 * Turns the leave dialog's fields into leave events in the event table. FieldDate reads the three
 * text fields of each date. applyLeave checks the input and then adds either a single day, or each
 * day of a range, stepping with nextDay and skipping weekend days as chosen. Each event goes to
 * the undo record before it is inserted. leaveOpeningFields prefills the year and month of both
 * dates from the chosen row's entry.
 */
#include "store/leave_edits.h"

#include "store/cards.h"
#include "store/dialog_input.h"
#include "store/edit_prompts.h"
#include "store/event_table.h"
#include "store/undo.h"

#include <QDate>
#include <tuple>

namespace {

struct FieldDate {
    int year = 0;
    int month = 0;
    int day = 0;
    // This flag depends only on the texts being non-empty, not on whether they parse.
    bool complete = false; // all three fields typed

    FieldDate(const QString &y, const QString &m, const QString &d)
        : year(readYearField(y))
        , month(readByteField(m))
        , day(readByteField(d))
        , complete(!y.isEmpty() && !m.isEmpty() && !d.isEmpty())
    { }

    bool valid() const { return isValidEventDate(year, month, day); }
    // std::tie compares year, then month, then day; for example, 2024-02-28 comes before
    // 2024-03-01.
    auto key() const { return std::tie(year, month, day); }
};

EventRecord leaveEvent(const QString &cardText, uint8_t type, const QDate &date)
{
    EventRecord event;
    event.type = type;
    event.year = uint16_t(date.year());
    event.month = uint8_t(date.month());
    event.day = uint8_t(date.day());
    event.setCard(textToCard(cardText));
    // Hour, minute and second stay 0, so every leave event is stamped at midnight.
    event.origin = 0;
    return event;
}

QDate nextDay(const QDate &date)
{
    const int year = date.year(), month = date.month(), day = date.day();
    // 2024-01-31 has no day 32, so the result is 2024-02-01. 2024-12-31 has no month 13, so the
    // result is 2025-01-01.
    if (QDate::isValid(year, month, day + 1))
        return QDate(year, month, day + 1);
    if (QDate::isValid(year, month + 1, 1))
        return QDate(year, month + 1, 1);
    return QDate(year + 1, 1, 1);
}

bool kindChosen(const LeaveFields &fields, Prompter &prompter)
{
    if (fields.leaveType != 0)
        return true;
    showInputError(prompter, QStringLiteral("Nie wybrano żadnego pola rodzaju urlopu!"));
    return false;
}

void showBadDate(Prompter &prompter)
{
    showInputError(prompter, QStringLiteral("Niepoprawna data"));
}

} // namespace

LeaveFields leaveOpeningFields(const Database &db, const DayListChoice &choice)
{
    LeaveFields fields;
    EventRecord entry;
    // The fields are filled only when getEvent returns false; otherwise every field stays empty.
    if (!getEvent(db, choice.year, choice.month, choice.entryIndex, entry)) {
        fields.startYear = fields.endYear = QString::number(entry.year);
        fields.startMonth = fields.endMonth = QString::number(entry.month);
    }
    return fields;
}

DialogStep applyLeave(
    Database &db, const DayListChoice &choice, const LeaveFields &fields, Prompter &prompter)
{
    const FieldDate start(fields.startYear, fields.startMonth, fields.startDay);
    const FieldDate end(fields.endYear, fields.endMonth, fields.endDay);

    // An end that is partly typed or empty still takes the single-day path.
    if (start.complete && !end.complete) {
        if (!start.valid()) {
            showBadDate(prompter);
            return DialogStep::StayOpen;
        }
        if (!kindChosen(fields, prompter))
            return DialogStep::StayOpen;
        // One day is added whatever its weekday: the weekend choices are for ranges.
        const EventRecord event
            = leaveEvent(choice.cardText, fields.leaveType, QDate(start.year, start.month, start.day));
        addUndoEvent(db, event, 1);
        insertEvent(db, event);
        return DialogStep::Close;
    }

    // The order is compared before completeness and validity, so partly typed fields compare with
    // whatever the read functions gave them.
    if (end.key() < start.key()) {
        showInputError(
            prompter, QStringLiteral("Data zakończenia nie może być wcześniejsza niż rozpoczęcia!"));
        return DialogStep::StayOpen;
    }
    // An incomplete date keeps the dialog open without any message.
    if (!start.complete || !end.complete)
        return DialogStep::StayOpen;
    if (!start.valid() || !end.valid()) {
        showBadDate(prompter);
        return DialogStep::StayOpen;
    }
    if (!kindChosen(fields, prompter))
        return DialogStep::StayOpen;

    const QDate last(end.year, end.month, end.day);
    uint32_t added = 0;
    // From Friday to Monday with both weekend choices off, Friday is added with n = 1 and Monday
    // with n = 2. The first call truncates the earlier list. When every day is skipped, the undo
    // record is untouched, yet the dialog still closes.
    for (QDate date(start.year, start.month, start.day); date <= last; date = nextDay(date)) {
        const int weekday = date.dayOfWeek();
        if ((weekday == Qt::Sunday && !fields.sundays) || (weekday == Qt::Saturday && !fields.saturdays))
            continue;
        const EventRecord event = leaveEvent(choice.cardText, fields.leaveType, date);
        addUndoEvent(db, event, ++added);
        insertEvent(db, event);
    }
    return DialogStep::Close;
}
