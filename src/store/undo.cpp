#include "store/undo.h"

#include "store/event_table.h"
#include "store/event_types.h"

void setUndo(Database &db, uint8_t kind, const EventPosition &first, const EventPosition &second,
    uint32_t firstSavedType, uint32_t secondSavedType, const EventPosition &replacedEntry,
    const EventPosition &replacedExit)
{
    UndoRecord &undo = db.undo;
    undo.kind = kind;
    undo.first = first;
    undo.second = second;
    undo.firstSavedType = firstSavedType;
    undo.secondSavedType = secondSavedType;
    undo.replacedEntry = replacedEntry;
    undo.replacedExit = replacedExit;
    if (kind == UndoDeleteOne || kind == UndoDeleteBoth) {
        if (const EventRecord *event = eventAt(db, first))
            undo.firstSavedType = event->type;
        if (const EventRecord *event = eventAt(db, second); event && kind == UndoDeleteBoth)
            undo.secondSavedType = event->type;
    }
}

void addUndoEvent(Database &db, const EventRecord &event, uint32_t n)
{
    if (n == 0)
        return;
    std::vector<EventRecord> &list = db.undo.addedEvents;
    list.resize(n - 1);
    list.push_back(event);
    db.undo.kind = UndoAddLeave;
}

static void setType(Database &db, const EventPosition &position, uint32_t type)
{
    if (EventRecord *event = eventAt(db, position))
        event->type = uint8_t(type);
}

// The leave days were appended last, and a download never appends an event the
// table already has, so the newest event with the same time and card is the one
// added. The first such event may be an older one of that day: another kind of
// leave, a deleted leave or a hand event at midnight, which undo must not touch.
static int64_t newestIdenticalEvent(const Database &db, const EventRecord &event)
{
    const MonthSlot *slot = db.monthSlot(event.year, event.month);
    if (!slot)
        return -1;
    for (int64_t index = int64_t(slot->count()) - 1; index >= 0; --index) {
        if (sameEvent(slot->events[size_t(index)], event))
            return index;
    }
    return -1;
}

void undoLast(Database &db)
{
    UndoRecord &undo = db.undo;
    switch (undo.kind) {
    case UndoDeleteOne:
        setType(db, undo.first, undo.firstSavedType);
        break;
    case UndoDeleteBoth:
        setType(db, undo.first, undo.firstSavedType);
        setType(db, undo.second, undo.secondSavedType);
        break;
    case UndoAddOne:
        setType(db, undo.first, DeletedEvent);
        break;
    case UndoEditDay:
        setType(db, undo.first, DeletedEvent);
        setType(db, undo.second, DeletedEvent);
        setType(db, undo.replacedEntry, undo.firstSavedType);
        setType(db, undo.replacedExit, undo.secondSavedType);
        break;
    case UndoAddLeave:
        for (const EventRecord &added : undo.addedEvents) {
            const int64_t index = newestIdenticalEvent(db, added);
            if (index >= 0)
                setType(db, { added.year, added.month, index }, DeletedEvent);
        }
        break;
    default:
        break;
    }
    undo.kind = UndoNothing;
}
