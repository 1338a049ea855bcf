// The employee and company dialogs driven through their widgets: typing,
// Enter, Tab and Esc, with the message boxes recorded instead of shown.

#include "recording_prompter.h"
#include "store/cards.h"
#include "store/employees.h"
#include "test_registry.h"
#include "ui/dialogs/company_dialog.h"
#include "ui/dialogs/employee_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Known is KnownCard as text, two lowercase hex digits per byte; UnknownCard belongs to no user in
// staff(), as the unknown-card row shows with its own text.
const QString Known = QStringLiteral("00a1b2c3d4");
const CardBytes KnownCard = { 0x00, 0xa1, 0xb2, 0xc3, 0xd4 };
const CardBytes UnknownCard = { 0x0a, 0x0b, 0x0c, 0x0d, 0x0e };

// These values name the test rows and pick the dialog that openDialog and runDialog build; any
// other value builds the company dialog.
enum Which { NamesDialog = 600, NewEmployeeDialog = 660, CompanyDataDialog = 1010 };

// Two users, one with an extra identifier and one without, and six company lines whose fifth is
// empty so a test can type into it.
Database staff()
{
    Database db;
    db.users = { { QStringLiteral("K-17"), QStringLiteral("Kowalski Jan"), Known },
        { QString(), QStringLiteral("Adamski Piotr"), QStringLiteral("0000000001") } };
    db.company = { QStringLiteral("Zakład Ślusarski"), QStringLiteral("ul. Długa 5"),
        QStringLiteral("00-950"), QStringLiteral("Gdańsk"), QString(), QStringLiteral("NIP 123") };
    return db;
}

// Everything a dialog could change, to compare before and after.
QStringList snapshot(const Database &db)
{
    // One row per user as card|identifier|name in vector order, then the six company lines; with
    // the two staff() users the company starts at index 2, which is why tests take mid(2).
    QStringList rows;
    for (const UserRecord &u : db.users)
        rows.append(u.rfid + QLatin1Char('|') + u.extraId + QLatin1Char('|') + u.fullName);
    const CompanyInfo &c = db.company;
    rows << c.name << c.street << c.postcode << c.town << c.extra1 << c.extra2;
    return rows;
}

QWidget *control(const QWidget *dialog, int id)
{
    return dialog->findChild<QWidget *>(QStringLiteral("id%1").arg(id));
}

QLineEdit *edit(const QWidget *dialog, int id)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("id%1").arg(id));
}

// Gives a readable value instead of a null access when nothing has focus, so the comparison fails
// with a message.
QString focusName(const QWidget *dialog)
{
    return dialog->focusWidget() ? dialog->focusWidget()->objectName() : QStringLiteral("<none>");
}

// QTest::keyClicks takes only ASCII: other letters go as key events that
// carry their text, as a keyboard layout delivers them.
void type(QWidget *widget, const QString &text)
{
    // Each character at or above 0x80, such as the Polish letters in the test names, is sent as a
    // key event carrying only its text.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces what the edit holds the way a user does: select all, then type.
void retype(QLineEdit *edit, const QString &text)
{
    // Ctrl+A selects the whole line, so the first typed character replaces the old text; on an
    // empty edit it simply types.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    type(edit, text);
}

// A dialog for the tests that drive it shown, not run modally.
std::unique_ptr<QDialog> openDialog(
    int which, Database &db, Prompter &prompter, const CardBytes &card = KnownCard)
{
    // The names dialog gets the card to edit; the new-employee dialog starts without one.
    switch (which) {
    case NamesDialog:
        return std::make_unique<EmployeeDialog>(db, card, prompter);
    case NewEmployeeDialog:
        return std::make_unique<EmployeeDialog>(db, prompter);
    default:
        return std::make_unique<CompanyDialog>(db, prompter);
    }
}

// Runs the dialog's entry point; interact runs once the modal dialog shows.
// A step that fails leaves the dialog open, so it is closed afterwards with a
// value no entry point returns.
int runDialog(int which, Database &db, Prompter &prompter, const CardBytes &card,
    const std::function<void(QDialog *)> &interact)
{
    // interact is captured by reference, so this timer must fire while runDialog is still running,
    // inside the entry point's modal loop; a failed check in interact returns from it early.
    QTimer::singleShot(0, qApp, [&interact] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no modal dialog is showing");
        interact(dialog);
        if (dialog->isVisible())
            dialog->done(99);
    });
    // The tests expect 1 after applying and 2 after cancelling, the same numbers as the object
    // names of the two buttons, id1 and id2.
    switch (which) {
    case NamesDialog:
        return runEditEmployeeDialog(nullptr, db, card, prompter);
    case NewEmployeeDialog:
        return runNewEmployeeDialog(nullptr, db, prompter);
    default:
        return runCompanyDialog(nullptr, db, prompter);
    }
}

} // namespace

class TestEmployeeDialogs : public QObject {
    Q_OBJECT
private slots:
    void namesDialogChangesTheNames_data()
    {
        // Each row gives the card the dialog opens, the identifier and name it should show, the
        // field where Return is pressed and the user rows expected afterwards.
        QTest::addColumn<CardBytes>("card");
        QTest::addColumn<QString>("shownId");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<int>("enterIn");
        QTest::addColumn<QStringList>("users");
        // A known card shows its stored values, and the edit replaces them in that user's row.
        QTest::newRow("known card, Enter in the identifier")
            << KnownCard << QStringLiteral("K-17") << QStringLiteral("Kowalski Jan") << 602
            << QStringList { Known + QStringLiteral("|K-18|Kowalski Jan Łukasz"),
                   QStringLiteral("0000000001||Adamski Piotr") };
        // An unknown card shows ------ in both edits, and applying appends a third user with that
        // card; Return in the read-only card field applies as well.
        QTest::newRow("unknown card, Enter in the card number")
            << UnknownCard << QStringLiteral("------") << QStringLiteral("------") << 606
            << QStringList { Known + QStringLiteral("|K-17|Kowalski Jan"),
                   QStringLiteral("0000000001||Adamski Piotr"),
                   QStringLiteral("0a0b0c0d0e|K-18|Kowalski Jan Łukasz") };
    }
    void namesDialogChangesTheNames()
    {
        QFETCH(CardBytes, card);
        QFETCH(QString, shownId);
        QFETCH(QString, shownName);
        QFETCH(int, enterIn);
        QFETCH(QStringList, users);
        Database db = staff();
        RecordingPrompter prompter;
        const int result = runDialog(NamesDialog, db, prompter, card, [&](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edycja danych pracownika"));
            // The card edit shows the opened card as text and cannot be changed; the identifier
            // edit has focus first.
            QCOMPARE(edit(dialog, 606)->text(), cardToText(card));
            QVERIFY(edit(dialog, 606)->isReadOnly());
            QCOMPARE(edit(dialog, 604)->text(), shownName);
            QCOMPARE(edit(dialog, 602)->text(), shownId);
            QCOMPARE(focusName(dialog), QStringLiteral("id602"));
            // retype selects the shown text first, so ------ in the unknown-card case is replaced
            // too.
            retype(edit(dialog, 604), QStringLiteral("Kowalski Jan Łukasz"));
            retype(edit(dialog, 602), QStringLiteral("K-18"));
            QTest::keyClick(edit(dialog, enterIn), Qt::Key_Return);
        });
        QCOMPARE(result, 1);
        // Only the user rows are compared, and the size check rules out an extra user; no message
        // box is shown for valid input.
        QCOMPARE(snapshot(db).mid(0, users.size()), users);
        QCOMPARE(db.users.size(), size_t(users.size()));
        QVERIFY(prompter.prompts().isEmpty());
    }

    void newEmployeeDialogAddsAnEmployee()
    {
        Database db = staff();
        RecordingPrompter prompter;
        const int result = runDialog(NewEmployeeDialog, db, prompter, KnownCard, [](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edycja danych pracownika"));
            // All three edits start empty, and the card edit can be typed into and has focus
            // first.
            for (int id : { 666, 664, 662 })
                QCOMPARE(edit(dialog, id)->text(), QString());
            QVERIFY(!edit(dialog, 666)->isReadOnly());
            QCOMPARE(focusName(dialog), QStringLiteral("id666"));
            type(edit(dialog, 666), QStringLiteral("0a0b0c0d0e"));
            type(edit(dialog, 664), QStringLiteral("Żak Zofia"));
            type(edit(dialog, 662), QStringLiteral("Z-1"));
            QTest::keyClick(edit(dialog, 664), Qt::Key_Return);
        });
        // The new user is appended after the two existing ones, at index 2.
        QCOMPARE(result, 1);
        QCOMPARE(db.users.size(), size_t(3));
        QCOMPARE(db.users[2].rfid, QStringLiteral("0a0b0c0d0e"));
        QCOMPARE(db.users[2].fullName, QStringLiteral("Żak Zofia"));
        QCOMPARE(db.users[2].extraId, QStringLiteral("Z-1"));
        QVERIFY(prompter.prompts().isEmpty());
    }

    void companyDialogSavesTheLines()
    {
        Database db = staff();
        RecordingPrompter prompter;
        const int result = runDialog(CompanyDataDialog, db, prompter, KnownCard, [](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edycja danych firmy"));
            // The six company edits in order; the fifth, id1020, is empty, so plain typing fills
            // it.
            const QStringList shown { QStringLiteral("Zakład Ślusarski"), QStringLiteral("ul. Długa 5"),
                QStringLiteral("00-950"), QStringLiteral("Gdańsk"), QString(), QStringLiteral("NIP 123") };
            const int ids[6] = { 1012, 1014, 1016, 1018, 1020, 1021 };
            for (int i = 0; i < 6; ++i)
                QCOMPARE(edit(dialog, ids[i])->text(), shown[i]);
            QCOMPARE(focusName(dialog), QStringLiteral("id1012"));
            retype(edit(dialog, 1012), QStringLiteral("Zakład Stolarski"));
            type(edit(dialog, 1020), QStringLiteral("REGON 1"));
            // The surrounding spaces are kept in the saved line, so apply does no trimming; Return
            // in id1016, an untouched field, applies all six lines.
            retype(edit(dialog, 1021), QStringLiteral(" NIP 124 "));
            QTest::keyClick(edit(dialog, 1016), Qt::Key_Return);
        });
        QCOMPARE(result, 1);
        QCOMPARE(snapshot(db).mid(2),
            (QStringList { QStringLiteral("Zakład Stolarski"), QStringLiteral("ul. Długa 5"),
                QStringLiteral("00-950"), QStringLiteral("Gdańsk"), QStringLiteral("REGON 1"),
                QStringLiteral(" NIP 124 ") }));
        QVERIFY(prompter.prompts().isEmpty());
    }

    void refusedInputKeepsTheDialogOpen_data()
    {
        // Each row names the dialog, the field, a refused text, the exact error message and a
        // mended text that the same field accepts.
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("mended");
        // 65 characters is one past the limit of 64 in the message; the edit itself takes up to
        // 127, so the refusal comes only on apply.
        QTest::newRow("600, 65-character name")
            << int(NamesDialog) << 604 << QStringLiteral("N").repeated(65)
            << QStringLiteral("Nazwisko i imię nie może być dłuższe niż 64 znaki!") << QStringLiteral("N");
        QTest::newRow("600, $ in the identifier")
            << int(NamesDialog) << 602 << QStringLiteral("K$1")
            << QStringLiteral("Dodatkowy identyfikator nie może zawierać znaków ; ani $!")
            << QStringLiteral("K1");
        // Nine characters are refused by length and capitals by the allowed set 0-9 and a-f,
        // though the card edit itself takes up to 15 of any character.
        QTest::newRow("660, 9-character card")
            << int(NewEmployeeDialog) << 666 << QStringLiteral("00a1b2c3d")
            << QStringLiteral("Niepoprawny format kodu RFID! Wymagane 10 znaków!")
            << QStringLiteral("00a1b2c3d5");
        QTest::newRow("660, capitals in the card")
            << int(NewEmployeeDialog) << 666 << QStringLiteral("00A1B2C3D5")
            << QStringLiteral("Użyto niepoprawnych znaków w kodzie RFID! Dopuszczalne: 0-9 oraz a-f!")
            << QStringLiteral("00a1b2c3d5");
        // 13 characters is one past the identifier limit of 12, well inside the edit's 127.
        QTest::newRow("660, 13-character identifier")
            << int(NewEmployeeDialog) << 662 << QStringLiteral("1234567890123")
            << QStringLiteral("Dodatkowy identyfikator nie może być dłuższy niż 12 znaków!")
            << QStringLiteral("123");
        QTest::newRow("1010, $ in a line")
            << int(CompanyDataDialog) << 1018 << QStringLiteral("Gdańsk $")
            << QStringLiteral("Dane firmy nie mogą zawierać znaku $!") << QStringLiteral("Gdynia");
        // Ñ is refused as a character the data file cannot hold; the mended text uses plain
        // letters.
        QTest::newRow("1010, a letter outside the code page")
            << int(CompanyDataDialog) << 1021 << QStringLiteral("Ñandú")
            << QStringLiteral("Dane firmy zawierają znaki, których nie można zapisać w pliku!")
            << QStringLiteral("Nandu");
    }
    void refusedInputKeepsTheDialogOpen()
    {
        QFETCH(int, which);
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, mended);
        Database db = staff();
        const QStringList before = snapshot(db);
        RecordingPrompter prompter;
        // The dialog is shown, not run modally, so the test keeps control after a refused Return
        // and can then mend the same dialog.
        const std::unique_ptr<QDialog> dialog = openDialog(which, db, prompter);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // In the new-employee dialog a valid card goes in first, so the only wrong value is the
        // one under test.
        if (which == NewEmployeeDialog && id != 666)
            type(edit(dialog.get(), 666), QStringLiteral("00a1b2c3d5"));
        QLineEdit *field = edit(dialog.get(), id);
        retype(field, text);
        // Texts of every edit just before Return, to prove the refusal changes none of them.
        const QStringList typed = [&] {
            QStringList texts;
            for (QLineEdit *e : dialog->findChildren<QLineEdit *>())
                texts.append(e->text());
            return texts;
        }();
        QTest::keyClick(field, Qt::Key_Return);

        // A refusal keeps the dialog open, shows exactly one error message, leaves the bad text in
        // its field and leaves the database as it was.
        QVERIFY(dialog->isVisible());
        QCOMPARE(prompter.texts(), QStringList { message });
        QCOMPARE(prompter.prompts().first().icon, PromptIcon::Error);
        QCOMPARE(field->text(), text);
        QStringList afterRefusal;
        for (QLineEdit *e : dialog->findChildren<QLineEdit *>())
            afterRefusal.append(e->text());
        QCOMPARE(afterRefusal, typed);
        QCOMPARE(snapshot(db), before);

        // Mended, the same dialog applies it.
        retype(field, mended);
        QTest::keyClick(field, Qt::Key_Return);
        // The mended value closes the dialog with 1 without a second message, and the database now
        // differs from the snapshot.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), 1);
        QCOMPARE(prompter.prompts().size(), 1);
        QVERIFY(snapshot(db) != before);
    }

    void tabOrder_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QList<int>>("chain");
        // Each chain starts with the widget focused on opening and ends with it again, so the Tab
        // order wraps; in the names dialog focus starts on the identifier and the read-only card
        // edit is still a Tab stop.
        QTest::newRow("600") << int(NamesDialog) << QList<int> { 602, 1, 2, 606, 604, 602 };
        QTest::newRow("660") << int(NewEmployeeDialog) << QList<int> { 666, 664, 662, 1, 2, 666 };
        QTest::newRow("1010") << int(CompanyDataDialog)
                              << QList<int> { 1012, 1014, 1016, 1018, 1020, 1021, 1, 2, 1012 };
    }
    void tabOrder()
    {
        QFETCH(int, which);
        QFETCH(QList<int>, chain);
        Database db = staff();
        RecordingPrompter prompter;
        const std::unique_ptr<QDialog> dialog = openDialog(which, db, prompter);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QStringList expected;
        QStringList walked;
        // Focus is recorded before each Tab, so chain[i] is where focus stands after i presses;
        // the last press is not checked.
        for (int id : chain) {
            expected.append(QStringLiteral("id%1").arg(id));
            walked.append(focusName(dialog.get()));
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(walked, expected);
        QVERIFY(prompter.prompts().isEmpty());
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("escape");
        // Each dialog gets two rows, one leaving with Esc and one clicking the cancel button.
        for (const auto &[which, id] : { std::pair { NamesDialog, 604 }, std::pair { NewEmployeeDialog, 666 },
                 std::pair { CompanyDataDialog, 1012 } }) {
            QTest::addRow("%d, Esc", int(which)) << int(which) << id << true;
            QTest::addRow("%d, Anuluj", int(which)) << int(which) << id << false;
        }
    }
    void cancelChangesNothing()
    {
        QFETCH(int, which);
        QFETCH(int, id);
        QFETCH(bool, escape);
        Database db = staff();
        const QStringList before = snapshot(db);
        RecordingPrompter prompter;
        // The new-employee dialog's field is the card edit, which needs a lowercase hex card text
        // that Nowy is not.
        const int result = runDialog(which, db, prompter, KnownCard, [&](QDialog *dialog) {
            // A valid change, so that only the way out decides.
            retype(edit(dialog, id),
                which == NewEmployeeDialog ? QStringLiteral("0a0b0c0d0e") : QStringLiteral("Nowy"));
            QCOMPARE(qobject_cast<QPushButton *>(control(dialog, 2))->text(), QStringLiteral("Anuluj"));
            if (escape)
                QTest::keyClick(edit(dialog, id), Qt::Key_Escape);
            else
                QTest::mouseClick(control(dialog, 2), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
            // Esc ends with 2 like the cancel button, not with QDialog's Rejected value 0.
            QCOMPARE(dialog->result(), 2);
        });
        QCOMPARE(result, 2);
        // Neither way out writes the valid change or shows a message.
        QCOMPARE(snapshot(db), before);
        QVERIFY(prompter.prompts().isEmpty());
    }

    void editLimits_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("maxLength");
        // Length limits set on the edits: 127 for names and identifiers, 15 for the card, 125 for
        // company lines; they are looser than the checks on apply.
        QTest::newRow("600 name") << int(NamesDialog) << 604 << 127;
        QTest::newRow("600 identifier") << int(NamesDialog) << 602 << 127;
        QTest::newRow("660 card") << int(NewEmployeeDialog) << 666 << 15;
        QTest::newRow("660 name") << int(NewEmployeeDialog) << 664 << 127;
        QTest::newRow("660 identifier") << int(NewEmployeeDialog) << 662 << 127;
        for (int id : { 1012, 1014, 1016, 1018, 1020, 1021 })
            QTest::addRow("1010 line %d", id) << int(CompanyDataDialog) << id << 125;
    }
    void editLimits()
    {
        QFETCH(int, which);
        QFETCH(int, id);
        QFETCH(int, maxLength);
        Database db = staff();
        RecordingPrompter prompter;
        const std::unique_ptr<QDialog> dialog = openDialog(which, db, prompter);
        QLineEdit *field = edit(dialog.get(), id);
        QVERIFY(field);
        // Three characters past the limit, e.g. 18 x's into the card edit, leave exactly the
        // limit; x is not a hex digit, so the edit limits only length.
        retype(field, QStringLiteral("x").repeated(maxLength + 3));
        QCOMPARE(field->text().size(), maxLength);
    }

    void labelsAndButtons_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("labels");
        // Expected as label text=buddy object name, in findChildren order; the company dialog
        // labels five lines, so id1021 has no entry in this list.
        QTest::newRow("600") << int(NamesDialog)
                             << QStringList { QStringLiteral("Numer RFID=id606"),
                                    QStringLiteral("Nazwisko i imię=id604"),
                                    QStringLiteral("Dodatkowy identyfikator=id602") };
        QTest::newRow("660") << int(NewEmployeeDialog)
                             << QStringList { QStringLiteral("Numer RFID=id666"),
                                    QStringLiteral("Nazwisko i imię=id664"),
                                    QStringLiteral("Dodatkowy identyfikator=id662") };
        QTest::newRow("1010") << int(CompanyDataDialog)
                              << QStringList { QStringLiteral("Nazwa firmy=id1012"),
                                     QStringLiteral("Ulica=id1014"), QStringLiteral("Kod pocztowy=id1016"),
                                     QStringLiteral("Miejscowość=id1018"),
                                     QStringLiteral("Dodatkowe dane=id1020") };
    }
    void labelsAndButtons()
    {
        QFETCH(int, which);
        QFETCH(QStringList, labels);
        Database db = staff();
        RecordingPrompter prompter;
        const std::unique_ptr<QDialog> dialog = openDialog(which, db, prompter);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QStringList found;
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            // Empty labels are skipped, so only captioned ones must have a buddy.
            if (label->text().isEmpty())
                continue;
            found.append(label->text() + QLatin1Char('=')
                + (label->buddy() ? label->buddy()->objectName() : QString()));
            // Labels stand left of their edits.
            QVERIFY(label->buddy());
            QVERIFY(label->geometry().right() < label->buddy()->geometry().left());
        }
        QCOMPARE(found, labels);
        auto *apply = qobject_cast<QPushButton *>(control(dialog.get(), 1));
        auto *cancel = qobject_cast<QPushButton *>(control(dialog.get(), 2));
        QVERIFY(apply && cancel);
        QCOMPARE(apply->text(), QStringLiteral("Zastosuj"));
        QCOMPARE(cancel->text(), QStringLiteral("Anuluj"));
        // QDialog activates the default button on Return, which the other tests rely on when they
        // press Return inside a field.
        QVERIFY(apply->isDefault());
    }
};

ZEGARNIK_TEST(TestEmployeeDialogs);
#include "tst_employee_dialogs.moc"
