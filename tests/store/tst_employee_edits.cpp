// The checks of the employee and company dialogs, the removal of an employee
// and the question asked for a read card.

#include "event_builders.h"
#include "fixed_clock.h"
#include "platform/activity_log.h"
#include "recording_prompter.h"
#include "store/data_files.h"
#include "store/employee_edits.h"
#include "store/employees.h"
#include "store/event_types.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Known is Kowalski's card in staff(); Unknown belongs to no user.
const QString Known = QStringLiteral("00a1b2c3d4");
const QString Unknown = QStringLiteral("0a0b0c0d0e");

// These are the error texts of the employee and company dialogs, compared word for word.
const QString CardLength = QStringLiteral("Niepoprawny format kodu RFID! Wymagane 10 znaków!");
const QString CardCharacters
    = QStringLiteral("Użyto niepoprawnych znaków w kodzie RFID! Dopuszczalne: 0-9 oraz a-f!");
const QString NameLength = QStringLiteral("Nazwisko i imię nie może być dłuższe niż 64 znaki!");
const QString IdLength = QStringLiteral("Dodatkowy identyfikator nie może być dłuższy niż 12 znaków!");
const QString NameSeparators = QStringLiteral("Nazwisko i imię nie może zawierać znaków ; ani $!");
const QString IdSeparators = QStringLiteral("Dodatkowy identyfikator nie może zawierać znaków ; ani $!");
const QString NameUnsavable
    = QStringLiteral("Nazwisko i imię zawiera znaki, których nie można zapisać w pliku!");
const QString IdUnsavable
    = QStringLiteral("Dodatkowy identyfikator zawiera znaki, których nie można zapisać w pliku!");
const QString CompanyDollar = QStringLiteral("Dane firmy nie mogą zawierać znaku $!");
const QString CompanyUnsavable
    = QStringLiteral("Dane firmy zawierają znaki, których nie można zapisać w pliku!");
const QString CompanyLength = QStringLiteral("Linia danych firmy może mieć najwyżej 125 znaków!");

// Name64 sits exactly at the name limit, as initTestCase checks. Its Polish letters show that the
// limit counts QString characters.
const QString Name64 = QStringLiteral("Żółkiewska-Brzęczyszczykiewicz Małgorzata Łucja Anna Maria Ewa!!");
const QString Id12 = QStringLiteral("ŁĄ-0012/Śc 7");

// staff() builds two users in a fixed order: Kowalski with Known first, and Adamski with no
// identifier second. The edit tests rely on Kowalski being row 0.
Database staff()
{
    Database db;
    db.users = { { QStringLiteral("K-17"), QStringLiteral("Kowalski Jan"), Known },
        { QString(), QStringLiteral("Adamski Piotr"), QStringLiteral("0000000001") } };
    return db;
}

// userRows builds one "card|identifier|name" string per user in stored order, so any reordering
// shows as a failure.
QStringList userRows(const Database &db)
{
    QStringList rows;
    for (const UserRecord &u : db.users)
        rows.append(u.rfid + QLatin1Char('|') + u.extraId + QLatin1Char('|') + u.fullName);
    return rows;
}

QStringList companyLines(const CompanyInfo &c)
{
    return { c.name, c.street, c.postcode, c.town, c.extra1, c.extra2 };
}

// companyFrom expects the six lines in the same order that companyLines produces.
CompanyInfo companyFrom(const QStringList &lines)
{
    return { lines[0], lines[1], lines[2], lines[3], lines[4], lines[5] };
}

// BaseCompany is a valid company with an empty fifth line, and every company fault row starts from
// it.
const QStringList BaseCompany = { QStringLiteral("Zakład Ślusarski"), QStringLiteral("ul. Długa 5"),
    QStringLiteral("00-950"), QStringLiteral("Gdańsk"), QString(), QStringLiteral("NIP 123") };

// companyWith replaces just one line, so each row tests that line's check alone.
QStringList companyWith(int line, const QString &text)
{
    QStringList lines = BaseCompany;
    lines[line] = text;
    return lines;
}

// Every error box of the dialogs looks the same.
void verifyErrorBox(const RecordingPrompter &prompter, const QString &message)
{
    // There must be exactly one box, so a refusal reports only the first fault found.
    QCOMPARE(prompter.prompts().size(), 1);
    const Prompt box = prompter.prompts().first();
    QCOMPARE(box.text, message);
    QCOMPARE(box.caption, QStringLiteral("Błąd"));
    QCOMPARE(box.icon, PromptIcon::Error);
    QCOMPARE(box.buttons, PromptButtons::Ok);
    // Error boxes are not system modal.
    QVERIFY(!box.systemModal);
}

// Rows of name and identifier input; message is empty when it is accepted.
void addNameRows(const QString &card)
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("extraId");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("message");
    const auto row
        = [&card](const char *name, const QString &extraId, const QString &fullName, const QString &message) {
              QTest::newRow(name) << card << extraId << fullName << message;
          };
    row("empty names", QString(), QString(), QString());
    row("64 and 12 characters", Id12, Name64, QString());
    row("65-character name", Id12, Name64 + QLatin1Char('a'), NameLength);
    row("13-character identifier", Id12 + QLatin1Char('a'), Name64, IdLength);
    // When both are too long, the name's limit is reported.
    row("both too long", Id12 + QLatin1Char('a'), Name64 + QLatin1Char('a'), NameLength);
    // A too long identifier wins over a ; in the name, so all length checks come before the
    // separator checks.
    row("length before separators", Id12 + QLatin1Char('a'), QStringLiteral("Nowak;Jan"), IdLength);
    row("; in name", QStringLiteral("K-17"), QStringLiteral("Nowak;Jan"), NameSeparators);
    row("$ in name", QStringLiteral("K-17"), QStringLiteral("Nowak $"), NameSeparators);
    row("; in identifier", QStringLiteral("K;17"), QStringLiteral("Nowak Jan"), IdSeparators);
    row("$ in identifier", QStringLiteral("K$17"), QStringLiteral("Nowak Jan"), IdSeparators);
    // A $ in the name wins over a tab in the identifier, so separators are checked before
    // unsavable characters.
    row("name before identifier", QStringLiteral("K\t17"), QStringLiteral("Nowak$"), NameSeparators);
    row("tab in name", QStringLiteral("K-17"), QStringLiteral("Nowak\tJan"), NameUnsavable);
    row("carriage return in name", QStringLiteral("K-17"), QStringLiteral("Nowak\rJan"), NameUnsavable);
    row("line break in identifier", QStringLiteral("K\n17"), QStringLiteral("Nowak Jan"), IdUnsavable);
    // ñ and é are refused, while the Polish letters and punctuation such as €, „ and … in the rows
    // below are accepted.
    row("letter outside the code page", QStringLiteral("K-17"), QStringLiteral("Muñoz José"), NameUnsavable);
    row("emoji in identifier", QStringLiteral("K😀"), QStringLiteral("Nowak Jan"), IdUnsavable);
    // A typed ? is accepted and kept as typed.
    row("question mark is kept", QStringLiteral("K?"), QStringLiteral("Nowak?"), QString());
    row("Polish letters", QStringLiteral("ŻŹĆ-ąęł"), QStringLiteral("Żółć Łukasz Ścibór"), QString());
    row("code-page punctuation", QStringLiteral("€1"), QStringLiteral("„Nowak” – Jan…"), QString());
    // Leading and trailing spaces are accepted and stored untrimmed.
    row("spaces around", QStringLiteral(" K-17 "), QStringLiteral("  Nowak Jan  "), QString());
    // Percent signs are stored literally.
    row("percent signs", QStringLiteral("%1"), QStringLiteral("%2 100%"), QString());
}

} // namespace

class TestEmployeeEdits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The rows at the limits are only worth something when the limits are met exactly.
        QCOMPARE(Name64.size(), MaxFullNameLength);
        QCOMPARE(Id12.size(), MaxExtraIdLength);
    }

    void newEmployeeChecks_data()
    {
        // The name rows use a valid new card, and the rows below add card faults.
        addNameRows(QStringLiteral("0123456789"));
        const auto row
            = [](const char *name, const QString &card, const QString &extraId, const QString &fullName,
                  const QString &message) { QTest::newRow(name) << card << extraId << fullName << message; };
        const QString longName = Name64 + QLatin1Char('a');
        const QString longId = Id12 + QLatin1Char('a');
        // A wrong card length is reported before a too long name.
        row("9-character card, long name", QStringLiteral("00a1b2c3d"), Id12, longName, CardLength);
        row("11-character card", QStringLiteral("00a1b2c3d4e"), Id12, Name64, CardLength);
        row("15-character card", QStringLiteral("00a1b2c3d4e5f6a"), Id12, Name64, CardLength);
        row("empty card", QString(), QString(), QString(), CardLength);
        row("capital in card", QStringLiteral("00A1b2c3d4"), Id12, Name64, CardCharacters);
        // A capital in the card loses to name and identifier length faults but wins over a ; in
        // the name. Card characters are therefore checked after the lengths and before the
        // separators.
        row("capital in card, long name", QStringLiteral("00A1b2c3d4"), Id12, longName, NameLength);
        row("capital in card, long identifier", QStringLiteral("00A1b2c3d4"), longId, Name64, IdLength);
        row("capital in card, ; in name", QStringLiteral("00A1B2C3D4"), Id12, QStringLiteral("A;B"),
            CardCharacters);
        row("g in card", QStringLiteral("00a1b2c3dg"), Id12, Name64, CardCharacters);
        // Only 0-9 and a-f count as card characters, so spaces and Polish letters are refused.
        row("space in card", QStringLiteral(" 0a1b2c3d4"), Id12, Name64, CardCharacters);
        row("Polish letter in card", QStringLiteral("00a1b2c3dż"), Id12, Name64, CardCharacters);
        row("all digits", QStringLiteral("9876543210"), Id12, Name64, QString());
        row("all letters", QStringLiteral("abcdefabcd"), Id12, Name64, QString());
    }
    void newEmployeeChecks()
    {
        QFETCH(QString, card);
        QFETCH(QString, extraId);
        QFETCH(QString, fullName);
        QFETCH(QString, message);
        Database db = staff();
        const QStringList before = userRows(db);
        RecordingPrompter prompter;
        const bool applied = applyNewEmployee(db, card, extraId, fullName, prompter);
        if (message.isEmpty()) {
            QVERIFY(applied);
            QVERIFY(prompter.prompts().isEmpty());
            // An accepted employee is appended after the existing users, exactly as typed.
            QCOMPARE(userRows(db),
                before + QStringList { card + QLatin1Char('|') + extraId + QLatin1Char('|') + fullName });
        } else {
            QVERIFY(!applied);
            verifyErrorBox(prompter, message);
            QCOMPARE(userRows(db), before);
        }
    }

    // The name rows run against Known, the card of row 0, so only that row may change.
    void editNamesChecks_data() { addNameRows(Known); }
    void editNamesChecks()
    {
        QFETCH(QString, card);
        QFETCH(QString, extraId);
        QFETCH(QString, fullName);
        QFETCH(QString, message);
        Database db = staff();
        QStringList expected = userRows(db);
        RecordingPrompter prompter;
        const bool applied = applyEmployeeNames(db, card, extraId, fullName, prompter);
        if (message.isEmpty()) {
            QVERIFY(applied);
            QVERIFY(prompter.prompts().isEmpty());
            expected[0] = card + QLatin1Char('|') + extraId + QLatin1Char('|') + fullName;
        } else {
            QVERIFY(!applied);
            verifyErrorBox(prompter, message);
        }
        QCOMPARE(userRows(db), expected);
    }

    void namesOfAnUnknownCardAddAnEmployee()
    {
        Database db = staff();
        RecordingPrompter prompter;
        // For an unknown card the names dialog adds a new user last, without any prompt.
        QVERIFY(
            applyEmployeeNames(db, Unknown, QStringLiteral("N-1"), QStringLiteral("Nowak Anna"), prompter));
        QCOMPARE(userRows(db).size(), 3);
        QCOMPARE(userRows(db).last(), Unknown + QStringLiteral("|N-1|Nowak Anna"));
        QVERIFY(prompter.prompts().isEmpty());
    }

    void anExistingCardGetsNewNames_data()
    {
        // newEmployeeDialog picks which dialog sends the names for the existing card.
        QTest::addColumn<bool>("newEmployeeDialog");
        QTest::addColumn<QString>("extraId");
        QTest::addColumn<QString>("fullName");
        QTest::newRow("600") << false << QStringLiteral("K-18") << QStringLiteral("Kowalski Jan Maria");
        QTest::newRow("660") << true << QStringLiteral("K-18") << QStringLiteral("Kowalski Jan Maria");
        QTest::newRow("600, empty names") << false << QString() << QString();
        QTest::newRow("660, empty names") << true << QString() << QString();
    }
    void anExistingCardGetsNewNames()
    {
        QFETCH(bool, newEmployeeDialog);
        QFETCH(QString, extraId);
        QFETCH(QString, fullName);
        Database db = staff();
        RecordingPrompter prompter;
        const bool applied = newEmployeeDialog ? applyNewEmployee(db, Known, extraId, fullName, prompter)
                                               : applyEmployeeNames(db, Known, extraId, fullName, prompter);
        QVERIFY(applied);
        QVERIFY(prompter.prompts().isEmpty()); // no warning that the card is taken
        // Either dialog overwrites the existing user's names instead of adding a second user, and
        // empty names clear them.
        QCOMPARE(userRows(db),
            (QStringList { Known + QLatin1Char('|') + extraId + QLatin1Char('|') + fullName,
                QStringLiteral("0000000001||Adamski Piotr") }));
    }

    void companyChecks_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        // Each fault is tried in every one of the six lines.
        for (int line = 0; line < 6; ++line) {
            const auto name = [line](const char *what) {
                return QStringLiteral("%1 in line %2").arg(QLatin1String(what)).arg(line + 1).toUtf8();
            };
            // 125 non-ASCII letters are accepted, while 126 plain letters are refused.
            QTest::newRow(name("125 characters").constData())
                << companyWith(line, QStringLiteral("Ż").repeated(125)) << QString();
            QTest::newRow(name("126 characters").constData())
                << companyWith(line, QStringLiteral("a").repeated(126)) << CompanyLength;
            QTest::newRow(name("$").constData())
                << companyWith(line, QStringLiteral("Firma $ 1")) << CompanyDollar;
            QTest::newRow(name("tab").constData())
                << companyWith(line, QStringLiteral("Firma\t1")) << CompanyUnsavable;
            QTest::newRow(name("line break").constData())
                << companyWith(line, QStringLiteral("Firma\r\n1")) << CompanyUnsavable;
            QTest::newRow(name("Cyrillic").constData())
                << companyWith(line, QStringLiteral("Фирма")) << CompanyUnsavable;
            // ; and surrounding spaces are accepted in company lines, unlike in names.
            QTest::newRow(name("; and spaces").constData())
                << companyWith(line, QStringLiteral(" Firma; 1 ")) << QString();
            QTest::newRow(name("empty").constData()) << companyWith(line, QString()) << QString();
        }
        QStringList twoFaults = companyWith(1, QStringLiteral("$"));
        twoFaults[3] = QStringLiteral("a").repeated(126);
        QTest::newRow("the upper line decides") << twoFaults << CompanyDollar;
        twoFaults[0] = QStringLiteral("\t");
        QTest::newRow("the first line decides") << twoFaults << CompanyUnsavable;
        // In a single line of 126 dollar signs, the length fault is reported.
        QStringList longAndDollar = companyWith(2, QStringLiteral("$").repeated(126));
        QTest::newRow("length before $") << longAndDollar << CompanyLength;
    }
    void companyChecks()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        Database db;
        // The stored company starts as the base one, so a refusal must leave it exactly as it was.
        setCompany(db, companyFrom(BaseCompany));
        RecordingPrompter prompter;
        const bool applied = applyCompany(db, companyFrom(lines), prompter);
        if (message.isEmpty()) {
            QVERIFY(applied);
            QVERIFY(prompter.prompts().isEmpty());
            QCOMPARE(companyLines(getCompany(db)), lines);
        } else {
            QVERIFY(!applied);
            verifyErrorBox(prompter, message);
            QCOMPARE(companyLines(getCompany(db)), BaseCompany);
        }
    }

    // Whatever the dialogs accept comes back from users.txt as it was typed,
    // in memory and through the files on disk.
    void acceptedNamesSurviveTheFile_data() { addNameRows(QStringLiteral("0123456789")); }
    void acceptedNamesSurviveTheFile()
    {
        QFETCH(QString, card);
        QFETCH(QString, extraId);
        QFETCH(QString, fullName);
        QFETCH(QString, message);
        Database db;
        RecordingPrompter prompter;
        // Refused rows stop here, because only accepted input must round-trip.
        if (!message.isEmpty()) {
            QVERIFY(!applyNewEmployee(db, card, extraId, fullName, prompter));
            return; // refused: nothing reaches the file
        }
        QVERIFY(applyNewEmployee(db, card, extraId, fullName, prompter));
        Database parsed;
        // The users text is formatted and parsed back in memory before the round trip on disk.
        parseUsersFile(parsed, formatUsersFile(db), nullptr);
        QCOMPARE(userRows(parsed), userRows(db));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // saveAll writes into the temporary directory, and loadDataFiles reads it back into a
        // fresh database.
        db.workDir = dir.path();
        FixedClock clock;
        ActivityLog log(dir.path(), clock);
        QVERIFY(!saveAll(db, prompter, log));
        Database loaded;
        loadDataFiles(loaded, dir.path(), &log);
        QCOMPARE(userRows(loaded), userRows(db));
    }

    void acceptedCompanySurvivesTheFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("Polish letters") << BaseCompany;
        QTest::newRow("125 characters in every line") << QStringList {
            QStringLiteral("Ą").repeated(125),
            QStringLiteral("b").repeated(125),
            QStringLiteral("ś").repeated(125),
            QStringLiteral("„").repeated(125),
            QStringLiteral("ż").repeated(125),
            QStringLiteral("f").repeated(125),
        };
        // Spaces, including lines that hold only spaces, must come back untrimmed.
        QTest::newRow("spaces around") << QStringList { QStringLiteral(" Firma "),
            QStringLiteral("  ul. Krótka 1"), QStringLiteral("00-001  "), QStringLiteral(" "),
            QStringLiteral("   "), QStringLiteral("NIP 1 ") };
        // Empty lines before a filled last line must keep their places.
        QTest::newRow("empty lines") << QStringList { QString(), QString(), QString(), QString(), QString(),
            QStringLiteral("Ostatnia") };
        QTest::newRow("semicolons and punctuation")
            << QStringList { QStringLiteral("A; B"), QStringLiteral("„Sp. z o.o.”"), QStringLiteral("€ – …"),
                   QStringLiteral("%1"), QStringLiteral("?"), QStringLiteral("ÄÖÜß") };
    }
    void acceptedCompanySurvivesTheFile()
    {
        QFETCH(QStringList, lines);
        Database db;
        RecordingPrompter prompter;
        QVERIFY(applyCompany(db, companyFrom(lines), prompter));
        QCOMPARE(companyLines(parseCompanyFile(formatCompanyFile(getCompany(db)))), lines);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        db.workDir = dir.path();
        FixedClock clock;
        ActivityLog log(dir.path(), clock);
        QVERIFY(!saveAll(db, prompter, log));
        Database loaded;
        loadDataFiles(loaded, dir.path(), &log);
        QCOMPARE(companyLines(getCompany(loaded)), lines);
    }

    void removal_data()
    {
        QTest::addColumn<bool>("sure");
        QTest::addColumn<bool>("withEvents");
        QTest::newRow("No") << false << false;
        QTest::newRow("Yes, with events") << true << true;
        QTest::newRow("Yes, without events") << true << false;
    }
    void removal()
    {
        QFETCH(bool, sure);
        QFETCH(bool, withEvents);
        // card is Known's card as bytes, and other is Unknown's.
        const CardBytes card = { 0x00, 0xa1, 0xb2, 0xc3, 0xd4 };
        const CardBytes other = { 0x0a, 0x0b, 0x0c, 0x0d, 0x0e };
        Database db;
        // The users are unsorted on purpose: a completed removal leaves the rest sorted, and a
        // refusal leaves them as they were.
        db.users = { { QString(), QStringLiteral("Zawada Ewa"), QStringLiteral("0000000002") },
            { QStringLiteral("K-17"), QStringLiteral("Kowalski Jan"), Known },
            { QString(), QStringLiteral("Adamski Piotr"), QStringLiteral("0000000001") } };
        // Kowalski's card has three events across two months, and the other card's events are
        // placed among them.
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 1, 8, 0, 0, card));
        insertEvent(db, makeEvent(ManualEvent, 2024, 3, 1, 16, 0, 0, card));
        insertEvent(db, makeEvent(PlannedLeave, 2025, 1, 2, 0, 0, 0, card));
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 1, 8, 5, 0, other));
        insertEvent(db, makeEvent(ManualEvent, 2025, 1, 2, 15, 0, 0, other));
        // This undo record points at index 1 of 2024-03, Kowalski's hand event. It must stay
        // untouched whatever is deleted, in line with the warning that deleting the events can't
        // be undone.
        db.undo.kind = 2;
        db.undo.first = { 2024, 3, 1 };
        db.undo.firstSavedType = ManualEvent;
        const QStringList usersBefore = userRows(db);

        RecordingPrompter prompter;
        // The second answer is scripted only after a Yes, because a No leaves just the first
        // question asked.
        prompter.scriptAnswer(sure ? PromptAnswer::Yes : PromptAnswer::No);
        if (sure)
            prompter.scriptAnswer(withEvents ? PromptAnswer::Yes : PromptAnswer::No);
        // The flow reports true exactly when the first answer is Yes.
        QCOMPARE(removeEmployeeFlow(db, Known, prompter), sure);

        // The first question names the user by identifier and name.
        QStringList expectedQuestions { QStringLiteral(
            "Czy na pewno usunąć pracownika: K-17 Kowalski Jan?") };
        if (sure)
            expectedQuestions.append(QStringLiteral("Czy chcesz usunąć również zdarzenia przypisane do tego "
                                                    "pracownika? Tej akcji NIE MOŻNA cofnąć."));
        QCOMPARE(prompter.texts(), expectedQuestions);
        for (const Prompt &question : prompter.prompts()) {
            // Removal questions have a Warning icon and are system modal.
            QCOMPARE(question.caption, QStringLiteral("Czy chcesz usunąć?"));
            QCOMPARE(question.icon, PromptIcon::Warning);
            QCOMPARE(question.buttons, PromptButtons::YesNo);
            QVERIFY(question.systemModal);
        }

        if (sure)
            QCOMPARE(userRows(db),
                (QStringList {
                    QStringLiteral("0000000001||Adamski Piotr"), QStringLiteral("0000000002||Zawada Ewa") }));
        else
            QCOMPARE(userRows(db), usersBefore); // not even sorted

        QList<int> types;
        forEachEvent(db, [&types](const EventRecord &e) { types.append(e.type); });
        // Storage order: 2024-03 (card 254, card 251, other 254), then 2025-01 (card 178, other 251).
        const QList<int> kept { CardEvent, ManualEvent, CardEvent, PlannedLeave, ManualEvent };
        // Kowalski's card event becomes DeletedCardEvent, and his hand event and leave both become
        // DeletedEvent. The other card's events keep their types.
        const QList<int> deleted { DeletedCardEvent, DeletedEvent, CardEvent, DeletedEvent, ManualEvent };
        QCOMPARE(types, sure && withEvents ? deleted : kept);

        QCOMPARE(int(db.undo.kind), 2);
        QCOMPARE(db.undo.first.index, int64_t(1));
        QCOMPARE(db.undo.firstSavedType, uint32_t(ManualEvent));
    }

    void removalQuestionTakesNamesAsText()
    {
        Database db = staff();
        // The %1 and %2 in the names must appear literally, not be filled with the other field's
        // text.
        db.users[0].extraId = QStringLiteral("%2");
        db.users[0].fullName = QStringLiteral("Kowalski %1");
        RecordingPrompter prompter;
        prompter.scriptAnswer(PromptAnswer::No);
        QVERIFY(!removeEmployeeFlow(db, Known, prompter));
        QCOMPARE(prompter.texts(),
            QStringList { QStringLiteral("Czy na pewno usunąć pracownika: %2 Kowalski %1?") });
        // After a No, both users remain.
        QCOMPARE(db.userCount(), 2u);
    }

    void cardDetectedQuestion_data()
    {
        QTest::addColumn<CardBytes>("card");
        QTest::addColumn<QString>("question");
        // The card is printed as ten lowercase hex digits with leading zeros, and two spaces come
        // before the question.
        QTest::newRow("known card") << CardBytes { 0x00, 0xa1, 0xb2, 0xc3, 0xd4 }
                                    << QStringLiteral(
                                           "Wykryto kartę o numerze 00a1b2c3d4, przypisaną dla: K-17 "
                                           "Kowalski Jan.  Czy chcesz zmienić dane jej pracownika?");
        // An unknown card shows dashes in place of the identifier and name.
        QTest::newRow("unknown card")
            << CardBytes { 0xff, 0xab, 0x00, 0x09, 0x7e }
            << QStringLiteral("Wykryto kartę o numerze ffab00097e, przypisaną dla: ------ "
                              "------.  Czy chcesz zmienić dane jej pracownika?");
        QTest::newRow("names with percent signs")
            << CardBytes { 0x00, 0x00, 0x00, 0x00, 0x01 }
            << QStringLiteral(
                   "Wykryto kartę o numerze 0000000001, przypisaną dla: %3 Adamski %1.  Czy chcesz "
                   "zmienić dane jej pracownika?");
    }
    void cardDetectedQuestion()
    {
        QFETCH(CardBytes, card);
        QFETCH(QString, question);
        Database db = staff();
        // Adamski's row gets percent signs here, which the last data row expects.
        db.users[1].extraId = QStringLiteral("%3");
        db.users[1].fullName = QStringLiteral("Adamski %1");
        // The leading :: reaches the free function, because inside the class the slot of the same
        // name hides it.
        QCOMPARE(::cardDetectedQuestion(db, card), question);
    }
};

ZEGARNIK_TEST(TestEmployeeEdits);
#include "tst_employee_edits.moc"
