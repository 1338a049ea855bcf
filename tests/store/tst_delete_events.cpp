// "Usuwanie zdarzeń": what each choice deletes, what its question answers do,
// and the undo it records.

#include "day_edit_support.h"
#include "recording_prompter.h"
#include "store/event_edits.h"
#include "store/event_types.h"
#include "store/undo.h"
#include "test_registry.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets QTest::addColumn and QFETCH carry DeleteChoice values in the data table, because Qt's test
// data needs each column type known to its meta-type system.
Q_DECLARE_METATYPE(DeleteChoice)

namespace {

// The question texts are compared word for word with what the prompter records, so a change to a
// dialog's wording must be made here as well.
const QString BothQuestion = QStringLiteral("Czy na pewno chcesz usunąć to zdarzenie?");
const QString EntryQuestion = QStringLiteral("Czy na pewno chcesz usunąć to zdarzenie wejścia?");
const QString ExitQuestion = QStringLiteral("Czy na pewno chcesz usunąć to zdarzenie wyjścia?");

// NoQuestion scripts no answer at all. It is for rows where the code must either stay silent or
// show only an error box. Yes and No are turned into the scripted PromptAnswer.
enum Answer { NoQuestion, Yes, No };

} // namespace

class TestDeleteEvents : public QObject {
    Q_OBJECT
private slots:
    // The day: index 0 another day's event, 1 the entry, 2 the exit (a hand
    // event) when the row has one. The undo record holds an earlier command
    // that changes nothing when undone.
    void choices_data()
    {
        // Each row gives the choice, the type of the day's entry, whether an exit exists, the
        // scripted answer and the single expected prompt text (empty for none). It also gives
        // whether the dialog closes, the month's events afterwards as index and type, and the undo
        // kind left behind.
        QTest::addColumn<DeleteChoice>("what");
        QTest::addColumn<int>("entryType");
        QTest::addColumn<bool>("withExit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<int>("undoKind");

        const int card = CardEvent;
        // full is the month untouched by the command; entryOnly is the same month when no exit was
        // inserted.
        const QStringList full { u"0 254"_s, u"1 254"_s, u"2 251"_s };
        const QStringList entryOnly { u"0 254"_s, u"1 254"_s };
        // With no choice the user gets an error box, the dialog stays open and the earlier undo
        // record stays in place.
        QTest::newRow("nothing chosen")
            << DeleteChoice::None << card << true << int(NoQuestion) << u"Nie wybrano żadnego pola!"_s
            << false << full << int(UndoDeleteOne);
        QTest::newRow("both, yes") << DeleteChoice::EntryAndExit << card << true << int(Yes) << BothQuestion
                                   << true << QStringList { u"0 254"_s, u"1 0"_s, u"2 1"_s }
                                   << int(UndoDeleteBoth);
        // Refusing the question for both events still closes the dialog, while refusing it for a
        // single event keeps the dialog open.
        QTest::newRow("both, no") << DeleteChoice::EntryAndExit << card << true << int(No) << BothQuestion
                                  << true << full << int(UndoDeleteOne);
        // The both-choice is offered and records UndoDeleteBoth even when the day has no exit, in
        // which case it deletes just the entry.
        QTest::newRow("both without an exit")
            << DeleteChoice::EntryAndExit << card << false << int(Yes) << BothQuestion << true
            << QStringList { u"0 254"_s, u"1 0"_s } << int(UndoDeleteBoth);
        // The undo kind here matches the earlier record, so only the final undo check tells a new
        // record from the old one.
        QTest::newRow("entry, yes") << DeleteChoice::Entry << card << true << int(Yes) << EntryQuestion
                                    << true << QStringList { u"0 254"_s, u"1 0"_s, u"2 251"_s }
                                    << int(UndoDeleteOne);
        QTest::newRow("entry, no") << DeleteChoice::Entry << card << true << int(No) << EntryQuestion << false
                                   << full << int(UndoDeleteOne);
        QTest::newRow("exit, yes") << DeleteChoice::Exit << card << true << int(Yes) << ExitQuestion << true
                                   << QStringList { u"0 254"_s, u"1 254"_s, u"2 1"_s } << int(UndoDeleteOne);
        QTest::newRow("exit, no") << DeleteChoice::Exit << card << true << int(No) << ExitQuestion << false
                                  << full << int(UndoDeleteOne);
        // Asking for the exit of a row that has none shows nothing and changes nothing; the dialog
        // simply stays open.
        QTest::newRow("exit of a row without one") << DeleteChoice::Exit << card << false << int(NoQuestion)
                                                   << u""_s << false << entryOnly << int(UndoDeleteOne);
        // A leave entry, inserted at midnight, is deleted to a different type from the card entry
        // of the "entry, yes" row.
        QTest::newRow("leave row") << DeleteChoice::Entry << int(PlannedLeave) << false << int(Yes)
                                   << EntryQuestion << true << QStringList { u"0 254"_s, u"1 1"_s }
                                   << int(UndoDeleteOne);
    }
    void choices()
    {
        QFETCH(DeleteChoice, what);
        QFETCH(int, entryType);
        QFETCH(bool, withExit);
        QFETCH(int, answer);
        QFETCH(QString, prompt);
        QFETCH(bool, closes);
        QFETCH(QStringList, types);
        QFETCH(int, undoKind);

        Database db;
        // The event of the 9th takes index 0 and must keep its type in every row, which shows that
        // the command touches only the chosen day's events.
        insertEvent(db, makeEvent(CardEvent, 2026, 3, 9, 8));
        // Only card entries get an hour here; the leave entry is inserted at midnight.
        insertEvent(db, makeEvent(uint8_t(entryType), 2026, 3, 10, entryType == CardEvent ? 8 : 0));
        if (withExit)
            insertEvent(db, makeEvent(ManualEvent, 2026, 3, 10, 16));
        // The earlier command's record is set after the inserts. A row that writes nothing
        // therefore leaves exactly this record, and undoLast replays a no-op.
        setUndo(db, UndoDeleteOne, { 2026, 3, 0 }, {});
        const QStringList before = allTypes(db, 2026, 3);
        RecordingPrompter prompter;
        if (answer != NoQuestion)
            prompter.scriptAnswer(answer == Yes ? PromptAnswer::Yes : PromptAnswer::No);

        // The row points at entry index 1 and at exit index 2, or at -1 when the day has no exit.
        const DialogStep step
            = applyDeleteEvents(db, dayChoice(2026, 3, 1, withExit ? 2 : -1), what, prompter);
        QCOMPARE(step, closes ? DialogStep::Close : DialogStep::StayOpen);
        QCOMPARE(prompter.texts(), prompt.isEmpty() ? QStringList() : QStringList { prompt });
        // Error boxes carry an Ok button and the Błąd caption. Questions carry Yes/No and the
        // Pytanie caption, and they are system modal.
        if (!prompt.isEmpty()) {
            const Prompt box = prompter.prompts().first();
            if (answer == NoQuestion) {
                QCOMPARE(box.caption, QStringLiteral("Błąd"));
                QCOMPARE(box.icon, PromptIcon::Error);
                QCOMPARE(box.buttons, PromptButtons::Ok);
            } else {
                QCOMPARE(box.caption, QStringLiteral("Pytanie"));
                QCOMPARE(box.icon, PromptIcon::Question);
                QCOMPARE(box.buttons, PromptButtons::YesNo);
                QVERIFY(box.systemModal);
            }
        }
        QCOMPARE(allTypes(db, 2026, 3), types);
        QCOMPARE(int(db.undo.kind), undoKind);
        // Whatever the row did, one undo must bring the month back to its state before the
        // command, including rows that only replay the earlier no-op record.
        undoLast(db);
        QCOMPARE(allTypes(db, 2026, 3), before);
    }

    void choiceAvailability_data()
    {
        // Indexes point into the two events of 2026-03, and -1 means no event is chosen.
        QTest::addColumn<qint64>("entryIndex");
        QTest::addColumn<qint64>("exitIndex");
        QTest::addColumn<bool>("both");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("exit");
        QTest::newRow("entry and exit") << qint64(0) << qint64(1) << true << true << true;
        QTest::newRow("entry alone") << qint64(0) << qint64(-1) << true << true << false;
        // An exit index beyond the month's two events disables the exit choice, while entry and
        // both stay offered.
        QTest::newRow("exit index past the month") << qint64(0) << qint64(7) << true << true << false;
        // Without an entry nothing is offered, not even the exit choice.
        QTest::newRow("nothing") << qint64(-1) << qint64(-1) << false << false << false;
    }
    void choiceAvailability()
    {
        QFETCH(qint64, entryIndex);
        QFETCH(qint64, exitIndex);
        QFETCH(bool, both);
        QFETCH(bool, entry);
        QFETCH(bool, exit);
        Database db;
        insertEvent(db, makeEvent(CardEvent, 2026, 3, 10, 8));
        insertEvent(db, makeEvent(CardEvent, 2026, 3, 10, 16));
        const DayListChoice choice = dayChoice(2026, 3, entryIndex, exitIndex);
        QCOMPARE(deleteChoiceAvailable(db, choice, DeleteChoice::EntryAndExit), both);
        QCOMPARE(deleteChoiceAvailable(db, choice, DeleteChoice::Entry), entry);
        QCOMPARE(deleteChoiceAvailable(db, choice, DeleteChoice::Exit), exit);
        // The None choice is never offered, whatever the selection.
        QVERIFY(!deleteChoiceAvailable(db, choice, DeleteChoice::None));
    }
};

ZEGARNIK_TEST(TestDeleteEvents);
#include "tst_delete_events.moc"
