// "Edycja zdarzenia": which events an edit replaces, the checks that keep the
// dialog open, the date questions, "Zamień", and the undo of every outcome.

#include "day_edit_support.h"
#include "recording_prompter.h"
#include "store/event_edits.h"
#include "store/event_types.h"
#include "store/undo.h"
#include "test_registry.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// These are the error texts the edit dialog must show exactly, and each of them keeps the dialog
// open.
const QString ExitWithoutEntry
    = QStringLiteral("Nie można dodać zdarzenia wyjścia, jeżeli nie dodano czasu wejścia");
const QString EntryNotBeforeExit
    = QStringLiteral("Zdarzenie wejścia musi mieć miejsce przed zdarzeniem wyjścia");
// The date questions come in year, month, day order, one for each changed part of the date, as the
// refusal and move tests check.
const QString YearQuestion = QStringLiteral("Zmieniono rok zdarzenia. Czy na pewno chcesz dokonać zmiany?");
const QString MonthQuestion
    = QStringLiteral("Zmieniono miesiąc zdarzenia. Czy na pewno chcesz dokonać zmiany?");
const QString DayQuestion = QStringLiteral("Zmieniono dzień zdarzenia. Czy na pewno chcesz dokonać zmiany?");

// "h:m:s" into the three fields; "" leaves them empty.
TimeFields timeFields(const QString &text)
{
    // An empty text yields three empty fields, which the dialog treats as no time at all rather
    // than as midnight.
    if (text.isEmpty())
        return {};
    // QStringList::value gives an empty string for a missing part, so "7" or "9::" leave the
    // minute and second empty. The "an hour alone" row shows 9 with an empty minute and second
    // stored as 09:00:00.
    const QStringList parts = text.split(QLatin1Char(':'));
    return { parts.value(0), parts.value(1), parts.value(2) };
}

// 2026-03-10: index 0 another day's event, 1 the entry at 08:00, 2 the exit
// at 16:00 when the day has one. The undo record holds an earlier command that
// changes nothing when undone, so that an edit which leaves it is seen.
struct EditedDay {
    Database db;
    RecordingPrompter prompter;
    DayListChoice choice;

    // entryType and exitType let a test build hand events in place of card events, which changes
    // the type a replaced event is deleted to.
    explicit EditedDay(bool withExit, uint8_t entryType = CardEvent, uint8_t exitType = CardEvent)
    {
        insertEvent(db, makeEvent(CardEvent, 2026, 3, 9, 8));
        insertEvent(db, makeEvent(entryType, 2026, 3, 10, 8));
        if (withExit)
            insertEvent(db, makeEvent(exitType, 2026, 3, 10, 16));
        // Exit index -1 tells the dialog that the day has no exit.
        choice = dayChoice(2026, 3, 1, withExit ? 2 : -1);
        setUndo(db, UndoDeleteOne, { 2026, 3, 0 }, {});
    }
};

} // namespace

class TestEditEvent : public QObject {
    Q_OBJECT
private slots:
    void openingFillsTheFieldsFromTheRow()
    {
        EditedDay full(true);
        DayEdit edit(full.db, full.choice);
        const DayEditFields fields = edit.openingFields();
        // The fields hold plain numbers without padding: month "3" and minute "0".
        QCOMPARE(QStringList({ fields.year, fields.month, fields.day }),
            QStringList({ u"2026"_s, u"3"_s, u"10"_s }));
        QCOMPARE(QStringList({ fields.entry.hour, fields.entry.minute, fields.entry.second }),
            QStringList({ u"8"_s, u"0"_s, u"0"_s }));
        QCOMPARE(QStringList({ fields.exit.hour, fields.exit.minute, fields.exit.second }),
            QStringList({ u"16"_s, u"0"_s, u"0"_s }));
        QVERIFY(!edit.swapped());

        EditedDay entryOnly(false);
        const DayEditFields noExit = DayEdit(entryOnly.db, entryOnly.choice).openingFields();
        // Without an exit the exit fields stay empty rather than showing 00:00:00.
        QVERIFY(noExit.exit.hour.isEmpty() && noExit.exit.minute.isEmpty() && noExit.exit.second.isEmpty());
        QCOMPARE(noExit.entry.hour, QStringLiteral("8"));
    }

    void swapExchangesTheTimesAndTogglesBack()
    {
        EditedDay day(true);
        DayEdit edit(day.db, day.choice);
        DayEditFields fields = edit.openingFields();
        // A minute typed before the swap travels with its time and ends up in the exit fields.
        // This shows that the swap moves the current field contents, not the stored times.
        fields.entry.minute = QStringLiteral("15");
        edit.swapTimes(fields);
        QVERIFY(edit.swapped());
        QCOMPARE(fields.entry.hour, QStringLiteral("16"));
        QCOMPARE(fields.exit.hour, QStringLiteral("8"));
        QCOMPARE(fields.exit.minute, QStringLiteral("15"));
        // A swap does not touch the date fields.
        QCOMPARE(fields.day, QStringLiteral("10"));
        // A second swap restores the fields and clears the swapped flag.
        edit.swapTimes(fields);
        QVERIFY(!edit.swapped());
        QCOMPARE(fields.entry.hour, QStringLiteral("8"));
        QCOMPARE(fields.entry.minute, QStringLiteral("15"));
    }

    // One row per outcome: what the time fields hold when "Zastosuj" is
    // pressed ("keep": as the dialog put them there, after any swaps), the day
    // the table then lists, and the day after undo.
    void apply_data()
    {
        // withExit chooses the day, and swaps is how many times "Zamień" is pressed before typing.
        // entry and exit hold "keep", "" for emptied fields, or "h:m:s". message is the expected
        // error (empty on success), and the last two columns are the 10th's live events after
        // apply and after undo.
        QTest::addColumn<bool>("withExit");
        QTest::addColumn<int>("swaps");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("exit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("day");
        QTest::addColumn<QStringList>("dayAfterUndo");

        // Live events read as index, time and type; the 08:00 and 16:00 card events sit at indexes
        // 1 and 2.
        const QStringList full { u"1 08:00:00 254"_s, u"2 16:00:00 254"_s };
        const QStringList entryOnly { u"1 08:00:00 254"_s };
        QTest::newRow("nothing changed") << true << 0 << u"keep"_s << u"keep"_s << u""_s << full << full;
        // A changed time makes the old event drop out of the live list and adds a new one at the
        // month's next index, 3, with a different type from the card events. The untouched exit
        // stays as it was.
        QTest::newRow("entry changed") << true << 0 << u"7:30:0"_s << u"keep"_s << u""_s
                                       << QStringList { u"2 16:00:00 254"_s, u"3 07:30:00 251"_s } << full;
        QTest::newRow("exit changed") << true << 0 << u"keep"_s << u"17:0:0"_s << u""_s
                                      << QStringList { u"1 08:00:00 254"_s, u"3 17:00:00 251"_s } << full;
        // With both times changed, the new entry takes index 3 and the new exit index 4.
        QTest::newRow("both changed") << true << 0 << u"7:30:0"_s << u"17:0:0"_s << u""_s
                                      << QStringList { u"3 07:30:00 251"_s, u"4 17:00:00 251"_s } << full;
        QTest::newRow("an hour alone") << true << 0 << u"9::"_s << u"keep"_s << u""_s
                                       << QStringList { u"2 16:00:00 254"_s, u"3 09:00:00 251"_s } << full;
        // A change in the seconds alone is enough to replace the entry.
        QTest::newRow("only the seconds") << true << 0 << u"8:0:30"_s << u"keep"_s << u""_s
                                          << QStringList { u"2 16:00:00 254"_s, u"3 08:00:30 251"_s } << full;
        // Emptying the exit field does not delete the existing exit: the 16:00 event stays live
        // and only the entry is replaced.
        QTest::newRow("exit emptied, entry changed")
            << true << 0 << u"7:0:0"_s << u""_s << u""_s
            << QStringList { u"2 16:00:00 254"_s, u"3 07:00:00 251"_s } << full;
        // Times are not range-checked, so 25:70:99 is written as typed.
        QTest::newRow("time stored as typed")
            << true << 0 << u"keep"_s << u"25:70:99"_s << u""_s
            << QStringList { u"1 08:00:00 254"_s, u"3 25:70:99 251"_s } << full;
        // Emptying the entry while an exit remains is refused.
        QTest::newRow("exit without entry")
            << true << 0 << u""_s << u"keep"_s << ExitWithoutEntry << full << full;
        // The entry must be strictly earlier than the exit: equal times are refused, and so is an
        // entry one second after the exit.
        QTest::newRow("entry equal to exit")
            << true << 0 << u"16:0:0"_s << u"keep"_s << EntryNotBeforeExit << full << full;
        QTest::newRow("entry after exit")
            << true << 0 << u"16:0:1"_s << u"keep"_s << EntryNotBeforeExit << full << full;
        // Typing an exit for a day without one adds it at index 2, the month's next index, while
        // the entry stays; undo leaves the entry alone.
        QTest::newRow("missing exit typed")
            << false << 0 << u"keep"_s << u"16:0:0"_s << u""_s
            << QStringList { u"1 08:00:00 254"_s, u"2 16:00:00 251"_s } << entryOnly;
        QTest::newRow("missing exit, entry changed")
            << false << 0 << u"7:0:0"_s << u""_s << u""_s << QStringList { u"2 07:00:00 251"_s } << entryOnly;
        // An empty exit on a day without one is no change, so nothing is written.
        QTest::newRow("missing exit, nothing typed")
            << false << 0 << u"keep"_s << u""_s << u""_s << entryOnly << entryOnly;

        // Swapped, the entry fields stand for the former exit and the exit
        // fields for the former entry.
        QTest::newRow("swap, earlier entry typed")
            << false << 1 << u"7:0:0"_s << u"keep"_s << u""_s
            << QStringList { u"1 08:00:00 254"_s, u"2 07:00:00 251"_s } << entryOnly;
        // Here the 08:30 exit takes index 2 and the 07:00 entry index 3, and the former 08:00
        // event is no longer live.
        QTest::newRow("swap, earlier entry and another exit typed")
            << false << 1 << u"7:0:0"_s << u"8:30:0"_s << u""_s
            << QStringList { u"2 08:30:00 251"_s, u"3 07:00:00 251"_s } << entryOnly;
        // After a swap on an entry-only day the entry fields are empty, so the untouched 08:00
        // exit is refused as an exit without an entry.
        QTest::newRow("swap, no entry typed")
            << false << 1 << u"keep"_s << u"keep"_s << ExitWithoutEntry << entryOnly << entryOnly;
        QTest::newRow("swap, entry at the exit's time")
            << false << 1 << u"8:0:0"_s << u"keep"_s << EntryNotBeforeExit << entryOnly << entryOnly;
        // Swapping a full day puts 16:00 before 08:00, which the order check refuses.
        QTest::newRow("swap of a full day")
            << true << 1 << u"keep"_s << u"keep"_s << EntryNotBeforeExit << full << full;
        // The 08:00 event now in the exit fields stays live, the former 16:00 exit drops out of
        // the live list, and the new 07:00 entry takes index 3.
        QTest::newRow("swap of a full day, earlier entry typed")
            << true << 1 << u"7:0:0"_s << u"keep"_s << u""_s
            << QStringList { u"1 08:00:00 254"_s, u"3 07:00:00 251"_s } << full;
        // Two swaps cancel each other, so this row ends like "entry changed".
        QTest::newRow("swapped back") << true << 2 << u"7:0:0"_s << u"keep"_s << u""_s
                                      << QStringList { u"2 16:00:00 254"_s, u"3 07:00:00 251"_s } << full;
    }
    void apply()
    {
        QFETCH(bool, withExit);
        QFETCH(int, swaps);
        QFETCH(QString, entry);
        QFETCH(QString, exit);
        QFETCH(QString, message);
        QFETCH(QStringList, day);
        QFETCH(QStringList, dayAfterUndo);

        EditedDay d(withExit);
        const QStringList before = allTypes(d.db, 2026, 3);
        DayEdit edit(d.db, d.choice);
        DayEditFields fields = edit.openingFields();
        // Swaps come before typing, so typed values overwrite whatever the swap put in the fields.
        for (int i = 0; i < swaps; ++i)
            edit.swapTimes(fields);
        if (entry != QLatin1String("keep"))
            fields.entry = timeFields(entry);
        if (exit != QLatin1String("keep"))
            fields.exit = timeFields(exit);

        const DialogStep step = edit.apply(d.db, fields, d.prompter);
        // On a refusal the dialog stays open with one error box, the month is untouched and the
        // earlier undo record survives.
        if (!message.isEmpty()) {
            QCOMPARE(step, DialogStep::StayOpen);
            QCOMPARE(d.prompter.texts(), QStringList { message });
            QCOMPARE(d.prompter.prompts().first().caption, QStringLiteral("Błąd"));
            QCOMPARE(d.prompter.prompts().first().icon, PromptIcon::Error);
            QCOMPARE(allTypes(d.db, 2026, 3), before);
            QCOMPARE(int(d.db.undo.kind), int(UndoDeleteOne));
            return;
        }
        QCOMPARE(step, DialogStep::Close);
        QVERIFY(d.prompter.prompts().isEmpty());
        QCOMPARE(liveEvents(d.db, 2026, 3, 10), day);
        // The other day's event at index 0 must keep its type after apply and after undo.
        QCOMPARE(typeAt(d.db, 2026, 3, 0), int(CardEvent));
        // Whether anything was written is judged from the whole month listing, deleted types
        // included.
        const bool written = allTypes(d.db, 2026, 3) != before;
        // Nothing written, nothing to undo: the earlier command's undo stays.
        QCOMPARE(int(d.db.undo.kind), int(written ? UndoEditDay : UndoDeleteOne));
        // When nothing was written, this undo replays the earlier no-op record, so dayAfterUndo
        // equals the starting day.
        undoLast(d.db);
        QCOMPARE(liveEvents(d.db, 2026, 3, 10), dayAfterUndo);
        QCOMPARE(typeAt(d.db, 2026, 3, 0), int(CardEvent));
    }

    // A replaced event is deleted as its type says; undo gives it that type back.
    void replacedEventsKeepTheirTypeForUndo_data()
    {
        // entry is "keep" or a new entry time, and the exit is always moved to 17:15. entryAfter
        // and exitAfter are the expected types at indexes 1 and 2 after apply.
        QTest::addColumn<int>("entryType");
        QTest::addColumn<int>("exitType");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("entryAfter");
        QTest::addColumn<int>("exitAfter");
        // A replaced card event becomes DeletedCardEvent, and a replaced hand event becomes
        // DeletedEvent.
        QTest::newRow("card exit") << int(CardEvent) << int(CardEvent) << u"keep"_s << int(CardEvent)
                                   << int(DeletedCardEvent);
        QTest::newRow("hand exit") << int(CardEvent) << int(ManualEvent) << u"keep"_s << int(CardEvent)
                                   << int(DeletedEvent);
        QTest::newRow("hand entry and card exit")
            << int(ManualEvent) << int(CardEvent) << u"7:0:0"_s << int(DeletedEvent) << int(DeletedCardEvent);
    }
    void replacedEventsKeepTheirTypeForUndo()
    {
        QFETCH(int, entryType);
        QFETCH(int, exitType);
        QFETCH(QString, entry);
        QFETCH(int, entryAfter);
        QFETCH(int, exitAfter);
        EditedDay d(true, uint8_t(entryType), uint8_t(exitType));
        DayEdit edit(d.db, d.choice);
        DayEditFields fields = edit.openingFields();
        if (entry != QLatin1String("keep"))
            fields.entry = timeFields(entry);
        fields.exit = timeFields(QStringLiteral("17:15:0"));
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::Close);
        QCOMPARE(typeAt(d.db, 2026, 3, 1), entryAfter);
        QCOMPARE(typeAt(d.db, 2026, 3, 2), exitAfter);
        // The new exit lands at index 3 when only the exit is written, and at index 4 when a new
        // entry took index 3.
        const int64_t newExit = entry == QLatin1String("keep") ? 3 : 4;
        // New events are written as hand events, whatever the type of the event they replace.
        QCOMPARE(typeAt(d.db, 2026, 3, newExit), int(ManualEvent));
        undoLast(d.db);
        // Undo gives each replaced event its former type back and turns the new exit into
        // DeletedEvent.
        QCOMPARE(typeAt(d.db, 2026, 3, 1), entryType);
        QCOMPARE(typeAt(d.db, 2026, 3, 2), exitType);
        QCOMPARE(typeAt(d.db, 2026, 3, newExit), int(DeletedEvent));
    }

    // A "Nie" to any date question keeps the dialog and the table as they were.
    void refusedDateQuestion_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("questions");
        // questions lists every question asked; the last one gets "Nie" and any before it get
        // "Tak".
        QTest::newRow("year") << u"2027"_s << u"3"_s << u"10"_s << QStringList { YearQuestion };
        QTest::newRow("month") << u"2026"_s << u"4"_s << u"10"_s << QStringList { MonthQuestion };
        QTest::newRow("day") << u"2026"_s << u"3"_s << u"11"_s << QStringList { DayQuestion };
        QTest::newRow("month after a yes to the year")
            << u"2027"_s << u"4"_s << u"10"_s << QStringList { YearQuestion, MonthQuestion };
        QTest::newRow("day after two yeses")
            << u"2027"_s << u"4"_s << u"11"_s << QStringList { YearQuestion, MonthQuestion, DayQuestion };
    }
    void refusedDateQuestion()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QStringList, questions);
        EditedDay d(true);
        const QStringList before = allTypes(d.db, 2026, 3);
        DayEdit edit(d.db, d.choice);
        DayEditFields fields = edit.openingFields();
        fields.year = year;
        fields.month = month;
        fields.day = day;
        // The test scripts one Yes for each question before the refused one, then the No.
        for (int i = 1; i < questions.size(); ++i)
            d.prompter.scriptAnswer(PromptAnswer::Yes);
        d.prompter.scriptAnswer(PromptAnswer::No);
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::StayOpen);
        QCOMPARE(d.prompter.texts(), questions);
        for (const Prompt &question : d.prompter.prompts()) {
            QCOMPARE(question.caption, QStringLiteral("Pytanie"));
            QCOMPARE(question.icon, PromptIcon::Question);
            QCOMPARE(question.buttons, PromptButtons::YesNo);
            // Date questions are top-most but not system modal, unlike the delete questions.
            QVERIFY(question.topMost);
            QVERIFY(!question.systemModal);
        }
        QCOMPARE(allTypes(d.db, 2026, 3), before);
        QVERIFY(d.db.years.size() == 27); // nothing went into 2027
        // A refusal leaves the earlier undo record in place.
        QCOMPARE(int(d.db.undo.kind), int(UndoDeleteOne));
    }

    // Moving the day writes both events on the new date; undo restores the
    // former pair in March and deletes the new one wherever it went.
    void movingTheDay_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        // questions counts the changed parts of the date, one question each: only the day, then
        // month and day, then all three.
        QTest::addColumn<int>("questions");
        QTest::newRow("another day") << u"2026"_s << u"3"_s << u"12"_s << 1;
        QTest::newRow("another month") << u"2026"_s << u"4"_s << u"2"_s << 2;
        QTest::newRow("another year") << u"2027"_s << u"1"_s << u"5"_s << 3;
    }
    void movingTheDay()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(int, questions);
        EditedDay d(true);
        // Another card's event on 2026-04-03 takes April's index 0, so a pair moved into April
        // starts at index 1.
        insertEvent(d.db, makeEvent(CardEvent, 2026, 4, 3, 8, 0, 0, { 9, 9, 9, 9, 9 })); // someone else
        DayEdit edit(d.db, d.choice);
        DayEditFields fields = edit.openingFields();
        fields.year = year;
        fields.month = month;
        fields.day = day;
        for (int i = 0; i < questions; ++i)
            d.prompter.scriptAnswer(PromptAnswer::Yes);
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::Close);
        QCOMPARE(d.prompter.texts().size(), questions);

        const uint32_t y = year.toUInt(), m = month.toUInt();
        // The first new index depends on the target month. March already holds 0 to 2, so it is 3.
        // April holds the other card's event, so it is 1. January 2027 is empty, so it is 0.
        const int firstNew = m == 3 ? 3 : (m == 4 ? 1 : 0);
        // Both events leave the 10th, and the moved pair is written as new hand events at the
        // original times.
        QCOMPARE(liveEvents(d.db, 2026, 3, 10), QStringList());
        QCOMPARE(liveEvents(d.db, y, m, day.toInt()),
            QStringList({ QStringLiteral("%1 08:00:00 251").arg(firstNew),
                QStringLiteral("%1 16:00:00 251").arg(firstNew + 1) }));
        QCOMPARE(int(d.db.undo.kind), int(UndoEditDay));

        undoLast(d.db);
        QCOMPARE(liveEvents(d.db, 2026, 3, 10), QStringList({ u"1 08:00:00 254"_s, u"2 16:00:00 254"_s }));
        // Undo deletes the new copies in the target month and leaves the other card's April event
        // as it was.
        QCOMPARE(typeAt(d.db, y, m, firstNew), int(DeletedEvent));
        QCOMPARE(typeAt(d.db, y, m, firstNew + 1), int(DeletedEvent));
        QCOMPARE(typeAt(d.db, 2026, 4, 0), int(CardEvent));
    }

    // A date that does not exist is refused after the questions; the dialog
    // stays, and a corrected date is asked about again and applied.
    void impossibleDateKeepsTheDialog()
    {
        EditedDay d(true);
        const QStringList before = allTypes(d.db, 2026, 3);
        DayEdit edit(d.db, d.choice);
        DayEditFields fields = edit.openingFields();
        // Only the month and day change, so just two questions come before the date error.
        fields.month = QStringLiteral("2");
        fields.day = QStringLiteral("31");
        d.prompter.scriptAnswer(PromptAnswer::Yes);
        d.prompter.scriptAnswer(PromptAnswer::Yes);
        // After both Yes answers, the date 2026-02-31 is refused with "Niepoprawna data" and
        // nothing is written.
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::StayOpen);
        QCOMPARE(d.prompter.texts(), QStringList({ MonthQuestion, DayQuestion, u"Niepoprawna data"_s }));
        QCOMPARE(allTypes(d.db, 2026, 3), before);

        // Once cleared, the prompter needs fresh answers, because the same two questions are asked
        // again for the corrected date.
        d.prompter.clear();
        fields.day = QStringLiteral("28");
        d.prompter.scriptAnswer(PromptAnswer::Yes);
        d.prompter.scriptAnswer(PromptAnswer::Yes);
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::Close);
        // February held nothing before, so the moved pair takes indexes 0 and 1.
        QCOMPARE(liveEvents(d.db, 2026, 2), QStringList({ u"0 08:00:00 251"_s, u"1 16:00:00 251"_s }));
    }

    // A "Tak" marks both events changed, and the mark outlives a later "Nie":
    // with the date put back, both are written again at their own times. Undo
    // must then delete the new copies, not the former events they resemble.
    void changeMarksOutliveARefusal()
    {
        EditedDay d(true);
        DayEdit edit(d.db, d.choice);
        DayEditFields fields = edit.openingFields();
        // The year and month change; the year question gets a Yes and the month question a No, so
        // the dialog stays open.
        fields.year = QStringLiteral("2027");
        fields.month = QStringLiteral("4");
        d.prompter.scriptAnswer(PromptAnswer::Yes);
        d.prompter.scriptAnswer(PromptAnswer::No);
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::StayOpen);

        // With the opening values back, no question is asked, yet both events still count as
        // changed from the earlier Yes.
        fields = edit.openingFields();
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::Close);
        // There are still only two texts, the earlier two questions, and nothing new.
        QCOMPARE(d.prompter.texts().size(), 2);
        // Both events are written again at 3 and 4 with unchanged times, and the originals become
        // DeletedCardEvent.
        QCOMPARE(liveEvents(d.db, 2026, 3, 10), QStringList({ u"3 08:00:00 251"_s, u"4 16:00:00 251"_s }));
        QCOMPARE(typeAt(d.db, 2026, 3, 1), int(DeletedCardEvent));
        QCOMPARE(typeAt(d.db, 2026, 3, 2), int(DeletedCardEvent));
        // Undo must bring back indexes 1 and 2 as live events, which means it acts on the copies
        // at 3 and 4.
        undoLast(d.db);
        QCOMPARE(liveEvents(d.db, 2026, 3, 10), QStringList({ u"1 08:00:00 254"_s, u"2 16:00:00 254"_s }));
    }

    // Time fields emptied after a refused press hold no time: the entry is
    // not written again at midnight, and an exit alone is refused.
    void emptiedFieldsAfterARefusalAreNoTime()
    {
        EditedDay d(true);
        DayEdit edit(d.db, d.choice);
        DayEditFields fields = edit.openingFields();
        // The test types a new entry and an impossible day; the day question is answered Yes, and
        // the date is then refused.
        fields.entry = timeFields(u"7:0:0"_s);
        fields.day = u"32"_s;
        d.prompter.scriptAnswer(PromptAnswer::Yes);
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::StayOpen);
        QCOMPARE(d.prompter.texts(), QStringList({ DayQuestion, u"Niepoprawna data"_s }));

        d.prompter.clear();
        // The day goes back to 10, so no date question is asked. The entry is emptied while the
        // exit remains, which is refused.
        fields.day = u"10"_s;
        fields.entry = {};
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::StayOpen);
        QCOMPARE(d.prompter.texts(), QStringList { ExitWithoutEntry });

        d.prompter.clear();
        // With both time fields empty, nothing is written and the earlier undo record stays.
        fields.exit = {};
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::Close);
        QVERIFY(d.prompter.prompts().isEmpty());
        QCOMPARE(liveEvents(d.db, 2026, 3, 10), QStringList({ u"1 08:00:00 254"_s, u"2 16:00:00 254"_s }));
        QCOMPARE(int(d.db.undo.kind), int(UndoDeleteOne));
    }

    // The order checks clear the change marks: a typing mistake corrected
    // back to the former time writes nothing.
    void orderCheckClearsTheChangeMarks()
    {
        EditedDay d(true);
        DayEdit edit(d.db, d.choice);
        DayEditFields fields = edit.openingFields();
        // 18:00 is after the 16:00 exit, so the first press is refused.
        fields.entry.hour = QStringLiteral("18");
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::StayOpen);
        QCOMPARE(d.prompter.texts(), QStringList { EntryNotBeforeExit });
        // Corrected back to 08:00, the second press finds no change and writes nothing, so the
        // refusal left no change mark behind.
        fields.entry.hour = QStringLiteral("8");
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::Close);
        QCOMPARE(liveEvents(d.db, 2026, 3, 10), QStringList({ u"1 08:00:00 254"_s, u"2 16:00:00 254"_s }));
        QCOMPARE(int(d.db.undo.kind), int(UndoDeleteOne));
    }

    // A day with an entry and a leave day: the empty exit fields are no event
    // of that day, and undo of the entry's edit leaves the leave alone.
    void undoLeavesTheDaysOtherEventsAlone()
    {
        EditedDay d(false);
        // A leave at index 2 and a midnight hand event at index 3 share the day with the entry,
        // and neither is the chosen exit.
        insertEvent(d.db, makeEvent(PlannedLeave, 2026, 3, 10, 0)); // 2
        insertEvent(d.db, makeEvent(ManualEvent, 2026, 3, 10, 0)); // 3: a hand event at midnight
        DayEdit edit(d.db, d.choice);
        DayEditFields fields = edit.openingFields();
        fields.entry = timeFields(QStringLiteral("7:0:0"));
        // The exit fields are empty and the day has no chosen exit, so only the entry is replaced;
        // the midnight hand event is not treated as the exit.
        QCOMPARE(edit.apply(d.db, fields, d.prompter), DialogStep::Close);
        undoLast(d.db);
        // After undo the entry is back, the leave and the midnight event are live as before, and
        // the 07:00 copy is gone.
        QCOMPARE(liveEvents(d.db, 2026, 3, 10),
            QStringList({ u"1 08:00:00 254"_s, u"2 00:00:00 178"_s, u"3 00:00:00 251"_s }));
    }
};

ZEGARNIK_TEST(TestEditEvent);
#include "tst_edit_event.moc"
