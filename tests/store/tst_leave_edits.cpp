// "Dodawanie urlopu/wolnego": one day or a range, the weekend choices, the
// order of the checks, and the undo of the added days.

#include "day_edit_support.h"
#include "recording_prompter.h"
#include "store/event_types.h"
#include "store/leave_edits.h"
#include "store/undo.h"
#include "test_registry.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Error texts are compared word for word with what the prompter recorded.
const QString EndBeforeStart = QStringLiteral("Data zakończenia nie może być wcześniejsza niż rozpoczęcia!");
const QString NoKind = QStringLiteral("Nie wybrano żadnego pola rodzaju urlopu!");
const QString BadDate = QStringLiteral("Niepoprawna data");

// "yyyy-m-d" into three fields; missing parts stay empty.
LeaveFields leaveFields(const QString &start, const QString &end, int type, bool saturdays, bool sundays)
{
    // "2026-12-" splits into "2026", "12" and an empty day; "" splits into one empty part, so all
    // three end fields stay empty and apply reads the entry as a single day.
    const QStringList s = start.split(QLatin1Char('-'));
    const QStringList e = end.split(QLatin1Char('-'));
    LeaveFields fields;
    fields.startYear = s.value(0);
    fields.startMonth = s.value(1);
    fields.startDay = s.value(2);
    fields.endYear = e.value(0);
    fields.endMonth = e.value(1);
    fields.endDay = e.value(2);
    // Type 0 stands for no kind chosen, as the rows expecting NoKind show.
    fields.leaveType = uint8_t(type);
    fields.saturdays = saturdays;
    fields.sundays = sundays;
    return fields;
}

// Every leave event of the table in storage order, as "yyyy-MM-dd type".
QStringList leaveDays(const Database &db)
{
    QStringList days;
    // Deleted events are listed too, so days that undo marked still show, with type 1, in their
    // old order; the card event (type 254 in liveEvents) is left out.
    forEachEvent(db, [&](const EventRecord &e) {
        if (isLeaveType(e.type) || e.type == DeletedEvent)
            days.append(
                QStringLiteral("%1 %2").arg(QDate(e.year, e.month, e.day).toString(Qt::ISODate)).arg(e.type));
    });
    return days;
}

} // namespace

class TestLeaveEdits : public QObject {
    Q_OBJECT
private slots:
    // A chosen row (index 0) gives its year and month to both start and end but no day, kind 0 and
    // both weekend boxes ticked; index -1 leaves the dates empty.
    void openingTakesTheRowsMonthForBothDates()
    {
        Database db;
        insertEvent(db, makeEvent(CardEvent, 2026, 12, 4, 8));
        const LeaveFields fields = leaveOpeningFields(db, dayChoice(2026, 12, 0));
        QCOMPARE(QStringList({ fields.startYear, fields.startMonth, fields.startDay }),
            QStringList({ u"2026"_s, u"12"_s, u""_s }));
        QCOMPARE(QStringList({ fields.endYear, fields.endMonth, fields.endDay }),
            QStringList({ u"2026"_s, u"12"_s, u""_s }));
        QCOMPARE(int(fields.leaveType), 0);
        QVERIFY(fields.saturdays && fields.sundays);

        const LeaveFields empty = leaveOpeningFields(db, dayChoice(2026, 12, -1));
        QVERIFY(empty.startYear.isEmpty() && empty.startMonth.isEmpty() && empty.endYear.isEmpty()
            && empty.endMonth.isEmpty());
    }

    // message is the one error box expected, empty for none; closes tells whether the dialog
    // closes; days lists the leave events, as "yyyy-MM-dd type", expected afterwards.
    void apply_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("saturdays");
        QTest::addColumn<bool>("sundays");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("days");

        const int planned = PlannedLeave;
        // An end with no day counts as a single day; type 176 is HealthLeave as this row expects.
        QTest::newRow("one day") << u"2026-12-3"_s << u"2026-12-"_s << int(HealthLeave) << true << true
                                 << u""_s << true << QStringList { u"2026-12-03 176"_s };
        // 5 December 2026 is a Saturday, yet a single day is added with Saturdays left out: the
        // weekend choices act only on ranges.
        QTest::newRow("one Saturday, Saturdays left out")
            << u"2026-12-5"_s << u""_s << int(LeaveOnDemand) << false << false << u""_s << true
            << QStringList { u"2026-12-05 177"_s };
        QTest::newRow("across the year end")
            << u"2026-12-30"_s << u"2027-1-2"_s << int(UnexcusedAbsence) << true << true << u""_s << true
            << QStringList { u"2026-12-30 179"_s, u"2026-12-31 179"_s, u"2027-01-01 179"_s,
                   u"2027-01-02 179"_s };
        // 4 to 7 December runs Friday to Monday; with Saturdays left out only the 5th is missing.
        QTest::newRow("Friday to Monday, Saturdays left out")
            << u"2026-12-4"_s << u"2026-12-7"_s << planned << false << true << u""_s << true
            << QStringList { u"2026-12-04 178"_s, u"2026-12-06 178"_s, u"2026-12-07 178"_s };
        QTest::newRow("Friday to Monday, Sundays left out")
            << u"2026-12-4"_s << u"2026-12-7"_s << planned << true << false << u""_s << true
            << QStringList { u"2026-12-04 178"_s, u"2026-12-05 178"_s, u"2026-12-07 178"_s };
        QTest::newRow("across the end of a leap February")
            << u"2028-2-28"_s << u"2028-3-1"_s << planned << true << true << u""_s << true
            << QStringList { u"2028-02-28 178"_s, u"2028-02-29 178"_s, u"2028-03-01 178"_s };
        // A one-day range on a Sunday with Sundays left out adds nothing, unlike a single day, yet
        // still closes.
        QTest::newRow("one Sunday as a range, Sundays left out")
            << u"2026-12-6"_s << u"2026-12-6"_s << planned << true << false << u""_s << true << QStringList();
        QTest::newRow("a weekend, both left out") << u"2026-12-12"_s << u"2026-12-13"_s << planned << false
                                                  << false << u""_s << true << QStringList();
        // Kind 0 here too, but the date order is reported first, so that check comes before the
        // kind check.
        QTest::newRow("end before start, before the missing kind")
            << u"2026-12-7"_s << u"2026-12-4"_s << 0 << true << true << EndBeforeStart << false
            << QStringList();
        QTest::newRow("end in an earlier year") << u"2027-1-2"_s << u"2026-12-30"_s << planned << true << true
                                                << EndBeforeStart << false << QStringList();
        QTest::newRow("no kind, one day")
            << u"2026-12-4"_s << u""_s << 0 << true << true << NoKind << false << QStringList();
        QTest::newRow("no kind, range")
            << u"2026-12-4"_s << u"2026-12-7"_s << 0 << true << true << NoKind << false << QStringList();
        QTest::newRow("31 June") << u"2026-6-31"_s << u""_s << planned << true << true << BadDate << false
                                 << QStringList();
        // An impossible date is reported before the missing kind.
        QTest::newRow("31 June, before the missing kind")
            << u"2026-6-31"_s << u""_s << 0 << true << true << BadDate << false << QStringList();
        QTest::newRow("range ending on 31 June") << u"2026-6-1"_s << u"2026-6-31"_s << planned << true << true
                                                 << BadDate << false << QStringList();
        // Both dates exist, yet a range reaching into 2100 is reported as a bad date, so accepted
        // years end before 2100.
        QTest::newRow("range from 2099 into 2100") << u"2099-12-30"_s << u"2100-1-2"_s << planned << true
                                                   << true << BadDate << false << QStringList();
        // Nothing typed and a missing start day close nothing and show no box.
        QTest::newRow("nothing typed")
            << u""_s << u""_s << planned << true << true << u""_s << false << QStringList();
        QTest::newRow("start day missing")
            << u"2026-12-"_s << u"2026-12-7"_s << planned << true << true << u""_s << false << QStringList();
    }
    void apply()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, type);
        QFETCH(bool, saturdays);
        QFETCH(bool, sundays);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        QFETCH(QStringList, days);

        Database db;
        // One card event on 1 December, and an earlier AddOne undo pointing to index 5 past it;
        // rows that add nothing must leave that undo exactly as it was.
        insertEvent(db, makeEvent(CardEvent, 2026, 12, 1, 8));
        setUndo(db, UndoAddOne, { 2026, 12, 5 }, {}); // an earlier command, pointing past the table
        const UndoRecord undoBefore = db.undo;
        RecordingPrompter prompter;
        // The chosen row (index 0) does not decide the dates; the typed fields do.
        const DialogStep step = applyLeave(
            db, dayChoice(2026, 12, 0), leaveFields(start, end, type, saturdays, sundays), prompter);
        QCOMPARE(step, closes ? DialogStep::Close : DialogStep::StayOpen);
        QCOMPARE(prompter.texts(), message.isEmpty() ? QStringList() : QStringList { message });
        // Every box shown is an error with a single OK button.
        for (const Prompt &box : prompter.prompts()) {
            QCOMPARE(box.caption, QStringLiteral("Błąd"));
            QCOMPARE(box.icon, PromptIcon::Error);
            QCOMPARE(box.buttons, PromptButtons::Ok);
        }
        QCOMPARE(leaveDays(db), days);

        bool wellFormed = true;
        forEachEvent(db, [&](const EventRecord &e) {
            if (!isLeaveType(e.type))
                return;
            // Each added leave lies at midnight with origin 0, data bytes 5 to 7 zero and the card
            // makeEvent gives when no card is passed.
            wellFormed = wellFormed && e.hour == 0 && e.minute == 0 && e.second == 0 && e.origin == 0
                && e.data[5] == 0 && e.data[6] == 0 && e.data[7] == 0
                && e.card() == makeEvent(0, 2026, 1, 1).card();
        });
        QVERIFY(wellFormed);

        // With no day added the earlier undo keeps its kind and index and gains no added events.
        if (days.isEmpty()) {
            QCOMPARE(int(db.undo.kind), int(undoBefore.kind));
            QCOMPARE(db.undo.first.index, undoBefore.first.index);
            QVERIFY(db.undo.addedEvents.empty());
            return;
        }
        // The undo list holds one entry per added day.
        QCOMPARE(int(db.undo.kind), int(UndoAddLeave));
        QCOMPARE(db.undo.addedEvents.size(), size_t(days.size()));
        undoLast(db);
        QStringList undone;
        for (const QString &day : days)
            undone.append(day.left(10) + QStringLiteral(" 1"));
        QCOMPARE(leaveDays(db), undone);
        // Only the original card event is left live in December.
        QCOMPARE(liveEvents(db, 2026, 12), QStringList { u"0 08:00:00 254"_s });
    }

    // A new leave list replaces the one of an earlier leave command.
    void undoCoversOnlyTheLastCommand()
    {
        // The first command adds 1 to 4 December, the second only the 10th; the second's list
        // replaces the first, so undo deletes just the 10th and the four earlier days stay live at
        // indexes 0 to 3.
        Database db;
        RecordingPrompter prompter;
        const DayListChoice choice = dayChoice(2026, 12, -1);
        QCOMPARE(applyLeave(db, choice, leaveFields(u"2026-12-1"_s, u"2026-12-4"_s, PlannedLeave, true, true),
                     prompter),
            DialogStep::Close);
        QCOMPARE(
            applyLeave(db, choice, leaveFields(u"2026-12-10"_s, u""_s, HealthLeave, true, true), prompter),
            DialogStep::Close);
        QCOMPARE(db.undo.addedEvents.size(), size_t(1));
        undoLast(db);
        QCOMPARE(liveEvents(db, 2026, 12),
            QStringList(
                { u"0 00:00:00 178"_s, u"1 00:00:00 178"_s, u"2 00:00:00 178"_s, u"3 00:00:00 178"_s }));
    }

    // Undo deletes the days the command added, even where the day already
    // had an event of the same time and card: another leave, a deleted one,
    // a hand event at midnight.
    void undoDeletesTheAddedDaysOnly_data()
    {
        QTest::addColumn<int>("olderType");
        QTest::newRow("another kind of leave") << int(HealthLeave);
        QTest::newRow("the same leave, deleted") << int(DeletedEvent);
        QTest::newRow("hand event at midnight") << int(ManualEvent);
    }
    void undoDeletesTheAddedDaysOnly()
    {
        QFETCH(int, olderType);
        Database db;
        // The older event on the 8th at midnight is inserted first, so the added leave of that day
        // sorts after it.
        insertEvent(db, makeEvent(uint8_t(olderType), 2026, 12, 8, 0));
        RecordingPrompter prompter;
        QCOMPARE(applyLeave(db, dayChoice(2026, 12, 0),
                     leaveFields(u"2026-12-7"_s, u"2026-12-9"_s, PlannedLeave, true, true), prompter),
            DialogStep::Close);
        // Index 0 is the older event, 1 the 7th, 2 the added 8th, 3 the 9th.
        QCOMPARE(typeAt(db, 2026, 12, 2), int(PlannedLeave)); // the 8th
        undoLast(db);
        // Undo marks indexes 1 to 3 deleted and leaves the older event at index 0 with its type.
        QCOMPARE(allTypes(db, 2026, 12),
            QStringList({ QStringLiteral("0 %1").arg(olderType), u"1 1"_s, u"2 1"_s, u"3 1"_s }));
    }
};

ZEGARNIK_TEST(TestLeaveEdits);
#include "tst_leave_edits.moc"
