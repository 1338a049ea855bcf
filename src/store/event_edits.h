#pragma once
// What the event dialogs do with their input, apart from the widgets: adding
// one event, editing a day's entry and exit, deleting them. Every check that
// fails raises its box and leaves the table and the undo record as they were.

#include "platform/prompter.h"
#include "store/day_list_choice.h"
#include "store/records.h"

#include <QString>
#include <cstdint>

// What a dialog does after its first button: stay open with the input, or end
// with 1 because the command is done.
enum class DialogStep { StayOpen, Close };

// ----- "Dodanie zdarzenia"

struct AddEventFields {
    QString year;
    QString month;
    QString day;
    QString hour;
    QString minute;
    QString second;
};

// The chosen row's month, when it has an entry; every other field empty.
AddEventFields addEventOpeningFields(const Database &db, const DayListChoice &choice);

// Adds one hand-made event into the month typed. The time is stored as typed:
// only the date is checked.
DialogStep applyAddEvent(
    Database &db, const DayListChoice &choice, const AddEventFields &fields, Prompter &prompter);

// ----- "Edycja zdarzenia"

struct TimeFields {
    QString hour;
    QString minute;
    QString second;
};

struct DayEditFields {
    QString year;
    QString month;
    QString day;
    TimeFields entry;
    TimeFields exit;
};

// One opening of the edit dialog. Each group of time fields stands for one
// event of the day (or for none, when the day has no exit); "Zamień" exchanges
// the groups whole, so after it the entry fields stand for the former exit and
// the exit fields for the former entry. Applying a group that was typed and
// changed replaces the event it stands for; an unchanged group leaves its event
// alone, so a day whose only event is swapped keeps that event as its exit.
class DayEdit {
public:
    DayEdit(const Database &db, const DayListChoice &choice);

    const DayEditFields &openingFields() const { return m_opening; }
    bool swapped() const { return m_swapped; }

    // Exchanges the entry and exit times in fields and in what the edit keeps.
    void swapTimes(DayEditFields &fields);

    DialogStep apply(Database &db, const DayEditFields &fields, Prompter &prompter);

private:
    struct TimeOfDay {
        uint8_t hour = 0;
        uint8_t minute = 0;
        uint8_t second = 0;
    };
    struct Group {
        EventPosition event; // the event the fields stand for; index -1: none
        uint8_t keptType = 0;
        TimeOfDay keptTime;
        // Whether the group's fields hold any time, as they are at this press.
        bool given = false;
        // Kept from one press of the first button to the next while the
        // dialog stays open; only the order checks clear it.
        bool changed = false;

        bool hasEvent() const { return event.index >= 0; }
    };

    bool confirmDateChanges(const DayEditFields &fields, Prompter &prompter);
    static uint32_t readGroup(const TimeFields &fields, Group &group);
    void clearFlags();
    static EventPosition replace(
        Database &db, Group &group, const EventRecord &event, EventPosition &replaced);

    QString m_cardText;
    uint16_t m_keptYear = 0;
    uint8_t m_keptMonth = 0;
    uint8_t m_keptDay = 0;
    Group m_entry;
    Group m_exit;
    bool m_swapped = false;
    DayEditFields m_opening;
};

// ----- "Usuwanie zdarzeń"

enum class DeleteChoice { None, EntryAndExit, Entry, Exit };

// Whether the row has anything the choice would delete: a row without an exit
// offers no exit to delete.
bool deleteChoiceAvailable(const Database &db, const DayListChoice &choice, DeleteChoice what);

DialogStep applyDeleteEvents(
    Database &db, const DayListChoice &choice, DeleteChoice what, Prompter &prompter);
