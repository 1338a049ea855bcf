// The event commands: the dialog each opens, the save after an applied
// change, the refresh of the window, and undo.

#include "controller_fixture.h"
#include "controllers/events_controller.h"
#include "event_builders.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "store/undo.h"
#include "test_files.h"
#include "test_registry.h"

#include <QFile>
#include <QTest>

namespace {

// Five card bytes with only the last one set. Every event these tests insert is stamped with this
// card.
const CardBytes Anna { 0, 0, 0, 0, 1 };

using Command = void (EventsController::*)(const DayListChoice &);

} // namespace

// Registers the member-function pointer type with Qt's metatype system, so a QTest data column can
// hold the command that each row runs.
Q_DECLARE_METATYPE(Command)

class TestEventsController : public QObject {
    Q_OBJECT

    static uint8_t savedTypeOfFirstMarchEvent(const QString &path)
    {
        // Decodes into a fresh Database rather than f.db, so the check sees only what reached the
        // file and not the controller's in-memory state.
        Database saved;
        decodeEventFile(saved, readTestFile(path));
        const MonthSlot *march = saved.monthSlot(2024, 3);
        // 0xFF is returned when the file holds no March 2024 slot, so a missing month is never
        // dereferenced as a null slot.
        return march ? march->events[0].type : 0xFF;
    }

private slots:
    // Each row pairs a command with the dialog name it must open, the result the dialog returns,
    // and whether the day list must be refreshed. Result 1 is the applied case and 2 the cancelled
    // one, as the file check in the test relies on.
    void dialogsOpenWithTheDayListChoice_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("refreshed");
        // Add and leave rebuild the day list whatever the dialog returned;
        // edit and delete only after a change.
        QTest::newRow("add applied") << &EventsController::addEvent << "addEvent" << 1 << true;
        QTest::newRow("add cancelled") << &EventsController::addEvent << "addEvent" << 2 << true;
        QTest::newRow("leave cancelled") << &EventsController::addLeave << "addLeave" << 2 << true;
        QTest::newRow("edit applied") << &EventsController::editEvent << "editEvent" << 1 << true;
        QTest::newRow("edit cancelled") << &EventsController::editEvent << "editEvent" << 2 << false;
        QTest::newRow("delete applied") << &EventsController::deleteEvents << "deleteEvents" << 1 << true;
        QTest::newRow("delete cancelled") << &EventsController::deleteEvents << "deleteEvents" << 2 << false;
    }
    void dialogsOpenWithTheDayListChoice()
    {
        QFETCH(Command, command);
        QFETCH(QString, dialog);
        QFETCH(int, result);
        QFETCH(bool, refreshed);
        ControllerFixture f;
        EventsController controller({ f.db, f.dialogs, f.view, f.prompter, f.log });
        f.dialogs.result = result;
        // The dialog action inserts a manual event into f.db, giving the controller a real change
        // that it would have to save when the result is 1.
        f.dialogs.action = [&] { insertEvent(f.db, makeEvent(ManualEvent, 2024, 3, 4, 8, 0, 0, Anna)); };
        // The choice carries card text, employee text, year 2024, month 3 and the indices 4 and 7.
        // The checks below expect the texts and both indices to reach the dialog unchanged, as
        // entryIndex and exitIndex.
        const DayListChoice choice { QStringLiteral("0000000001"), QStringLiteral("Adamska Anna A-1"), 2024,
            3, 4, 7 };

        (controller.*command)(choice);

        QCOMPARE(f.dialogs.opened, QStringList { dialog });
        QCOMPARE(f.dialogs.lastChoice.cardText, choice.cardText);
        QCOMPARE(f.dialogs.lastChoice.employeeText, choice.employeeText);
        QCOMPARE(f.dialogs.lastChoice.entryIndex, 4);
        QCOMPARE(f.dialogs.lastChoice.exitIndex, 7);
        QCOMPARE(f.view.calls().contains(QStringLiteral("refreshEvents")), refreshed);
        // An applied change is on disk at once; a cancelled dialog writes nothing.
        QCOMPARE(QFile::exists(f.path(QStringLiteral("events.dat"))), result == 1);
        // None of these commands asks the user anything, whatever the dialog returned.
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    // With no undo recorded, undo only shows one warning box and leaves the view without a single
    // call.
    void undoWithNothingToUndo()
    {
        ControllerFixture f;
        EventsController controller({ f.db, f.dialogs, f.view, f.prompter, f.log });
        controller.undo();
        QCOMPARE(f.prompter.prompts().size(), 1);
        const Prompt prompt = f.prompter.prompts().first();
        QCOMPARE(prompt.text, QStringLiteral("Brak czynności do cofnięcia!"));
        QCOMPARE(prompt.caption, QStringLiteral("Informacja"));
        QCOMPARE(prompt.icon, PromptIcon::Warning);
        QVERIFY(!prompt.systemModal);
        QVERIFY(f.view.calls().isEmpty());
    }

    // The expected type is read back from entry 0 of March 2024. After No it is still
    // DeletedCardEvent, the mark left by deleteEvent. After Yes it is CardEvent again.
    void undoAsksFirst_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<uint8_t>("type");
        QTest::newRow("no") << PromptAnswer::No << uint8_t(DeletedCardEvent);
        QTest::newRow("yes") << PromptAnswer::Yes << uint8_t(CardEvent);
    }
    void undoAsksFirst()
    {
        QFETCH(PromptAnswer, answer);
        QFETCH(uint8_t, type);
        ControllerFixture f;
        EventsController controller({ f.db, f.dialogs, f.view, f.prompter, f.log });
        // Builds the state that undo reverses: one card event in March 2024, an undo record for
        // deleting entry 0 of that month, then the deletion itself, in that order.
        insertEvent(f.db, makeEvent(CardEvent, 2024, 3, 4, 8, 0, 0, Anna));
        setUndo(f.db, UndoDeleteOne, { 2024, 3, 0 }, {});
        deleteEvent(f.db, 2024, 3, 0);

        f.prompter.scriptAnswer(answer);
        controller.undo();

        // The question is checked as the last prompt shown.
        const Prompt question = f.prompter.prompts().last();
        QCOMPARE(question.text,
            QStringLiteral("Czy chcesz cofnąć ostatnie dodanie zdarzenia, jego modyfikację lub usunięcie?"));
        QCOMPARE(question.caption, QStringLiteral("Pytanie"));
        QCOMPARE(question.buttons, PromptButtons::YesNo);
        QVERIFY(question.topMost);
        QCOMPARE(f.db.monthSlot(2024, 3)->events[0].type, type);
        const bool undone = answer == PromptAnswer::Yes;
        // A refused undo touches nothing in the view. An accepted one refreshes the day list
        // exactly once.
        QCOMPARE(f.view.calls(), undone ? QStringList { QStringLiteral("refreshEvents") } : QStringList());
        // Saved at once: a killed program keeps the undo.
        if (undone)
            QCOMPARE(savedTypeOfFirstMarchEvent(f.path(QStringLiteral("events.dat"))), uint8_t(CardEvent));
        else
            QVERIFY(!QFile::exists(f.path(QStringLiteral("events.dat"))));
    }
};

ZEGARNIK_TEST(TestEventsController);
#include "tst_events_controller.moc"
