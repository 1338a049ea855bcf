// The daily copies of the data files: one before the first save of each day,
// old ones removed, never a half copy, and a failure that never stops a save.

#include "event_builders.h"
#include "fixed_clock.h"
#include "platform/activity_log.h"
#include "recording_prompter.h"
#include "store/daily_copies.h"
#include "store/data_files.h"
#include "store/event_types.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixed day that every test counts from; the expected copy folder names are this day in
// zero-padded year-month-day form.
const QDate Today(2026, 12, 5);

QDateTime morningOf(QDate date)
{
    return QDateTime(date, QTime(9, 5, 7));
}

// Raw bytes of the three data files, so a copy folder can be checked against a data folder in one
// comparison; the defaulted equality compares all three members.
struct DataFiles {
    QByteArray users;
    QByteArray company;
    QByteArray events;
    friend bool operator==(const DataFiles &, const DataFiles &) = default;
};

DataFiles readDataFiles(const QString &dir)
{
    const QDir d(dir);
    return { readTestFile(d.filePath(QStringLiteral("users.txt"))),
        readTestFile(d.filePath(QStringLiteral("company.txt"))),
        readTestFile(d.filePath(QStringLiteral("events.dat"))) };
}

// Everything in Kopie/, hidden entries too, as names.
QStringList copiesFolderEntries(const QString &dataDir)
{
    // Hidden and system entries are listed so that a leftover dot-named temporary folder would
    // make the comparisons fail; the name sort means the expected lists must be sorted too.
    return QDir(dailyCopiesDir(dataDir))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void makeFolder(const QString &path)
{
    // qFatal ends the run, because a test built on a missing fixture folder would give a
    // misleading result.
    if (!QDir().mkpath(path))
        qFatal("cannot make the fixture folder %s", qPrintable(path));
}

} // namespace

class TestDailyCopies : public QObject {
    Q_OBJECT

private slots:
    // Drives copies through saveAll. A save with no data files yet makes no copy, and the first
    // save that finds files copies them before overwriting. Later saves that day leave that copy
    // alone, and the next day's first save copies the previous day's last state.
    void firstSaveOfEachDayCopiesTheFilesAsTheyWere()
    {
        QTemporaryDir dir;
        FixedClock clock(morningOf(Today));
        ActivityLog log(dir.path(), clock);
        RecordingPrompter prompter;
        Database db;
        db.workDir = dir.path();
        db.users = { { QStringLiteral("K-1"), QStringLiteral("Nowak Anna"), QStringLiteral("0000000001") } };

        // A fresh folder has nothing to copy.
        QVERIFY(!saveAll(db, prompter, log, clock));
        // Not even the Kopie folder is created when there was nothing to copy.
        QVERIFY(!QFileInfo::exists(dailyCopiesDir(dir.path())));
        const DataFiles firstState = readDataFiles(dir.path());

        db.users.clear(); // the mistake of the day
        insertEvent(db, makeEvent(CardEvent, 2026, 12, 5, 7, 58));
        QVERIFY(!saveAll(db, prompter, log, clock));
        const QString todays = QDir(dailyCopiesDir(dir.path())).filePath(QStringLiteral("2026-12-05"));
        // The morning copy must hold the files as the first save left them, not the emptied user
        // table that this save writes.
        QCOMPARE(readDataFiles(todays), firstState);
        const DataFiles secondState = readDataFiles(dir.path());
        // Proves that the save really changed the files, so the comparison above could not pass by
        // accident.
        QVERIFY(!(secondState == firstState));

        // Later saves that day leave the morning's copy alone.
        clock.advanceSeconds(8 * 3600);
        // 9:05:07 plus eight hours is still the same date, so this save must not refresh today's
        // copy.
        insertEvent(db, makeEvent(CardEvent, 2026, 12, 5, 16, 2));
        QVERIFY(!saveAll(db, prompter, log, clock));
        QCOMPARE(readDataFiles(todays), firstState);

        // The next day copies the state the files had before its first save.
        const DataFiles lastOfTheDay = readDataFiles(dir.path());
        // The last state of the day is read before the clock moves to the next morning.
        clock.set(morningOf(Today.addDays(1)));
        insertEvent(db, makeEvent(CardEvent, 2026, 12, 6, 7, 55));
        QVERIFY(!saveAll(db, prompter, log, clock));
        QCOMPARE(readDataFiles(QDir(dailyCopiesDir(dir.path())).filePath(QStringLiteral("2026-12-06"))),
            lastOfTheDay);
        // One date per copy folder, in ascending order.
        QCOMPARE(dailyCopyDates(dir.path()), (QList<QDate> { Today, Today.addDays(1) }));
        // Successful copies raise no prompt.
        QVERIFY(prompter.prompts().isEmpty());
    }

    // Calls makeDailyCopy directly. Only the data files present are copied and unrelated files are
    // ignored. The copy folder takes the data folder's permissions, and a second call on the same
    // day changes nothing.
    void onlyTheDataFilesThatExistAreCopied()
    {
        QTemporaryDir dir;
        // The group bits differ from the owner bits, so the permission comparison below shows that
        // the copy folder follows the data folder.
        QVERIFY(QFile::setPermissions(dir.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
        writeTestFile(dir.filePath(QStringLiteral("users.txt")), "0000000001;Nowak Anna;$\r\n");
        // Not one of the data files, so it must stay out of the copy.
        writeTestFile(dir.filePath(QStringLiteral("notatki.txt")), "nie kopiować");
        const DailyCopyResult result = makeDailyCopy(dir.path(), Today);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QVERIFY(result.made);
        // Missing data files are skipped, not created empty in the copy.
        QCOMPARE(result.copiedFiles, QStringList { QStringLiteral("users.txt") });
        QCOMPARE(QDir(result.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("users.txt") });
        // Nothing else is left in Kopie, such as a temporary folder.
        QCOMPARE(copiesFolderEntries(dir.path()), QStringList { QStringLiteral("2026-12-05") });
        // Whoever may use the data folder may use its copies.
        QCOMPARE(QFileInfo(result.folder).permissions(), QFileInfo(dir.path()).permissions());

        // Made once: a second call the same day finds it and changes nothing.
        writeTestFile(dir.filePath(QStringLiteral("users.txt")), "zmienione");
        // made is false because today's folder already exists; the changed users.txt is not copied
        // over it, as the next check shows.
        QVERIFY(!makeDailyCopy(dir.path(), Today).made);
        QCOMPARE(readTestFile(QDir(result.folder).filePath(QStringLiteral("users.txt"))),
            QByteArray("0000000001;Nowak Anna;$\r\n"));
    }

    // Each row gives the setting file's bytes, the copy folders that must go and the ones that
    // must stay, all counted back from the fixed day. The neverRemoved names are either not
    // zero-padded dates or not real dates, so no limit touches them.
    void oldCopiesAreRemoved_data()
    {
        QTest::addColumn<QByteArray>("setting"); // Kopie/dni-przechowywania.txt; null: no file
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("kept");
        const QStringList neverRemoved { QStringLiteral("2026-1-05"), QStringLiteral("2026-02-30"),
            QStringLiteral("notatki"), QStringLiteral("przed-przywróceniem-2020-01-01-101010") };

        // With no setting file the limit is 30 days: a copy 30 days old stays and one 31 days old
        // goes.
        QTest::newRow("default: 30 days")
            << QByteArray() << QStringList { QStringLiteral("2025-12-05"), QStringLiteral("2026-11-04") }
            << QStringList { QStringLiteral("2026-11-05"), QStringLiteral("2026-12-04") } + neverRemoved;
        // A copy 7 days old stays and one 8 days old goes; the trailing CR LF does not stop the
        // number being read.
        QTest::newRow("7 days") << QByteArray("7\r\n")
                                << QStringList { QStringLiteral("2026-11-04"), QStringLiteral("2026-11-27") }
                                << QStringList { QStringLiteral("2026-11-28") } + neverRemoved;
        // Only the leading number counts: 90 days back is kept, 91 is removed.
        QTest::newRow("a number with words after it")
            << QByteArray("90 dni") << QStringList { QStringLiteral("2026-09-05") }
            << QStringList { QStringLiteral("2026-09-06"), QStringLiteral("2026-11-04") } + neverRemoved;
        // Zero means no limit, even for a copy decades old.
        QTest::newRow("0: keep every copy")
            << QByteArray("0") << QStringList()
            << QStringList { QStringLiteral("2001-01-01"), QStringLiteral("2026-11-04") } + neverRemoved;
        // Text without a leading number also keeps everything rather than removing it all.
        QTest::newRow("no number: keep every copy")
            << QByteArray("dużo") << QStringList()
            << QStringList { QStringLiteral("2001-01-01"), QStringLiteral("2026-11-04") } + neverRemoved;
        // With a limit of 1, yesterday's copy stays and the one from two days ago goes; a date
        // after today is never treated as old.
        QTest::newRow("a copy dated in the future stays")
            << QByteArray("1") << QStringList { QStringLiteral("2026-12-03") }
            << QStringList { QStringLiteral("2026-12-04"), QStringLiteral("2027-01-01") } + neverRemoved;
    }
    // Each folder gets one file, so removal must delete a non-empty folder. The test then checks
    // the removed list and exactly what remains in Kopie.
    void oldCopiesAreRemoved()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, kept);
        QTemporaryDir dir;
        const QDir copies(dailyCopiesDir(dir.path()));
        for (const QString &name : removed + kept) {
            makeFolder(copies.filePath(name));
            writeTestFile(copies.filePath(name + QStringLiteral("/events.dat")), "x");
        }
        // A file with a date for a name is no copy of ours.
        writeTestFile(copies.filePath(QStringLiteral("2001-01-02")), "plik");
        // The setting file sits inside Kopie and must itself survive the cleanup.
        if (!setting.isNull())
            writeTestFile(copies.filePath(QStringLiteral("dni-przechowywania.txt")), setting);
        // A data file gives makeDailyCopy something to copy, so a copy is made and removal runs
        // alongside it.
        writeTestFile(dir.filePath(QStringLiteral("events.dat")), "dzisiaj");

        const DailyCopyResult result = makeDailyCopy(dir.path(), Today);
        QVERIFY(result.made);
        QStringList sortedRemoved = removed;
        sortedRemoved.sort();
        // removedCopies comes back sorted by name, so the rows may list names in any order.
        QCOMPARE(result.removedCopies, sortedRemoved);
        // Besides the kept folders, today's new copy and the plain file with a date for a name
        // must remain.
        QStringList expected
            = kept + QStringList { QStringLiteral("2026-12-05"), QStringLiteral("2001-01-02") };
        if (!setting.isNull())
            expected.append(QStringLiteral("dni-przechowywania.txt"));
        expected.sort();
        QCOMPARE(copiesFolderEntries(dir.path()), expected);
    }

    // Under the default 30 days, a copy 15 days old is kept. After the setting becomes 10, nothing
    // more happens the same day. The next day's copy removes it at 16 days old.
    void aChangedLimitAppliesFromTheNextCopy()
    {
        QTemporaryDir dir;
        const QDir copies(dailyCopiesDir(dir.path()));
        writeTestFile(dir.filePath(QStringLiteral("events.dat")), "x");
        makeFolder(copies.filePath(QStringLiteral("2026-11-20")));
        // 15 days old under the default limit, so nothing is removed.
        QVERIFY(makeDailyCopy(dir.path(), Today).removedCopies.isEmpty());

        writeTestFile(copies.filePath(QStringLiteral("dni-przechowywania.txt")), "10");
        // keptDays reads the new setting at once, but removal waits until a copy is made.
        QCOMPARE(keptDays(dir.path()), 10);
        QVERIFY(!makeDailyCopy(dir.path(), Today).made); // today's exists: nothing more today
        // Counted from the next day the copy is 16 days old, beyond the limit of 10.
        QCOMPARE(makeDailyCopy(dir.path(), Today.addDays(1)).removedCopies,
            QStringList { QStringLiteral("2026-11-20") });
        QCOMPARE(dailyCopyDates(dir.path()), (QList<QDate> { Today, Today.addDays(1) }));
    }

    // A dot-named working folder left with a partial file is removed when the next copy is made,
    // and today's copy holds the full source file.
    void anUnfinishedCopyOfACrashIsRemoved()
    {
        QTemporaryDir dir;
        const QString leftover = dailyCopiesDir(dir.path()) + QStringLiteral("/.w-toku-Ab12Cd");
        makeFolder(leftover);
        writeTestFile(leftover + QStringLiteral("/users.txt"), "połowa");
        writeTestFile(dir.filePath(QStringLiteral("users.txt")), "całość");

        const DailyCopyResult result = makeDailyCopy(dir.path(), Today);
        QVERIFY(result.made);
        // Only today's folder remains; the hidden leftover is gone.
        QCOMPARE(copiesFolderEntries(dir.path()), QStringList { QStringLiteral("2026-12-05") });
        QCOMPARE(readTestFile(result.folder + QStringLiteral("/users.txt")), QByteArray("całość"));
    }

#ifdef Q_OS_LINUX
    // A file that fails half-way through the copy (reading /proc/self/mem
    // from its start always does) leaves neither today's folder nor a
    // temporary one, and the next day's copy is made as usual.
    void aFailedCopyLeavesNoHalfCopy()
    {
        QTemporaryDir dir;
        writeTestFile(dir.filePath(QStringLiteral("users.txt")), "pierwszy");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), dir.filePath(QStringLiteral("company.txt"))));
        // The copy reads through the link, so company.txt fails while users.txt reads normally.
        const DailyCopyResult failed = makeDailyCopy(dir.path(), Today);
        QVERIFY(!failed.made);
        // The error names the file that failed.
        QVERIFY(failed.error.contains(QStringLiteral("company.txt")));
        // The list is empty whether or not the Kopie folder itself is left behind.
        QCOMPARE(copiesFolderEntries(dir.path()), QStringList());
    }
#endif

    // Three ways Kopie can block the copy: a plain file, a link to a missing target, and a folder
    // without write permission.
    void aCopyThatCannotBeMadeIsReportedOnceAndTheSaveGoesOn_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("Kopie is a file") << QStringLiteral("file");
        QTest::newRow("Kopie is a dangling link") << QStringLiteral("link");
        QTest::newRow("Kopie is read-only") << QStringLiteral("read-only");
    }
    // Runs through saveAll. The data is still saved, and the failure is shown once as a warning
    // naming today's copy folder. A second save the same day retries without a new prompt.
    void aCopyThatCannotBeMadeIsReportedOnceAndTheSaveGoesOn()
    {
        QFETCH(QString, obstacle);
        QTemporaryDir dir;
        const QString copies = dailyCopiesDir(dir.path());
        if (obstacle == u"file") {
            writeTestFile(copies, "nie katalog");
        } else if (obstacle == u"link") {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nie-ma")), copies));
        } else {
            makeFolder(copies);
            QVERIFY(QFile::setPermissions(copies, QFile::ReadOwner | QFile::ExeOwner));
            // Root ignores the missing write bit, so this case cannot be shown; write permission
            // is restored first so the temporary folder can be deleted.
            if (QFileInfo(copies).isWritable()) {
                QFile::setPermissions(copies, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user writes into read-only folders (root)");
            }
        }
        FixedClock clock(morningOf(Today));
        ActivityLog log(dir.path(), clock);
        RecordingPrompter prompter;
        Database db;
        db.workDir = dir.path();
        // An existing data file gives the copy something to do, so the blocked Kopie is actually
        // reached.
        writeTestFile(dir.filePath(QStringLiteral("events.dat")), QByteArray());
        db.company.name = QStringLiteral("Zakład Ślusarski");

        QVERIFY(!saveAll(db, prompter, log, clock));
        QCOMPARE(prompter.prompts().size(), 1);
        const Prompt warning = prompter.prompts().first();
        // The message starts with the native path of today's copy folder, followed by ": " and the
        // reason.
        QVERIFY2(warning.text.startsWith(QStringLiteral("Nie udało się utworzyć kopii zapasowej danych w ")
                     + QDir::toNativeSeparators(copies + QStringLiteral("/2026-12-05: "))),
            qPrintable(warning.text));
        QVERIFY(warning.text.endsWith(QStringLiteral(". Dane zostały zapisane.")));
        QCOMPARE(warning.icon, PromptIcon::Warning);
        // The save itself went ahead: company.txt holds the new company name.
        QVERIFY(readTestFile(dir.filePath(QStringLiteral("company.txt"))).startsWith("Zak"));

        // Tried again at every save, told once a day.
        QVERIFY(!saveAll(db, prompter, log, clock));
        QCOMPARE(prompter.prompts().size(), 1);
        // Gives the owner write access back so the temporary folder can be removed after the
        // read-only case.
        QFile::setPermissions(copies, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

ZEGARNIK_TEST(TestDailyCopies);
#include "tst_daily_copies.moc"
