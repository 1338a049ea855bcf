// "Dodanie zdarzenia": the date check, the month the event goes into, the
// time kept as typed, and the undo of the added event.

#include "day_edit_support.h"
#include "recording_prompter.h"
#include "store/event_edits.h"
#include "store/event_types.h"
#include "store/undo.h"
#include "test_registry.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the dialog's text fields in the order year, month, day, hour, minute, second. Omitted
// time fields stay empty strings.
AddEventFields typed(const QString &year, const QString &month, const QString &day, const QString &hour = {},
    const QString &minute = {}, const QString &second = {})
{
    return { year, month, day, hour, minute, second };
}

} // namespace

class TestAddEvent : public QObject {
    Q_OBJECT
private slots:
    // The year and month come from the event at the row's entry index. No entry (-1), or an index
    // past the month's only event (5), leaves them empty. The day and time always start empty.
    void openingTakesTheMonthOfTheRowsEntry_data()
    {
        QTest::addColumn<int>("entryIndex");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::newRow("entry") << 0 << u"2026"_s << u"3"_s;
        QTest::newRow("no entry") << -1 << u""_s << u""_s;
        QTest::newRow("index past the month") << 5 << u""_s << u""_s;
    }
    void openingTakesTheMonthOfTheRowsEntry()
    {
        QFETCH(int, entryIndex);
        QFETCH(QString, year);
        QFETCH(QString, month);
        Database db;
        // The only event of March 2026, so just index 0 exists.
        insertEvent(db, makeEvent(CardEvent, 2026, 3, 10, 8));
        const AddEventFields fields = addEventOpeningFields(db, dayChoice(2026, 3, entryIndex));
        QCOMPARE(fields.year, year);
        QCOMPARE(fields.month, month);
        QVERIFY(fields.day.isEmpty());
        QVERIFY(fields.hour.isEmpty());
        QVERIFY(fields.minute.isEmpty());
        QVERIFY(fields.second.isEmpty());
    }

    // Accepted dates run from 2000 to 2099 and must be real calendar days with leap years. Blanks
    // around the numbers are ignored.
    void dateCheck_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("30 April") << u"2026"_s << u"4"_s << u"30"_s << true;
        QTest::newRow("31 April") << u"2026"_s << u"4"_s << u"31"_s << false;
        QTest::newRow("29 February, leap year") << u"2028"_s << u"2"_s << u"29"_s << true;
        QTest::newRow("29 February, common year") << u"2026"_s << u"2"_s << u"29"_s << false;
        QTest::newRow("29 February 2000") << u"2000"_s << u"2"_s << u"29"_s << true;
        QTest::newRow("first day of 2000") << u"2000"_s << u"1"_s << u"1"_s << true;
        QTest::newRow("last day of 2099") << u"2099"_s << u"12"_s << u"31"_s << true;
        QTest::newRow("2100") << u"2100"_s << u"1"_s << u"1"_s << false;
        QTest::newRow("1999") << u"1999"_s << u"12"_s << u"31"_s << false;
        QTest::newRow("month 13") << u"2026"_s << u"13"_s << u"1"_s << false;
        QTest::newRow("day 0") << u"2026"_s << u"5"_s << u"0"_s << false;
        QTest::newRow("day left empty") << u"2026"_s << u"5"_s << u""_s << false;
        QTest::newRow("letters") << u"rok"_s << u"5"_s << u"1"_s << false;
        QTest::newRow("blanks around") << u" 2026 "_s << u" 5"_s << u"1 "_s << true;
    }
    void dateCheck()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(bool, accepted);
        Database db;
        RecordingPrompter prompter;
        // Entry -1 means no row is selected, and the time is typed as 8:05:09.
        const DialogStep step = applyAddEvent(
            db, dayChoice(2026, 3, -1), typed(year, month, day, u"8"_s, u"5"_s, u"9"_s), prompter);
        if (!accepted) {
            QCOMPARE(step, DialogStep::StayOpen);
            QCOMPARE(prompter.texts(), QStringList { u"Niepoprawna data"_s });
            const Prompt box = prompter.prompts().first();
            QCOMPARE(box.caption, QStringLiteral("Błąd"));
            QCOMPARE(box.icon, PromptIcon::Error);
            QCOMPARE(box.buttons, PromptButtons::Ok);
            // A rejected date stores nothing and leaves no undo step.
            QVERIFY(db.years.empty());
            QCOMPARE(int(db.undo.kind), int(UndoNothing));
            return;
        }
        QCOMPARE(step, DialogStep::Close);
        QVERIFY(prompter.prompts().isEmpty());
        // The event lands in the typed month, which was empty, so it is at index 0.
        const uint32_t y = year.trimmed().toUInt(), m = month.trimmed().toUInt();
        EventRecord added;
        QVERIFY(!getEvent(db, y, m, 0, added));
        QCOMPARE(int(added.type), int(ManualEvent));
        QCOMPARE(int(added.day), day.trimmed().toInt());
        QCOMPARE(int(added.hour), 8);
        QCOMPARE(int(added.minute), 5);
        QCOMPARE(int(added.second), 9);
        // The added event gets the day choice's card, the same one `makeEvent` uses by default.
        QVERIFY(added.card() == makeEvent(0, 2026, 1, 1).card());
        // Bytes 5 to 7 of the record and its origin must all be zero.
        QCOMPARE(int(added.data[5]) + added.data[6] + added.data[7], 0);
        QCOMPARE(int(added.origin), 0);
    }

    // 25:70:99 is not range-checked and comes back from the store unchanged.
    void timeIsStoredAsTyped()
    {
        Database db;
        RecordingPrompter prompter;
        QCOMPARE(applyAddEvent(db, dayChoice(2026, 3, -1),
                     typed(u"2026"_s, u"3"_s, u"10"_s, u"25"_s, u"70"_s, u"99"_s), prompter),
            DialogStep::Close);
        QCOMPARE(liveEvents(db, 2026, 3), QStringList { u"0 25:70:99 251"_s });
    }

    // The selected row is in March but the typed month is April. The event goes into April, March
    // keeps its one event, and the undo step points at April, index 0.
    void eventGoesIntoTheMonthTyped()
    {
        Database db;
        insertEvent(db, makeEvent(CardEvent, 2026, 3, 10, 8));
        RecordingPrompter prompter;
        const DayListChoice march = dayChoice(2026, 3, 0);
        QCOMPARE(
            applyAddEvent(db, march, typed(u"2026"_s, u"4"_s, u"1"_s, u"7"_s), prompter), DialogStep::Close);
        QCOMPARE(liveEvents(db, 2026, 3), QStringList { u"0 08:00:00 254"_s });
        QCOMPARE(liveEvents(db, 2026, 4), QStringList { u"0 07:00:00 251"_s });
        QCOMPARE(int(db.undo.kind), int(UndoAddOne));
        QCOMPARE(db.undo.first.year, 2026u);
        QCOMPARE(db.undo.first.month, 4u);
        QCOMPARE(db.undo.first.index, int64_t(0));
    }

    // Undo removes the event the dialog added, even when an older event of the
    // same time and card lies earlier in the month.
    void undoRemovesTheAddedEvent_data()
    {
        // -1 adds no older event. Otherwise an event of that type goes on the same card, day and
        // hour as the one the dialog will add.
        QTest::addColumn<int>("olderType");
        QTest::addColumn<int>("hour");
        QTest::newRow("no older twin") << -1 << 8;
        QTest::newRow("card event at that second") << int(CardEvent) << 8;
        QTest::newRow("deleted event at that second") << int(DeletedCardEvent) << 8;
        QTest::newRow("leave day, added at midnight") << int(PlannedLeave) << 0;
    }
    void undoRemovesTheAddedEvent()
    {
        QFETCH(int, olderType);
        QFETCH(int, hour);
        Database db;
        // An event on day 9, so the month has a row at index 0 for the day choice.
        insertEvent(db, makeEvent(CardEvent, 2026, 3, 9, 8)); // another day
        if (olderType >= 0)
            insertEvent(db, makeEvent(uint8_t(olderType), 2026, 3, 10, hour));
        const QStringList before = allTypes(db, 2026, 3);
        RecordingPrompter prompter;
        QCOMPARE(applyAddEvent(db, dayChoice(2026, 3, 0),
                     typed(u"2026"_s, u"3"_s, u"10"_s, QString::number(hour)), prompter),
            DialogStep::Close);
        // The added event follows every event already in the month, so its index is the size of
        // `before`.
        const int64_t added = int64_t(before.size());
        QCOMPARE(typeAt(db, 2026, 3, added), int(ManualEvent));
        // Undo must mark the added index as deleted, not an older event on the same card and
        // second.
        undoLast(db);
        QCOMPARE(typeAt(db, 2026, 3, added), int(DeletedEvent));
        // Every event stored before the addition keeps its type.
        QCOMPARE(allTypes(db, 2026, 3).mid(0, before.size()), before);
    }
};

ZEGARNIK_TEST(TestAddEvent);
#include "tst_add_event.moc"
