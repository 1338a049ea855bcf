// A data file that holds something the readers skip is copied aside when it
// is loaded, before a save could write it without that; the reading itself
// stays as it was.

#include "event_builders.h"
#include "fixed_clock.h"
#include "platform/activity_log.h"
#include "recording_prompter.h"
#include "store/data_files.h"
#include "store/event_file.h"
#include "store/event_types.h"
#include "store/kept_files.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds one encoded card event at 08:00:00 on the given date, so the events.dat rows can join
// whole records end to end and vary only the date fields the reader is expected to reject.
QByteArray eventRecord(int year, int month, int day)
{
    return encodeEventRecord(makeEvent(CardEvent, year, month, day, 8, 0, 0, { 1, 2, 3, 4, 5 }));
}

// Matches every "<fileName>.<suffix>.bak" file in dir, so copies are counted whatever their time
// suffix; QDir::Files keeps directories of that pattern out of the count.
QStringList keptCopies(const QString &dir, const QString &fileName)
{
    return QDir(dir).entryList({ fileName + QStringLiteral(".*.bak") }, QDir::Files);
}

} // namespace

class TestKeptFiles : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a file name and its raw bytes with whether loading must set a copy aside;
    // lossless rows sit next to near misses, so each lossy row differs from an accepted one in a
    // single feature.
    void lossyFilesAreCopiedAside_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("kept");
        // Two semicolons, a closing $ and CRLF make a line the users reader takes whole; the other
        // users rows reuse it so only the varied line differs.
        const QByteArray good = "0a1b2c3d4e;Nowak Anna;K-7$\r\n";
        QTest::newRow("users: good lines") << QStringLiteral("users.txt") << good + good << false;
        // Blank and whitespace-only lines are skipped without counting as loss, unlike a line that
        // has text but no separators.
        QTest::newRow("users: blank lines only skipped")
            << QStringLiteral("users.txt") << QByteArray("\r\n") + good + "  \r\n\r\n" << false;
        QTest::newRow("users: a line without separators")
            << QStringLiteral("users.txt") << good + "Kowalski Jan$\r\n" << true;
        QTest::newRow("users: a line longer than the read limit")
            << QStringLiteral("users.txt") << "0a1b2c3d4e;" + QByteArray(130, 'x') + ";K$\r\n" << true;
        // CR alone does not end a line here, so two records joined by bare CRs count as loss.
        QTest::newRow("users: lone CR line ends")
            << QStringLiteral("users.txt") << QByteArray("0a1b2c3d4e;A;1$\r0a1b2c3d4f;B;2$\r") << true;
        QTest::newRow("company: six lines") << QStringLiteral("company.txt")
                                            << QByteArray("Firma$\r\nul. Polna 1$\r\n00-001$\r\nWarszawa$\r\n$\r\n$\r\n")
                                            << false;
        // Expected lossy although the line is closed by $, so line length alone is enough to
        // trigger the copy for company.txt.
        QTest::newRow("company: a line of 126 characters and its $")
            << QStringLiteral("company.txt") << QByteArray(126, 'F') + "$\r\nul. Polna 1$\r\n" << true;
        QTest::newRow("company: a line without $ before others")
            << QStringLiteral("company.txt") << QByteArray("Firma\r\nul. Polna 1$\r\n") << true;
        // A blank line is lossy before other lines but not after the last one (next row), so where
        // the blank lies decides the outcome.
        QTest::newRow("company: a blank line before others")
            << QStringLiteral("company.txt") << QByteArray("\r\nFirma$\r\nul. Polna 1$\r\n") << true;
        QTest::newRow("company: blank lines after the last")
            << QStringLiteral("company.txt") << QByteArray("Firma$\r\nul. Polna 1$\r\n\r\n  \r\n") << false;
        // Six lines are accepted (row above), a seventh is lossy.
        QTest::newRow("company: seven lines") << QStringLiteral("company.txt")
                                              << QByteArray("1$\r\n2$\r\n3$\r\n4$\r\n5$\r\n6$\r\n7$\r\n") << true;
        QTest::newRow("events: whole good records")
            << QStringLiteral("events.dat") << eventRecord(2024, 3, 1) + eventRecord(2024, 3, 2) << false;
        // Seven trailing bytes cannot form a whole record, so the file ends in a cut-off tail.
        QTest::newRow("events: a cut-off tail")
            << QStringLiteral("events.dat") << eventRecord(2024, 3, 1) + QByteArray(7, '\x01') << true;
        QTest::newRow("events: an impossible month")
            << QStringLiteral("events.dat") << eventRecord(2024, 3, 1) + eventRecord(2024, 13, 1) << true;
        // A single record dated 1999 is enough; no good record is needed beside it.
        QTest::newRow("events: a year before 2000")
            << QStringLiteral("events.dat") << eventRecord(1999, 3, 1) << true;
    }
    // Loads the file from a fresh directory and checks that three signals agree with kept: one
    // .bak copy on disk, one db.keptFiles entry and the logged code 0x53; lossy rows then check
    // the copy, the entry and what a save and reload do to them.
    void lossyFilesAreCopiedAside()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contents);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        writeTestFile(path, contents);
        FixedClock clock;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Log")));
        ActivityLog log(dir.path(), clock);

        Database db;
        loadDataFiles(db, dir.path(), &log);
        // Runs after loadDataFiles because it reads the db.keptFiles entries the load filled.
        logKeptFiles(db, log);
        const QStringList copies = keptCopies(dir.path(), fileName);
        QCOMPARE(copies.size(), kept ? 1 : 0);
        QCOMPARE(db.keptFiles.size(), kept ? 1 : 0);
        QCOMPARE(loggedCodes(log.currentFilePath()).contains(QStringLiteral("0x53")), kept);
        if (!kept)
            return;
        QCOMPARE(db.keptFiles.first().fileName, fileName);
        // keptAs holds the bare copy name as entryList returns it, not a full path.
        QCOMPARE(db.keptFiles.first().keptAs, copies.first());
        QVERIFY(!db.keptFiles.first().reason.isEmpty());
        // The copy must equal the original bytes, including whatever the readers dropped.
        QCOMPARE(readTestFile(dir.filePath(copies.first())), contents);
        QVERIFY(keptFileMessage(db.keptFiles.first()).contains(copies.first()));

        // The save writes what was read; the copy stays as it was.
        RecordingPrompter prompter;
        // The save goes through a prompter that records instead of showing dialogs; its result
        // must be false for these files.
        QVERIFY(!saveAll(db, prompter, log));
        QCOMPARE(readTestFile(dir.filePath(copies.first())), contents);
        // Loading what was saved loses nothing more: no second copy.
        Database again;
        // A null log is accepted; the reload of the saved file must find nothing lossy, so the
        // save wrote only what was read.
        loadDataFiles(again, dir.path(), nullptr);
        QVERIFY(again.keptFiles.isEmpty());
        QCOMPARE(keptCopies(dir.path(), fileName).size(), 1);
    }

    // The reading of a lossy file is the same as before: the copy is all that is new.
    void readingStaysAsItWas()
    {
        QTemporaryDir dir;
        // The middle line has no semicolons; it is dropped while both good users around it still
        // load.
        writeTestFile(dir.filePath(QStringLiteral("users.txt")),
            "0a1b2c3d4e;Nowak Anna;K-7$\r\nbroken line\r\n0a1b2c3d4f;Kowalski Jan;K-8$\r\n");
        Database db;
        loadDataFiles(db, dir.path(), nullptr);
        QCOMPARE(db.users.size(), 2u);
        // The reason text ends with the count of dropped lines, 1 here.
        QCOMPARE(db.keptFiles.first().reason, QStringLiteral("wiersze bez dwóch średników: 1"));
    }

    // A command that never saves is told of the loss but leaves no copy behind.
    void readingOnlyNamesTheLossWithoutACopy()
    {
        QTemporaryDir dir;
        // Twenty bytes of 0x01 do not make a whole record, so the load records an incomplete last
        // record.
        writeTestFile(dir.filePath(QStringLiteral("events.dat")), QByteArray(20, '\x01'));
        Database db;
        // ForReadingOnly still records the loss in keptFiles but leaves keptAs empty and writes no
        // copy, so the message names only the file and the reason.
        loadDataFiles(db, dir.path(), nullptr, LoadPurpose::ForReadingOnly);
        QCOMPARE(db.keptFiles.size(), 1);
        QVERIFY(db.keptFiles.first().keptAs.isEmpty());
        QVERIFY(keptCopies(dir.path(), QStringLiteral("events.dat")).isEmpty());
        QCOMPARE(keptFileMessage(db.keptFiles.first()),
            QStringLiteral("Nie wszystko w pliku events.dat dało się odczytać (niepełny ostatni zapis)."));
    }

    void secondCopyInTheSameSecondIsNumbered()
    {
        QTemporaryDir dir;
        writeTestFile(dir.filePath(QStringLiteral("users.txt")), "broken\r\n");
        // Both calls get the same fixed time, so the second finds the timestamped name taken and
        // adds "-2" before .bak.
        const QDateTime now(QDate(2026, 12, 12), QTime(10, 0));
        for (int i = 0; i < 2; ++i) {
            Database db;
            // Only workDir is set, which is where keepIfLossy finds users.txt and puts the copy.
            db.workDir = dir.path();
            keepIfLossy(db, QStringLiteral("users.txt"), QStringLiteral("x"), true, now);
        }
        // The "-2" name sorts first because '-' comes before '.' in the name order entryList uses.
        QCOMPARE(keptCopies(dir.path(), QStringLiteral("users.txt")),
            (QStringList { QStringLiteral("users.txt.2026-12-12_10-00-00-2.bak"),
                QStringLiteral("users.txt.2026-12-12_10-00-00.bak") }));
    }
};

ZEGARNIK_TEST(TestKeptFiles);
#include "tst_kept_files.moc"
