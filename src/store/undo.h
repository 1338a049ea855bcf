#pragma once
// The single-level undo of the last hand edit of the event table.

#include "store/records.h"

enum UndoKind : uint8_t {
    UndoNothing = 0,
    UndoDeleteOne = 1, // the entry or the exit of a day deleted
    UndoDeleteBoth = 2, // the entry and the exit of a day deleted
    UndoAddOne = 3, // one event added by hand
    UndoEditDay = 4, // a day's entry/exit replaced by new events
    UndoAddLeave = 5, // leave days added
};

// Fills the undo record for kinds 1 to 4. For kinds 1 and 2 the saved types are
// read from the table now, so call it before the events change; for kind 4 the
// saved types are the given ones and the replaced events' positions are kept
// whole. Positions with index -1 are skipped by undoLast.
void setUndo(Database &db, uint8_t kind, const EventPosition &first, const EventPosition &second,
    uint32_t firstSavedType = 0, uint32_t secondSavedType = 0, const EventPosition &replacedEntry = {},
    const EventPosition &replacedExit = {});

// Makes event the n-th (1-based) entry of the kind-5 list, dropping any beyond.
// Call it for events appended to the table: undo marks deleted the newest event
// identical to each entry.
void addUndoEvent(Database &db, const EventRecord &event, uint32_t n);

// Undoes the recorded kind, then sets the kind to 0.
void undoLast(Database &db);
