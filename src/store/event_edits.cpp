#include "store/event_edits.h"

#include "store/cards.h"
#include "store/dialog_input.h"
#include "store/edit_prompts.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "store/undo.h"

namespace {

QString decimal(uint32_t value)
{
    return QString::number(value);
}

EventRecord manualEvent(const QString &cardText, const QString &year, const QString &month,
    const QString &day, const QString &hour, const QString &minute, const QString &second)
{
    EventRecord event;
    event.type = ManualEvent;
    event.year = readYearField(year);
    event.month = readByteField(month);
    event.day = readByteField(day);
    event.hour = readByteField(hour);
    event.minute = readByteField(minute);
    event.second = readByteField(second);
    event.setCard(textToCard(cardText));
    event.origin = 0;
    return event;
}

// Inserts the event and answers where it went. The undo record keeps that
// position rather than looking the event up again: an older event with the
// same time and card (a card event, a deleted one, a leave at midnight) would
// be found first, and undo would then mark it instead of the added one.
EventPosition appendEvent(Database &db, const EventRecord &event)
{
    const MonthSlot *slot = db.monthSlot(event.year, event.month);
    const int64_t index = slot ? int64_t(slot->count()) : 0;
    insertEvent(db, event);
    const EventPosition position { event.year, event.month, index };
    if (!eventAt(db, position))
        return {};
    return position;
}

// The position when an event lies there, otherwise the "no event" position.
EventPosition existingPosition(const Database &db, uint32_t year, uint32_t month, int64_t index)
{
    const EventPosition position { year, month, index };
    return eventAt(db, position) ? position : EventPosition {};
}

} // namespace

// ----- "Dodanie zdarzenia"

AddEventFields addEventOpeningFields(const Database &db, const DayListChoice &choice)
{
    AddEventFields fields;
    EventRecord entry;
    if (!getEvent(db, choice.year, choice.month, choice.entryIndex, entry)) {
        fields.year = decimal(entry.year);
        fields.month = decimal(entry.month);
    }
    return fields;
}

DialogStep applyAddEvent(
    Database &db, const DayListChoice &choice, const AddEventFields &fields, Prompter &prompter)
{
    const EventRecord event = manualEvent(
        choice.cardText, fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
    if (!isValidEventDate(event.year, event.month, event.day)) {
        showInputError(prompter, QStringLiteral("Niepoprawna data"));
        return DialogStep::StayOpen;
    }
    const EventPosition added = appendEvent(db, event);
    setUndo(db, UndoAddOne, added, {});
    return DialogStep::Close;
}

// ----- "Edycja zdarzenia"

DayEdit::DayEdit(const Database &db, const DayListChoice &choice)
    : m_cardText(choice.cardText)
{
    EventRecord entry;
    if (!getEvent(db, choice.year, choice.month, choice.entryIndex, entry)) {
        m_keptYear = entry.year;
        m_keptMonth = entry.month;
        m_keptDay = entry.day;
        m_entry.event = { choice.year, choice.month, choice.entryIndex };
        m_entry.keptType = entry.type;
        m_entry.keptTime = { entry.hour, entry.minute, entry.second };
        m_opening.year = decimal(entry.year);
        m_opening.month = decimal(entry.month);
        m_opening.day = decimal(entry.day);
        m_opening.entry = { decimal(entry.hour), decimal(entry.minute), decimal(entry.second) };
    }
    EventRecord exit;
    if (choice.exitIndex != -1 && !getEvent(db, choice.year, choice.month, choice.exitIndex, exit)) {
        m_exit.event = { choice.year, choice.month, choice.exitIndex };
        m_exit.keptType = exit.type;
        m_exit.keptTime = { exit.hour, exit.minute, exit.second };
        m_opening.exit = { decimal(exit.hour), decimal(exit.minute), decimal(exit.second) };
    }
}

void DayEdit::swapTimes(DayEditFields &fields)
{
    std::swap(fields.entry, fields.exit);
    std::swap(m_entry, m_exit);
    m_swapped = !m_swapped;
}

bool DayEdit::confirmDateChanges(const DayEditFields &fields, Prompter &prompter)
{
    struct DatePart {
        bool differs;
        const char16_t *question;
    };
    const DatePart parts[] = {
        { readYearField(fields.year) != m_keptYear,
            u"Zmieniono rok zdarzenia. Czy na pewno chcesz dokonać zmiany?" },
        { readByteField(fields.month) != m_keptMonth,
            u"Zmieniono miesiąc zdarzenia. Czy na pewno chcesz dokonać zmiany?" },
        { readByteField(fields.day) != m_keptDay,
            u"Zmieniono dzień zdarzenia. Czy na pewno chcesz dokonać zmiany?" },
    };
    for (const DatePart &part : parts) {
        if (!part.differs)
            continue;
        if (!confirmed(prompter, QString::fromUtf16(part.question), { false, true }))
            return false;
        // The day moves: both events are written again on the new date.
        m_entry.changed = true;
        m_exit.changed = true;
    }
    return true;
}

// Reads one group of time fields into its flags; answers the time in seconds.
uint32_t DayEdit::readGroup(const TimeFields &fields, Group &group)
{
    const QString *texts[] = { &fields.hour, &fields.minute, &fields.second };
    const uint8_t kept[] = { group.keptTime.hour, group.keptTime.minute, group.keptTime.second };
    const uint32_t weights[] = { 3600, 60, 1 };
    uint32_t seconds = 0;
    // Read afresh at every press: fields emptied after a refused press are
    // no time, and must not come back as a midnight event.
    group.given = false;
    for (int i = 0; i < 3; ++i) {
        if (texts[i]->isEmpty())
            continue;
        const uint8_t value = readByteField(*texts[i]);
        group.given = true;
        seconds += weights[i] * value;
        // Without an event any time typed is new.
        if (!group.hasEvent() || value != kept[i])
            group.changed = true;
    }
    return seconds;
}

void DayEdit::clearFlags()
{
    m_entry.given = m_entry.changed = false;
    m_exit.given = m_exit.changed = false;
}

// Writes the group's event again when it was typed and changed: the event the
// group stands for is deleted and the new one inserted. Answers the new event's
// position and sets replaced to the deleted one; both stay "no event" when the
// group is left as it was.
EventPosition DayEdit::replace(Database &db, Group &group, const EventRecord &event, EventPosition &replaced)
{
    if (!group.given || !group.changed)
        return {};
    if (group.hasEvent() && !deleteEvent(db, group.event.year, group.event.month, group.event.index))
        replaced = group.event;
    return appendEvent(db, event);
}

DialogStep DayEdit::apply(Database &db, const DayEditFields &fields, Prompter &prompter)
{
    const EventRecord newEntry = manualEvent(m_cardText, fields.year, fields.month, fields.day,
        fields.entry.hour, fields.entry.minute, fields.entry.second);
    const EventRecord newExit = manualEvent(m_cardText, fields.year, fields.month, fields.day,
        fields.exit.hour, fields.exit.minute, fields.exit.second);

    if (!confirmDateChanges(fields, prompter))
        return DialogStep::StayOpen;

    const uint32_t entrySeconds = readGroup(fields.entry, m_entry);
    const uint32_t exitSeconds = readGroup(fields.exit, m_exit);
    if (m_exit.given && !m_entry.given) {
        showInputError(
            prompter, QStringLiteral("Nie można dodać zdarzenia wyjścia, jeżeli nie dodano czasu wejścia"));
        clearFlags();
        return DialogStep::StayOpen;
    }
    if (m_exit.given && entrySeconds >= exitSeconds) {
        showInputError(
            prompter, QStringLiteral("Zdarzenie wejścia musi mieć miejsce przed zdarzeniem wyjścia"));
        clearFlags();
        return DialogStep::StayOpen;
    }
    if (!isValidEventDate(newEntry.year, newEntry.month, newEntry.day)) {
        showInputError(prompter, QStringLiteral("Niepoprawna data"));
        return DialogStep::StayOpen;
    }

    EventPosition addedEntry, addedExit, replacedEntry, replacedExit;
    if (m_swapped) {
        addedExit = replace(db, m_exit, newExit, replacedExit);
        addedEntry = replace(db, m_entry, newEntry, replacedEntry);
    } else {
        addedEntry = replace(db, m_entry, newEntry, replacedEntry);
        addedExit = replace(db, m_exit, newExit, replacedExit);
    }
    // Nothing written, nothing to undo: the previous undo still fits the table.
    if (addedEntry.index >= 0 || addedExit.index >= 0) {
        setUndo(db, UndoEditDay, addedEntry, addedExit, m_entry.keptType, m_exit.keptType, replacedEntry,
            replacedExit);
    }
    return DialogStep::Close;
}

// ----- "Usuwanie zdarzeń"

namespace {

struct RowEvents {
    EventPosition entry;
    EventPosition exit;
};

RowEvents rowEvents(const Database &db, const DayListChoice &choice)
{
    return { existingPosition(db, choice.year, choice.month, choice.entryIndex),
        existingPosition(db, choice.year, choice.month, choice.exitIndex) };
}

bool deleteOne(Database &db, const EventPosition &position, const QString &question, Prompter &prompter)
{
    if (!confirmed(prompter, question, { true, false }))
        return false;
    setUndo(db, UndoDeleteOne, position, {});
    deleteEvent(db, position.year, position.month, position.index);
    return true;
}

} // namespace

bool deleteChoiceAvailable(const Database &db, const DayListChoice &choice, DeleteChoice what)
{
    const RowEvents row = rowEvents(db, choice);
    switch (what) {
    case DeleteChoice::EntryAndExit:
        return row.entry.index >= 0 || row.exit.index >= 0;
    case DeleteChoice::Entry:
        return row.entry.index >= 0;
    case DeleteChoice::Exit:
        return row.exit.index >= 0;
    case DeleteChoice::None:
        break;
    }
    return false;
}

DialogStep applyDeleteEvents(Database &db, const DayListChoice &choice, DeleteChoice what, Prompter &prompter)
{
    if (what == DeleteChoice::None) {
        showInputError(prompter, QStringLiteral("Nie wybrano żadnego pola!"));
        return DialogStep::StayOpen;
    }
    // A choice with nothing behind it (the exit of a row that has none) asks
    // nothing and records no undo of nothing; the dialog offers it disabled.
    if (!deleteChoiceAvailable(db, choice, what))
        return DialogStep::StayOpen;

    const RowEvents row = rowEvents(db, choice);
    switch (what) {
    case DeleteChoice::EntryAndExit:
        if (confirmed(
                prompter, QStringLiteral("Czy na pewno chcesz usunąć to zdarzenie?"), { true, false })) {
            setUndo(db, UndoDeleteBoth, row.entry, row.exit);
            deleteEvent(db, row.entry.year, row.entry.month, row.entry.index);
            deleteEvent(db, row.exit.year, row.exit.month, row.exit.index);
        }
        return DialogStep::Close;
    case DeleteChoice::Entry:
        return deleteOne(db, row.entry, QStringLiteral("Czy na pewno chcesz usunąć to zdarzenie wejścia?"),
                   prompter)
            ? DialogStep::Close
            : DialogStep::StayOpen;
    case DeleteChoice::Exit:
        return deleteOne(
                   db, row.exit, QStringLiteral("Czy na pewno chcesz usunąć to zdarzenie wyjścia?"), prompter)
            ? DialogStep::Close
            : DialogStep::StayOpen;
    case DeleteChoice::None:
        break;
    }
    return DialogStep::StayOpen;
}
