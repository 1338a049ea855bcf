/*
 * Exercises undo of the table edits: each case fills a Database with insertEvent, performs deletes
 * or inserts, records what to undo with setUndo or addUndoEvent, calls undoLast and reads the
 * types back by month and index through typeAt. Deleting marks an event with a deleted type
 * instead of removing it, so indexes stay stable, and undo restores or marks events at those
 * positions. Undo kinds covered are one or two deletes, one added event, a day edit within and
 * across months, and lists of added leave days. After undoLast the undo kind is UndoNothing, so a
 * second call changes nothing.
 */
#include "event_builders.h"
#include "store/event_types.h"
#include "store/undo.h"
#include "test_registry.h"

#include <QTest>

namespace {

int typeAt(const Database &db, uint32_t year, uint32_t month, int64_t index)
{
    EventRecord e;
    // getEvent returns nonzero on failure, so -1 stands for an index outside that month's events.
    return getEvent(db, year, month, index, e) ? -1 : e.type;
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void deleteOneAndUndo()
    {
        Database db;
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 4, 8));
        // Positions are given as year, month and index within that month.
        setUndo(db, UndoDeleteOne, { 2024, 3, 0 }, {});
        deleteEvent(db, 2024, 3, 0);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(DeletedCardEvent));
        undoLast(db);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(CardEvent));
        QCOMPARE(int(db.undo.kind), int(UndoNothing));
        // A second undo finds nothing to do.
        deleteEvent(db, 2024, 3, 0);
        // The undo kind is already UndoNothing, so the repeated delete stays in place.
        undoLast(db);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(DeletedCardEvent));
    }

    void deleteBothAndUndo()
    {
        Database db;
        insertEvent(db, makeEvent(ManualEvent, 2024, 3, 4, 8));
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 4, 16));
        setUndo(db, UndoDeleteBoth, { 2024, 3, 0 }, { 2024, 3, 1 });
        deleteEvent(db, 2024, 3, 0);
        deleteEvent(db, 2024, 3, 1);
        undoLast(db);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(ManualEvent));
        QCOMPARE(typeAt(db, 2024, 3, 1), int(CardEvent));
    }

    void addOneAndUndoMarksTheFirstIdenticalEvent()
    {
        Database db;
        const EventRecord event = makeEvent(ManualEvent, 2024, 3, 4, 8);
        insertEvent(db, event);
        insertEvent(db, event); // the same time and card typed again
        // findEvent returns index 0, the first of the two identical events, so undo marks that one
        // and leaves index 1 live.
        setUndo(db, UndoAddOne, { 2024, 3, findEvent(db, event) }, {});
        undoLast(db);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(DeletedEvent));
        QCOMPARE(typeAt(db, 2024, 3, 1), int(ManualEvent));
    }

    void editInTheSameMonth()
    {
        Database db;
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 4, 8)); // 0 replaced entry
        insertEvent(db, makeEvent(ManualEvent, 2024, 3, 4, 16)); // 1 replaced exit
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 5, 8)); // 2 untouched
        // The edit marks the old pair deleted and adds a new pair.
        deleteEvent(db, 2024, 3, 0);
        deleteEvent(db, 2024, 3, 1);
        insertEvent(db, makeEvent(ManualEvent, 2024, 3, 4, 7));
        insertEvent(db, makeEvent(ManualEvent, 2024, 3, 4, 15));
        // The new pair sits at indexes 3 and 4; the old types, entry CardEvent and exit
        // ManualEvent, and the old positions 0 and 1 tell undo what to restore there.
        setUndo(db, UndoEditDay, { 2024, 3, 3 }, { 2024, 3, 4 }, CardEvent, ManualEvent, { 2024, 3, 0 },
            { 2024, 3, 1 });
        undoLast(db);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(CardEvent));
        QCOMPARE(typeAt(db, 2024, 3, 1), int(ManualEvent));
        QCOMPARE(typeAt(db, 2024, 3, 2), int(CardEvent));
        QCOMPARE(typeAt(db, 2024, 3, 3), int(DeletedEvent));
        QCOMPARE(typeAt(db, 2024, 3, 4), int(DeletedEvent));
    }

    // The edit moved the day from March to April: the replaced events lie in
    // March, and undo must restore exactly them and touch nothing in April.
    void editThatMovedTheDayToAnotherMonth()
    {
        Database db;
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 31, 8)); // March 0: replaced entry
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 31, 16)); // March 1: replaced exit
        insertEvent(db, makeEvent(DeletedEvent, 2024, 4, 1, 8)); // April 0: an older deleted event
        insertEvent(db, makeEvent(DeletedEvent, 2024, 4, 1, 9)); // April 1
        deleteEvent(db, 2024, 3, 0);
        deleteEvent(db, 2024, 3, 1);
        insertEvent(db, makeEvent(ManualEvent, 2024, 4, 1, 8, 5)); // April 2
        insertEvent(db, makeEvent(ManualEvent, 2024, 4, 1, 16)); // April 3
        // The new pair lies in April but the replaced one in March; undo restores both March
        // events as CardEvent and marks April 2 and 3 deleted, leaving April 0 and 1 as they were.
        setUndo(db, UndoEditDay, { 2024, 4, 2 }, { 2024, 4, 3 }, CardEvent, CardEvent, { 2024, 3, 0 },
            { 2024, 3, 1 });
        undoLast(db);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(CardEvent));
        QCOMPARE(typeAt(db, 2024, 3, 1), int(CardEvent));
        QCOMPARE(typeAt(db, 2024, 4, 0), int(DeletedEvent));
        QCOMPARE(typeAt(db, 2024, 4, 1), int(DeletedEvent));
        QCOMPARE(typeAt(db, 2024, 4, 2), int(DeletedEvent));
        QCOMPARE(typeAt(db, 2024, 4, 3), int(DeletedEvent));
    }

    void editWithAMissingExitSkipsIt()
    {
        Database db;
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 4, 8));
        deleteEvent(db, 2024, 3, 0);
        insertEvent(db, makeEvent(ManualEvent, 2024, 3, 4, 7));
        insertEvent(db, makeEvent(ManualEvent, 2024, 3, 4, 15));
        // An exit index of -1 with type 0 means the day had no exit, so undo restores only the
        // entry.
        setUndo(
            db, UndoEditDay, { 2024, 3, 1 }, { 2024, 3, 2 }, CardEvent, 0, { 2024, 3, 0 }, { 2024, 3, -1 });
        undoLast(db);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(CardEvent));
        QCOMPARE(typeAt(db, 2024, 3, 1), int(DeletedEvent));
        QCOMPARE(typeAt(db, 2024, 3, 2), int(DeletedEvent));
    }

    void leaveListIsUndoneByIdentity()
    {
        Database db;
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 1, 8));
        // Counting from 1 starts a new list and sets the undo kind to UndoAddLeave.
        uint32_t n = 0;
        for (int day = 4; day <= 8; ++day) {
            const EventRecord leave = makeEvent(PlannedLeave, 2024, 3, day, 0);
            insertEvent(db, leave);
            addUndoEvent(db, leave, ++n);
        }
        QCOMPARE(int(db.undo.kind), int(UndoAddLeave));
        QCOMPARE(db.undo.addedEvents.size(), size_t(5));
        undoLast(db);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(CardEvent));
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(typeAt(db, 2024, 3, i), int(DeletedEvent));
        QCOMPARE(int(db.undo.kind), int(UndoNothing));
    }

    // The day already had an event of the same time and card (another kind of
    // leave): undo deletes the leave that was added, not the older event.
    void leaveListSkipsOlderIdenticalEvents()
    {
        Database db;
        insertEvent(db, makeEvent(HealthLeave, 2024, 3, 4, 0));
        const EventRecord leave = makeEvent(PlannedLeave, 2024, 3, 4, 0);
        insertEvent(db, leave);
        // The HealthLeave at the same time comes first; undo matches the added PlannedLeave
        // including its type, so index 1 is marked, not index 0.
        addUndoEvent(db, leave, 1);
        undoLast(db);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(HealthLeave));
        QCOMPARE(typeAt(db, 2024, 3, 1), int(DeletedEvent));
    }

    void addUndoEventRestartsTheList()
    {
        Database db;
        addUndoEvent(db, makeEvent(PlannedLeave, 2024, 3, 1), 1);
        addUndoEvent(db, makeEvent(PlannedLeave, 2024, 3, 2), 2);
        addUndoEvent(db, makeEvent(PlannedLeave, 2024, 3, 3), 3);
        // A count of 1 restarts the list, dropping the three March days; only the 9 May leave
        // remains.
        addUndoEvent(db, makeEvent(HealthLeave, 2024, 5, 9), 1);
        QCOMPARE(db.undo.addedEvents.size(), size_t(1));
        QCOMPARE(int(db.undo.addedEvents[0].day), 9);
    }

    void positionsOutsideTheTableAreSkipped()
    {
        Database db;
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 4, 8));
        // Index 5 lies past the one event of March 2024 and 2031 has no events; both positions are
        // skipped, nothing changes, and the undo kind is still cleared.
        setUndo(db, UndoDeleteBoth, { 2024, 3, 5 }, { 2031, 1, 0 });
        undoLast(db);
        QCOMPARE(typeAt(db, 2024, 3, 0), int(CardEvent));
        QCOMPARE(int(db.undo.kind), int(UndoNothing));
    }
};

ZEGARNIK_TEST(TestUndo);
#include "tst_undo.moc"
