// The event and leave dialogs driven through their widgets: typing, Enter,
// the buttons, the Tab order and Esc, with every box answered by the test.

#include "event_builders.h"
#include "recording_prompter.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "store/undo.h"
#include "test_registry.h"
#include "ui/dialogs/add_event_dialog.h"
#include "ui/dialogs/delete_events_dialog.h"
#include "ui/dialogs/edit_event_dialog.h"
#include "ui/dialogs/leave_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using DialogRunner = int (*)(QWidget *, Database &, const DayListChoice &, Prompter &);

// 2026-12-04, a Friday: index 0 the entry at 08:00, 1 the exit at 16:00.
struct DialogDay {
    // Each test builds its own DialogDay, so every database starts with only the events the
    // constructor inserts.
    Database db;
    // Records the text of every box a dialog raises and answers each one from the script, so no
    // real message box ever waits for a user.
    RecordingPrompter prompter;
    DayListChoice choice;

    // With withExit false, the day holds only the 08:00 entry, so indexes 1 and up are free for
    // whatever the dialog inserts.
    explicit DialogDay(bool withExit = true)
    {
        insertEvent(db, makeEvent(CardEvent, 2026, 12, 4, 8));
        if (withExit)
            insertEvent(db, makeEvent(CardEvent, 2026, 12, 4, 16));
        // The last two fields point at the rows just inserted: entry index 0, and exit index 1, or
        // -1 when no exit was inserted.
        choice = { u"00a1b2c3d4"_s, u"Nowak Anna 12"_s, 2026, 12, 0, withExit ? 1 : -1 };
    }

    // Runs the dialog as the window does; interact gets it once it is shown,
    // and whatever happens the dialog is not left open.
    int run(DialogRunner runner, const std::function<void(QDialog &)> &interact)
    {
        // The zero-delay timer fires only once the runner's modal loop is processing events, so
        // the dialog is already the active modal widget. The reference captures stay valid because
        // run does not return until the dialog ends.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // A failed check here or inside interact returns only from the lambda. The dialog is
            // then still closed below with 99, a result no dialog gives in these tests.
            QVERIFY(dialog);
            interact(*dialog);
            if (dialog->isVisible())
                dialog->done(99);
        });
        // A null parent, so the dialog is a top-level window of its own.
        return runner(nullptr, db, choice, prompter);
    }

    // "index hh:mm:ss type" of every event of the month that is not deleted.
    QStringList live(uint32_t year = 2026, uint32_t month = 12) const
    {
        QStringList lines;
        EventRecord e;
        // getEvent returns nonzero once the index runs past the month, which ends the walk. The
        // index still counts the records that are skipped, so each line keeps its table index. In
        // editEventDateQuestionRefused, for example, the moved events show up as 2 and 3.
        for (int64_t index = 0; !getEvent(db, year, month, index, e); ++index) {
            // Only types above 1 are listed, so records of type 0 or 1 leave gaps in the
            // numbering.
            if (e.type > 1)
                lines.append(QString::asprintf(
                    "%d %02d-%02d:%02d:%02d %d", int(index), e.day, e.hour, e.minute, e.second, e.type));
        }
        return lines;
    }
};

// Controls are found by object name "id" plus the number; a missing control gives nullptr.
template <typename Widget = QWidget> Widget *control(QDialog &dialog, int id)
{
    return dialog.findChild<Widget *>(u"id%1"_s.arg(id));
}

// Replaces what an edit holds, as a user would: select all, then type.
void retype(QDialog &dialog, int id, const QString &text)
{
    QLineEdit *edit = control<QLineEdit>(dialog, id);
    QVERIFY2(edit, qPrintable(u"no edit %1"_s.arg(id)));
    // Ctrl+A selects the whole content, so the typed text replaces it rather than being added to
    // it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty string would send no key and leave the selection in place, so Delete is what
    // clears the edit.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void pressEnter(QDialog &dialog, int id)
{
    // Enter goes to the given control, so each test also checks that Enter from that particular
    // widget submits the dialog.
    QTest::keyClick(control(dialog, id), Qt::Key_Return);
}

QString text(QDialog &dialog, int id)
{
    QLineEdit *edit = control<QLineEdit>(dialog, id);
    return edit ? edit->text() : u"<none>"_s;
}

QList<int> tableTypes(const Database &db)
{
    QList<int> types;
    // Every record is collected, deleted ones included, in table order, so the list shows any
    // change at all to the table.
    forEachEvent(db, [&](const EventRecord &e) { types.append(e.type); });
    return types;
}

} // namespace

// Lets the runner function pointer be used as a QTest data column.
Q_DECLARE_METATYPE(DialogRunner)

class TestEventDialogs : public QObject {
    Q_OBJECT
private slots:
    void addEventTypedAndEntered()
    {
        DialogDay day;
        QString title;
        const int result = day.run(runAddEventDialog, [&](QDialog &dialog) {
            title = dialog.windowTitle();
            QCOMPARE(text(dialog, 902), u"Nowak Anna 12"_s);
            QCOMPARE(text(dialog, 904), u"2026"_s);
            QCOMPARE(text(dialog, 906), u"12"_s);
            QCOMPARE(text(dialog, 908), QString());
            // The add dialog opens with focus on the day edit, since year and month are already
            // filled from the choice.
            QCOMPARE(dialog.focusWidget(), control(dialog, 908));
            // An impossible day first: the box, and the dialog stays with its input.
            QTest::keyClicks(control(dialog, 908), u"32"_s);
            QTest::keyClicks(control(dialog, 910), u"12"_s);
            pressEnter(dialog, 910);
            QVERIFY(dialog.isVisible());
            QCOMPARE(day.prompter.texts(), QStringList { u"Niepoprawna data"_s });
            // The refused submit keeps what was typed; the hour 12 is still there for the next
            // try.
            QCOMPARE(text(dialog, 910), u"12"_s);
            // Day 5 with hour 12, minute 30 and second 15 gives the new row "05-12:30:15" at index
            // 2, after the two existing events.
            retype(dialog, 908, u"5"_s);
            QTest::keyClicks(control(dialog, 912), u"30"_s);
            QTest::keyClicks(control(dialog, 914), u"15"_s);
            pressEnter(dialog, 914);
        });
        QCOMPARE(title, u"Dodanie zdarzenia"_s);
        QCOMPARE(result, 1);
        QCOMPARE(day.live(),
            QStringList({ u"0 04-08:00:00 254"_s, u"1 04-16:00:00 254"_s, u"2 05-12:30:15 251"_s }));
        QCOMPARE(int(day.db.undo.kind), int(UndoAddOne));
    }

    void editEventSwappedAndEntered()
    {
        DialogDay day(false);
        QString title;
        const int result = day.run(runEditEventDialog, [&](QDialog &dialog) {
            title = dialog.windowTitle();
            QCOMPARE(text(dialog, 702), u"Nowak Anna 12"_s);
            QCOMPARE(QStringList({ text(dialog, 704), text(dialog, 706), text(dialog, 708) }),
                QStringList({ u"2026"_s, u"12"_s, u"4"_s }));
            QCOMPARE(
                QStringList({ text(dialog, 710), text(dialog, 716) }), QStringList({ u"8"_s, QString() }));
            // Control 723 moves the entry's time into the exit fields, 8, 0 and 0, and clears the
            // entry fields for new input.
            QTest::mouseClick(control(dialog, 723), Qt::LeftButton);
            QCOMPARE(QStringList({ text(dialog, 710), text(dialog, 712), text(dialog, 714) }),
                QStringList({ QString(), QString(), QString() }));
            QCOMPARE(QStringList({ text(dialog, 716), text(dialog, 718), text(dialog, 720) }),
                QStringList({ u"8"_s, u"0"_s, u"0"_s }));
            // The former entry is now the exit: an entry at the same time is refused.
            QTest::keyClicks(control(dialog, 710), u"8"_s);
            // An entry at 8 is equal to the 08:00 exit, not before it, so the order check refuses
            // it.
            pressEnter(dialog, 710);
            QVERIFY(dialog.isVisible());
            QCOMPARE(day.prompter.texts(),
                QStringList { u"Zdarzenie wejścia musi mieć miejsce przed zdarzeniem wyjścia"_s });
            retype(dialog, 710, u"7"_s);
            QTest::keyClicks(control(dialog, 712), u"0"_s);
            QTest::keyClicks(control(dialog, 714), u"0"_s);
            pressEnter(dialog, 714);
        });
        QCOMPARE(title, u"Edycja zdarzenia"_s);
        QCOMPARE(result, 1);
        // The 08:00 record keeps index 0 and its type 254, and the typed 07:00 time is added as
        // index 1 with type 251.
        QCOMPARE(day.live(), QStringList({ u"0 04-08:00:00 254"_s, u"1 04-07:00:00 251"_s }));
        // Undo removes the added record and leaves only the original entry.
        undoLast(day.db);
        QCOMPARE(day.live(), QStringList { u"0 04-08:00:00 254"_s });
    }

    void editEventDateQuestionRefused()
    {
        DialogDay day;
        const int result = day.run(runEditEventDialog, [&](QDialog &dialog) {
            retype(dialog, 708, u"7"_s);
            // Moving the day raises a question; it is scripted before Enter because the answer is
            // read when the box appears.
            day.prompter.scriptAnswer(PromptAnswer::No);
            pressEnter(dialog, 708);
            // Answering No keeps the dialog open with the typed day 7, so a second Enter from
            // another edit can ask again.
            QVERIFY(dialog.isVisible());
            QCOMPARE(text(dialog, 708), u"7"_s);
            day.prompter.scriptAnswer(PromptAnswer::Yes);
            pressEnter(dialog, 704);
        });
        QCOMPARE(result, 1);
        QCOMPARE(day.prompter.texts().size(), 2);
        // Both of the day's events move to day 7 as new records at indexes 2 and 3. Indexes 0 and
        // 1 are no longer listed as live.
        QCOMPARE(day.live(), QStringList({ u"2 07-08:00:00 251"_s, u"3 07-16:00:00 251"_s }));
    }

    void deleteEventsChosenAndEntered()
    {
        DialogDay day;
        QString title;
        const int result = day.run(runDeleteEventsDialog, [&](QDialog &dialog) {
            title = dialog.windowTitle();
            for (int id : { 1001, 1002, 1003 }) {
                QVERIFY(control<QRadioButton>(dialog, id)->isEnabled());
                QVERIFY(!control<QRadioButton>(dialog, id)->isChecked());
            }
            // With no radio button checked, Enter gives only the "nothing chosen" box and the
            // dialog stays open.
            pressEnter(dialog, 1001);
            QVERIFY(dialog.isVisible());
            QCOMPARE(day.prompter.texts(), QStringList { u"Nie wybrano żadnego pola!"_s });
            // Space on a focused radio button checks it, as a keyboard user would.
            QTest::keyClick(control(dialog, 1003), Qt::Key_Space);
            QVERIFY(control<QRadioButton>(dialog, 1003)->isChecked());
            day.prompter.scriptAnswer(PromptAnswer::Yes);
            pressEnter(dialog, 1003);
        });
        QCOMPARE(title, u"Usuwanie zdarzeń"_s);
        QCOMPARE(result, 1);
        // The confirmation is the last box; the earlier "nothing chosen" box is still first in the
        // record.
        QCOMPARE(day.prompter.texts().last(), u"Czy na pewno chcesz usunąć to zdarzenie wyjścia?"_s);
        QCOMPARE(day.live(), QStringList { u"0 04-08:00:00 254"_s });
        QCOMPARE(int(day.db.undo.kind), int(UndoDeleteOne));
    }

    // A row without an exit offers no exit to delete.
    void deleteEventsWithoutAnExit()
    {
        DialogDay day(false);
        const int result = day.run(runDeleteEventsDialog, [&](QDialog &dialog) {
            QVERIFY(control<QRadioButton>(dialog, 1001)->isEnabled());
            QVERIFY(control<QRadioButton>(dialog, 1002)->isEnabled());
            // With the exit index at -1, radio button 1003 is disabled, while 1002 still deletes
            // the entry.
            QVERIFY(!control<QRadioButton>(dialog, 1003)->isEnabled());
            QTest::keyClick(control(dialog, 1002), Qt::Key_Space);
            day.prompter.scriptAnswer(PromptAnswer::Yes);
            pressEnter(dialog, 1002);
        });
        QCOMPARE(result, 1);
        QCOMPARE(day.prompter.texts(), QStringList { u"Czy na pewno chcesz usunąć to zdarzenie wejścia?"_s });
        // Deleting the only event leaves no live record for the month.
        QCOMPARE(day.live(), QStringList());
    }

    void leaveTypedAndEntered()
    {
        DialogDay day;
        QString title;
        const int result = day.run(runLeaveDialog, [&](QDialog &dialog) {
            title = dialog.windowTitle();
            QCOMPARE(text(dialog, 1032), u"Nowak Anna 12"_s);
            QCOMPARE(QStringList({ text(dialog, 1034), text(dialog, 1036), text(dialog, 1038) }),
                QStringList({ u"2026"_s, u"12"_s, QString() }));
            QCOMPARE(QStringList({ text(dialog, 1054), text(dialog, 1056), text(dialog, 1058) }),
                QStringList({ u"2026"_s, u"12"_s, QString() }));
            // 1062 and 1065 start checked, one default in each of the two lower groups, and every
            // other choice starts unchecked.
            for (int id : { 1040, 1041, 1042, 1043, 1063, 1066 })
                QVERIFY(!control<QRadioButton>(dialog, id)->isChecked());
            QVERIFY(control<QRadioButton>(dialog, 1062)->isChecked());
            QVERIFY(control<QRadioButton>(dialog, 1065)->isChecked());
            // The range runs from day 4 to day 7 of the same month.
            QTest::keyClicks(control(dialog, 1038), u"4"_s);
            QTest::keyClicks(control(dialog, 1058), u"7"_s);
            // No kind chosen yet.
            pressEnter(dialog, 1058);
            QVERIFY(dialog.isVisible());
            QCOMPARE(day.prompter.texts(), QStringList { u"Nie wybrano żadnego pola rodzaju urlopu!"_s });
            QTest::keyClick(control(dialog, 1042), Qt::Key_Space);
            QTest::keyClick(control(dialog, 1063), Qt::Key_Space);
            // Checking 1063 unchecks 1062, the two being exclusive, while 1065 is untouched, so it
            // belongs to another group.
            QVERIFY(!control<QRadioButton>(dialog, 1062)->isChecked());
            QVERIFY(control<QRadioButton>(dialog, 1065)->isChecked());
            QVERIFY(control<QRadioButton>(dialog, 1042)->isChecked());
            // Enter from the start-day edit also submits the dialog.
            pressEnter(dialog, 1038);
        });
        QCOMPARE(title, u"Dodawanie urlopu/wolnego"_s);
        QCOMPARE(result, 1);
        // Days 4, 6 and 7 each get one record at 00:00:00, and day 5 gets none.
        QCOMPARE(day.live(),
            QStringList({ u"0 04-08:00:00 254"_s, u"1 04-16:00:00 254"_s, u"2 04-00:00:00 176"_s,
                u"3 06-00:00:00 176"_s, u"4 07-00:00:00 176"_s }));
        // All three records are kept for undo as one step.
        QCOMPARE(day.db.undo.addedEvents.size(), size_t(3));
    }

    // Tab from the opening focus walks the controls in their order and comes
    // back; Esc then ends the dialog with 2 and the table as it was.
    void tabOrderAndEscape_data()
    {
        QTest::addColumn<DialogRunner>("runner");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("opening");
        QTest::newRow("add event") << DialogRunner(runAddEventDialog)
                                   << QList<int> { 902, 904, 906, 908, 910, 912, 914, 1, 2 } << 908;
        QTest::newRow("edit event") << DialogRunner(
            runEditEventDialog) << QList<int> { 702, 704, 706, 708, 710, 712, 714, 723, 716, 718, 720, 1, 2 }
                                    << 704;
        QTest::newRow("delete events")
            << DialogRunner(runDeleteEventsDialog) << QList<int> { 1001, 1002, 1003, 1, 2 } << 1001;
        QTest::newRow("leave") << DialogRunner(runLeaveDialog)
                               << QList<int> { 1032, 1034, 1036, 1038, 1054, 1056, 1058, 1040, 1041, 1042,
                                      1043, 1062, 1063, 1065, 1066, 1, 2 }
                               << 1032;
    }
    void tabOrderAndEscape()
    {
        QFETCH(DialogRunner, runner);
        QFETCH(QList<int>, order);
        QFETCH(int, opening);
        DialogDay day;
        // A known undo state is set first, so the test can show that cancelling does not overwrite
        // it.
        setUndo(day.db, UndoDeleteOne, { 2026, 12, 0 }, {});
        const QList<int> typesBefore = tableTypes(day.db);
        QList<int> visited;
        QList<int> visitedBack;
        const int result = day.run(runner, [&](QDialog &dialog) {
            // Active, so that the controls get their real focus events.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QWidget *focus = dialog.focusWidget();
            QVERIFY(focus);
            QCOMPARE(focus->objectName(), u"id%1"_s.arg(opening));
            for (qsizetype i = 0; i < order.size(); ++i) {
                // order.size() Tabs must go exactly once round the cycle and end back on the
                // opening control.
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
                // mid(2) strips the "id" prefix, leaving the number.
                visited.append(dialog.focusWidget()->objectName().mid(2).toInt());
            }
            for (qsizetype i = 0; i < order.size(); ++i) {
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab);
                // Prepending reverses the Backtab walk, so it can be compared against the forward
                // order.
                visitedBack.prepend(dialog.focusWidget()->objectName().mid(2).toInt());
            }
            // Something typed before Esc is dropped with the dialog.
            if (auto *edit = qobject_cast<QLineEdit *>(dialog.focusWidget()); edit && !edit->isReadOnly())
                QTest::keyClicks(edit, u"9"_s);
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
        });
        const qsizetype start = order.indexOf(opening);
        // The expected Tab walk is the order rotated to start just after the opening control. For
        // "add event", the opening 908 sits at index 3, which gives 910, 912, 914, 1, 2, 902, 904,
        // 906, 908.
        const QList<int> expected = order.mid(start + 1) + order.mid(0, start + 1);
        QCOMPARE(visited, expected);
        // Backtab from the opening focus visits the same chain in reverse.
        QCOMPARE(visitedBack, order.mid(start) + order.mid(0, start));
        QCOMPARE(result, 2);
        QCOMPARE(tableTypes(day.db), typesBefore);
        QCOMPARE(int(day.db.undo.kind), int(UndoDeleteOne));
        // Esc must close the dialog without raising any box.
        QVERIFY(day.prompter.prompts().isEmpty());
    }
};

ZEGARNIK_TEST(TestEventDialogs);
#include "tst_event_dialogs.moc"
