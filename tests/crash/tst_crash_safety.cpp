// Every completed change is in the files the moment it is complete: the
// program killed with SIGKILL right after it loses none of them.

#include "event_builders.h"
#include "store/cards.h"
#include "store/data_files.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "test_files.h"
#include "test_registry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Anna's card as text; textToCard turns it into card bytes for the seeded events.
const QString Anna = QStringLiteral("0000000001");

// users.txt, company.txt and events.dat of db into dir.
void writeFiles(const Database &db, const QString &dir)
{
    // The three files a start reads, all written from the same Database before the child runs.
    writeTestFile(dir + QStringLiteral("/users.txt"), formatUsersFile(db));
    writeTestFile(dir + QStringLiteral("/company.txt"), formatCompanyFile(db.company));
    writeTestFile(dir + QStringLiteral("/events.dat"), encodeEventFile(db));
}

// Counts every stored event, those marked DeletedEvent included.
int eventCount(const Database &db)
{
    int count = 0;
    for (const YearSlot &year : db.years)
        for (const MonthSlot &month : year.months)
            count += int(month.count());
    return count;
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

    // Runs the scenario in the program, kills it once it says the changes
    // are complete, and reads the files as the next start would.
    Database killedAfter(const QString &scenario, QTemporaryDir &dir)
    {
        Database db;
        addOrUpdateUser(db, Anna, QStringLiteral("A-1"), QStringLiteral("Adamska Anna"));
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 4, 7, 30, 0, textToCard(Anna)));
        insertEvent(db, makeEvent(CardEvent, 2024, 3, 4, 15, 30, 0, textToCard(Anna)));
        // Anna with two card events on 4 March is what the child finds when it starts.
        writeFiles(db, dir.path());

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child's window run without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZEGARNIK_CRASH_CHILD), { dir.path(), scenario });
        // QVERIFY returns without a value when it fails, so it runs inside a void lambda rather
        // than in this function that returns a Database.
        [&] {
            QVERIFY(program.waitForStarted());
            QByteArray out;
            // Keeps reading until "DONE" appears or the child exits, whichever comes first.
            while (!out.contains("DONE\n") && program.state() == QProcess::Running) {
                program.waitForReadyRead(30000);
                out += program.readAllStandardOutput();
            }
            // When "DONE" never came, the child's standard error is shown with the failure.
            QVERIFY2(out.contains("DONE\n"), program.readAllStandardError().constData());
        }();
        // The child gets no chance to flush or save on exit, so only what it has already written
        // survives.
        program.kill(); // SIGKILL: nothing of the program runs any more
        program.waitForFinished(10000);
        Database saved;
        // Loads the files the way a start does, but only to read them.
        loadDataFiles(saved, dir.path(), nullptr, LoadPurpose::ForReadingOnly);
        return saved;
    }

private slots:
    void employeeAdded()
    {
        QTemporaryDir dir;
        const Database saved = killedAfter(QStringLiteral("employee"), dir);
        QCOMPARE(saved.userCount(), 2u);
        // The employee is found by the card text typed into the dialog.
        QCOMPARE(lookupUserNames(saved, QStringLiteral("00000000ff")).fullName, QStringLiteral("Baran Zofia"));
    }

    void eventAdded()
    {
        QTemporaryDir dir;
        const Database saved = killedAfter(QStringLiteral("event"), dir);
        // The two seeded events plus the one added on day 7 make 3, and the added one sorts last.
        QCOMPARE(saved.monthSlot(2024, 3)->count(), 3u);
        const EventRecord &added = saved.monthSlot(2024, 3)->events[2];
        QCOMPARE(int(added.day), 7);
        QCOMPARE(int(added.hour), 9);
        QCOMPARE(int(added.minute), 15);
    }

    void eventAddedThenUndone()
    {
        QTemporaryDir dir;
        const Database saved = killedAfter(QStringLiteral("event-undo"), dir);
        QCOMPARE(saved.monthSlot(2024, 3)->count(), 3u);
        // Undo keeps the record in place as a DeletedEvent instead of removing it, so the count
        // stays 3.
        QCOMPARE(saved.monthSlot(2024, 3)->events[2].type, uint8_t(DeletedEvent));
    }

    void download()
    {
        QTemporaryDir dir;
        const Database saved = killedAfter(QStringLiteral("download"), dir);
        // 2 seeded events plus the 12 the simulated recorder holds.
        QCOMPARE(eventCount(saved), 2 + 12);
        // The download adds events only, no employees.
        QCOMPARE(saved.userCount(), 1u);
    }
};

ZEGARNIK_TEST(TestCrashSafety);
#include "tst_crash_safety.moc"
