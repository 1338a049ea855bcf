/*
 * Checks the binary event file, the Windows-1250 text files for users and company, and the full
 * load and save cycle in a temporary folder. Encoders and decoders are tested directly on bytes.
 * saveAll and loadDataFiles are driven through a FixedClock, an ActivityLog writing Log/log1.txt,
 * and a RecordingPrompter that collects warnings instead of showing them. saveAll and getEvent
 * return false on success, as the negated checks show. One test caps every atomic write at 8 bytes
 * to imitate a full disk, and cleanup resets that cap after each test function.
 */
#include "platform/activity_log.h"
#include "event_builders.h"
#include "fixed_clock.h"
#include "platform/atomic_file.h"
#include "recording_prompter.h"
#include "store/data_files.h"
#include "store/event_file.h"
#include "store/event_types.h"
#include "store/text_codec.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads the activity log as text lines. It splits on LF, drops empty pieces and trims the
// remaining CR, so each entry compares as one clean string.
QStringList logLines(const QString &dir)
{
    QStringList lines;
    for (const QByteArray &line : readTestFile(dir + QStringLiteral("/Log/log1.txt")).split('\n'))
        if (!line.isEmpty())
            lines.append(QString::fromLatin1(line.trimmed()));
    return lines;
}

} // namespace

class TestDataFiles : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this after every test function, so the write cap set in the failed-save test
    // never reaches the next one.
    void cleanup() { setAtomicWriteLimitForTesting(-1); }

    void eventRecordBytes()
    {
        // The five data bytes start with a zero, so a field that dropped or shifted a byte would
        // change the image.
        const EventRecord e = makeEvent(CardEvent, 2026, 12, 5, 7, 58, 3, { 0x00, 0xa1, 0xb2, 0xc3, 0xd4 });
        // The 16-byte image pins the field order, widths and byte order of one record; any layout
        // change fails here.
        QCOMPARE(encodeEventRecord(e), QByteArray::fromHex("FEEA070C05073A030000A1B2C3D40000"));
    }

    // Five events go in and four come out. The unknown type 42 is not written, the 2024 event
    // sorts first, and data[7] and origin are not stored.
    void eventFileKeepsIndexesAndDropsWhatItMust()
    {
        Database db;
        insertEvent(db, makeEvent(CardEvent, 2025, 2, 1, 8));
        insertEvent(db, makeEvent(42, 2025, 2, 1, 9)); // unknown type: not stored
        insertEvent(db, makeEvent(DeletedCardEvent, 2025, 2, 1, 10));
        insertEvent(db, makeEvent(PlannedLeave, 2024, 7, 3, 0));
        EventRecord firmware = makeEvent(FirmwareUpdate, 2025, 2, 2, 11);
        firmware.data = { 3, 4, 0, 0, 0, 0, 0, 0x55 }; // data[7] is not stored
        insertEvent(db, firmware);

        const QByteArray file = encodeEventFile(db);
        // One record per stored event: five inserted, minus the unknown type.
        QCOMPARE(file.size(), 4 * EventFileRecordSize);
        // Years ascending, then months, then array order.
        QCOMPARE(int(uint8_t(file[0])), int(PlannedLeave));
        // Offset 16 starts the second record, the first of 2025 after the single 2024 event.
        QCOMPARE(int(uint8_t(file[16])), int(CardEvent));

        Database loaded;
        decodeEventFile(loaded, file);
        EventRecord e;
        // The last argument is the index within the month. With type 42 gone, index 1 now holds
        // the deleted card event and index 2 the firmware one.
        QVERIFY(!getEvent(loaded, 2025, 2, 1, e));
        QCOMPARE(int(e.type), int(DeletedCardEvent)); // moved up: the unknown type is gone
        QVERIFY(!getEvent(loaded, 2025, 2, 2, e));
        // data[0] survives, while data[7] and origin read back as zero because the file does not
        // hold them.
        QCOMPARE(int(e.data[0]), 3);
        QCOMPARE(int(e.data[7]), 0);
        QCOMPARE(int(e.origin), 0);
        // Encoding the loaded database gives the same bytes, so load and save agree.
        QCOMPARE(encodeEventFile(loaded), file);
    }

    void eventFileRoundTripKeepsEveryIndex()
    {
        // i%5 and i%12 cycle together every 60 steps, so each of the 60 year-month slots gets 5 of
        // the 300 events.
        Database db;
        for (int i = 0; i < 300; ++i)
            insertEvent(db,
                makeEvent(i % 3 ? CardEvent : ManualEvent, 2020 + i % 5, 1 + i % 12, 1 + i % 28, i % 24,
                    i % 60, i % 7));
        Database loaded;
        decodeEventFile(loaded, encodeEventFile(db));
        QCOMPARE(loaded.yearEnd(), db.yearEnd());
        for (uint32_t year = 2020; year < 2025; ++year) {
            for (uint32_t month = 1; month <= 12; ++month) {
                const MonthSlot *a = db.monthSlot(year, month);
                const MonthSlot *b = loaded.monthSlot(year, month);
                QCOMPARE(bool(a), bool(b));
                if (!a)
                    continue;
                QCOMPARE(a->count(), b->count());
                // Records are compared as bytes at the same index, so the order within a month
                // must survive the round trip.
                for (uint32_t i = 0; i < a->count(); ++i)
                    QCOMPARE(encodeEventRecord(a->events[i]), encodeEventRecord(b->events[i]));
            }
        }
    }

    // Year 1999 and month 13 are rejected and the duplicate pair stays. The three trailing bytes,
    // shorter than a record, are ignored, so 2 records remain.
    void eventFileLoadSkipsBadDatesAndPartialRecords()
    {
        QByteArray file;
        file += encodeEventRecord(makeEvent(CardEvent, 1999, 5, 1));
        file += encodeEventRecord(makeEvent(CardEvent, 2024, 13, 1));
        file += encodeEventRecord(makeEvent(CardEvent, 2024, 5, 1));
        file += encodeEventRecord(makeEvent(CardEvent, 2024, 5, 1)); // duplicates stay
        file += QByteArray("\xFE\xE8\x07", 3); // a partial record
        Database db;
        decodeEventFile(db, file);
        QCOMPARE(db.monthSlot(2024, 5)->count(), 2u);
        QCOMPARE(encodeEventFile(db).size(), 2 * EventFileRecordSize);
    }

    // A stored deleted-card event stops the same device record from being merged again after
    // reload: newEvents stays 0 and the month keeps one event.
    void deletedEventSurvivesAndIsNotDownloadedAgain()
    {
        QTemporaryDir dir;
        Database db;
        db.workDir = dir.path();
        insertEvent(db, makeEvent(DeletedCardEvent, 2024, 3, 12, 8, 30, 5, { 1, 2, 3, 4, 5 }));
        RecordingPrompter prompter;
        QVERIFY(!saveEvents(db, prompter));
        Database loaded;
        loadDataFiles(loaded, dir.path(), nullptr);
        uint32_t newEvents = 0;
        // Same time and the same first five data bytes as the stored event, followed by three zero
        // bytes.
        const auto record = makeDeviceRecord(CardEvent, 2024, 3, 12, 8, 30, 5, { 1, 2, 3, 4, 5, 0, 0, 0 });
        mergeDeviceRecord(loaded, record.data(), newEvents);
        QCOMPARE(newEvents, 0u);
        QCOMPARE(loaded.monthSlot(2024, 3)->count(), 1u);
    }

    void windows1250RoundTrip()
    {
        const QString polish = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
        const QByteArray bytes = toWindows1250(polish);
        // The expected bytes pin the code-page mapping of every Polish letter, capitals first,
        // then lower case.
        QCOMPARE(bytes, QByteArray::fromHex("A5C6CAA3D1D38C8FAFB9E6EAB3F1F39C9FBF"));
        QCOMPARE(fromWindows1250(bytes), polish);
        // Characters outside the code page become '?', one per UTF-16 unit. The emoji's surrogate
        // pair therefore gives two, while the euro sign has a byte of its own.
        QCOMPARE(toWindows1250(QStringLiteral("a€b😀")),
            QByteArray("a\x80"
                       "b??"));
    }

    // Each line is rfid;fullName;extraId with an optional closing '$'. Two malformed lines are
    // dropped with one log entry each, and the rest is kept sorted by rfid.
    void usersFile()
    {
        QTemporaryDir dir;
        FixedClock clock;
        ActivityLog log(dir.path(), clock);
        QDir(dir.path()).mkdir(QStringLiteral("Log"));
        const QByteArray users
            = toWindows1250(QStringLiteral("00a1b2c3d4;Żółć Łukasz;K-17$\r\n"
                                           "\r\n" // no separators: code 80
                                           "0000000001;Adamski Piotr;$\r\n" // empty extraId
                                           "0000000002;Bez dolara;X;Y\r\n" // extraId runs to the line end
                                           "0000000003;tylko jeden\r\n")); // code 80
        Database db;
        writeTestFile(dir.filePath(QStringLiteral("users.txt")), users);
        loadDataFiles(db, dir.path(), &log);
        // Three of the five lines were valid.
        QCOMPARE(db.userCount(), 3u);
        // Sorted by the rfid field: 0000000001, then 0000000002, then 00a1b2c3d4.
        QCOMPARE(db.users[0].fullName, QStringLiteral("Adamski Piotr"));
        QCOMPARE(db.users[0].extraId, QString());
        QCOMPARE(db.users[1].fullName, QStringLiteral("Bez dolara"));
        QCOMPARE(db.users[1].extraId, QStringLiteral("X;Y"));
        QCOMPARE(db.users[2].fullName, QStringLiteral("Żółć Łukasz"));
        QCOMPARE(db.users[2].rfid, QStringLiteral("00a1b2c3d4"));
        // One entry per rejected line, both with the fixed clock's time and the same code.
        QCOMPARE(logLines(dir.path()),
            (QStringList {
                QStringLiteral("05.12.2026 9:05:07 - 0x50"), QStringLiteral("05.12.2026 9:05:07 - 0x50") }));

        // Written back sorted, without the malformed lines.
        QCOMPARE(formatUsersFile(db),
            toWindows1250(QStringLiteral("0000000001;Adamski Piotr;$\r\n"
                                         "0000000002;Bez dolara;X;Y$\r\n"
                                         "00a1b2c3d4;Żółć Łukasz;K-17$\r\n")));
    }

    // 21 bytes of rfid and ';', 140 of name and 5 of ending make 166, over 127, so the line splits
    // and neither piece holds two ';'. With 90 name bytes the line is 116 bytes and fits.
    void longUserLinesAreReadInPieces()
    {
        // A line of more than 127 bytes is read as two lines; texts are cut to their slots.
        const QByteArray longName(140, 'n');
        const QByteArray line = "0123456789abcdef0123;" + longName + ";E$\r\n";
        Database db;
        parseUsersFile(db, line, nullptr);
        QCOMPARE(db.userCount(), 0u); // the first piece has one ";", the rest has one too
        parseUsersFile(db, "0123456789abcdef0123;" + QByteArray(90, 'n') + ";E$\r\n", nullptr);
        QCOMPARE(db.userCount(), 1u);
        // The 20-character rfid is cut to its 15-character slot.
        QCOMPARE(db.users[0].rfid, QStringLiteral("0123456789abcde"));
        QCOMPARE(db.users[0].fullName.size(), 90);
        // 300 bytes with no line end come back as three pieces: 127, 127 and 46.
        QCOMPARE(readTextLines(QByteArray(300, 'x')).size(), 3);
    }

    // Each row gives the file bytes and the six fields expected in the order of linesOf; fields
    // not read stay empty.
    void companyFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("six lines") << QByteArray("Firma$\r\nUlica$\r\n00-001$\r\nMiasto$\r\nA$\r\nB$\r\n")
                                   << QStringList { QStringLiteral("Firma"), QStringLiteral("Ulica"),
                                          QStringLiteral("00-001"), QStringLiteral("Miasto"),
                                          QStringLiteral("A"), QStringLiteral("B") };
        // A bare '$' gives an empty field without ending the reading.
        QTest::newRow("empty second line")
            << QByteArray("Firma$\r\n$\r\n00-001$\r\nMiasto$\r\nA$\r\nB$\r\n")
            << QStringList { QStringLiteral("Firma"), QString(), QStringLiteral("00-001"),
                   QStringLiteral("Miasto"), QStringLiteral("A"), QStringLiteral("B") };
        // Only six lines are read; the seventh is ignored.
        QTest::newRow("more than six")
            << QByteArray("1$\r\n2$\r\n3$\r\n4$\r\n5$\r\n6$\r\n7$\r\n")
            << QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                   QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6") };
        // A line with no '$' ends the reading, so even the valid third line is lost.
        QTest::newRow("line without $ ends")
            << QByteArray("1$\r\nbroken\r\n3$\r\n")
            << QStringList { QStringLiteral("1"), QString(), QString(), QString(), QString(), QString() };
        // Text after '$' is dropped, and with only one line the other five fields stay empty.
        QTest::newRow("text after $ ignored")
            << QByteArray("Firma$reszta\r\n")
            << QStringList { QStringLiteral("Firma"), QString(), QString(), QString(), QString(), QString() };
        // The read limit takes the text and its "$" without the line end, which
        // comes as a line of its own and ends the reading. Held whole, the
        // 126th character would be lost at the save without a word; cut at
        // load, the line is saved as it was loaded (the file is copied aside).
        QTest::newRow("line of 126 characters and its $ is cut to what a save writes")
            << QByteArray(41, 'A') + ',' + QByteArray(84, 'A') + "$\r\nul. Polna 1$\r\n00-001$\r\n"
            << QStringList { QString(41, u'A') + u',' + QString(83, u'A'), QString(), QString(), QString(),
                   QString(), QString() };
        // 125 characters plus '$' fit, so this line is whole and reading goes on. In the row
        // before, 41 + 1 + 84 = 126 characters keep only 125, and the lines after it are empty.
        QTest::newRow("line of 125 characters and its $ is whole")
            << QByteArray(125, 'F') + "$\r\nul. Polna 1$\r\n"
            << QStringList { QString(125, u'F'), QStringLiteral("ul. Polna 1"), QString(), QString(),
                   QString(), QString() };
    }
    void companyFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        const auto linesOf = [](const CompanyInfo &c) {
            return QStringList { c.name, c.street, c.postcode, c.town, c.extra1, c.extra2 };
        };
        const CompanyInfo c = parseCompanyFile(file);
        QCOMPARE(linesOf(c), lines);
        // What was loaded is what the save writes and the next start reads.
        QCOMPARE(linesOf(parseCompanyFile(formatCompanyFile(c))), lines);
    }

    // With no data files, loading gives an empty database and the first save creates all three
    // files. users.txt and events.dat are empty, and company.txt is six lines of a lone '$'.
    void startWithoutFilesCreatesThemAtSave()
    {
        QTemporaryDir dir;
        FixedClock clock;
        ActivityLog log(dir.path(), clock);
        Database db;
        loadDataFiles(db, dir.path(), &log);
        QCOMPARE(db.userCount(), 0u);
        // 2000 is the yearEnd of a database with no events.
        QCOMPARE(db.yearEnd(), 2000u);
        RecordingPrompter prompter;
        QVERIFY(!saveAll(db, prompter, log));
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("users.txt"))), QByteArray());
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("company.txt"))),
            QByteArray("$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n"));
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("events.dat"))), QByteArray());
        QVERIFY(prompter.prompts().isEmpty());
    }

    void saveAndLoadAll()
    {
        QTemporaryDir dir;
        FixedClock clock;
        ActivityLog log(dir.path(), clock);
        Database db;
        db.workDir = dir.path();
        // The initialiser order is extraId, fullName, rfid, as the written line
        // rfid;fullName;extraId$ shows.
        db.users
            = { { QStringLiteral("K-17"), QStringLiteral("Kowalski Jan"), QStringLiteral("00a1b2c3d4") } };
        db.company = { QStringLiteral("Zakład Ślusarski"), QStringLiteral("ul. Długa 5"),
            QStringLiteral("00-950"), QStringLiteral("Gdańsk"), QString(), QStringLiteral("NIP 123") };
        insertEvent(db, makeEvent(CardEvent, 2026, 12, 5, 7, 58, 3));
        RecordingPrompter prompter;
        QVERIFY(!saveAll(db, prompter, log));
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("users.txt"))),
            QByteArray("00a1b2c3d4;Kowalski Jan;K-17$\r\n"));
        Database loaded;
        loadDataFiles(loaded, dir.path(), &log);
        // loadDataFiles sets workDir to the folder it read.
        QCOMPARE(loaded.workDir, dir.path());
        QCOMPARE(loaded.users[0].extraId, QStringLiteral("K-17"));
        QCOMPARE(loaded.company.name, QStringLiteral("Zakład Ślusarski"));
        QCOMPARE(loaded.company.town, QStringLiteral("Gdańsk"));
        QCOMPARE(loaded.company.extra2, QStringLiteral("NIP 123"));
        // Events are compared as encoded bytes, which covers every stored field.
        QCOMPARE(encodeEventFile(loaded), encodeEventFile(db));
    }

    // After a good save, a second save with every file cut at 8 bytes must report each failure and
    // leave the first save's files untouched.
    void failedSaveReportsAndKeepsTheOldFiles()
    {
        QTemporaryDir dir;
        FixedClock clock;
        QDir(dir.path()).mkdir(QStringLiteral("Log"));
        ActivityLog log(dir.path(), clock);
        Database old;
        old.workDir = dir.path();
        old.users = { { QString(), QStringLiteral("Stary"), QStringLiteral("0000000001") } };
        old.company.name = QStringLiteral("Stara firma");
        insertEvent(old, makeEvent(CardEvent, 2024, 1, 2));
        RecordingPrompter prompter;
        QVERIFY(!saveAll(old, prompter, log));
        const QByteArray users = readTestFile(dir.filePath(QStringLiteral("users.txt")));
        const QByteArray company = readTestFile(dir.filePath(QStringLiteral("company.txt")));
        const QByteArray events = readTestFile(dir.filePath(QStringLiteral("events.dat")));

        // A copy of the saved state, so the changes below make all three files differ from what is
        // on disk.
        Database changed = old;
        changed.users[0].fullName = QStringLiteral("Nowy");
        changed.company.name = QStringLiteral("Nowa firma");
        for (int i = 0; i < 10; ++i)
            insertEvent(changed, makeEvent(CardEvent, 2024, 1, 3 + i));
        setAtomicWriteLimitForTesting(8); // the disk fills after 8 bytes of each file
        // true here means the save failed.
        QVERIFY(saveAll(changed, prompter, log));

        // One prompt per file, in the order users, company, events.
        QCOMPARE(prompter.texts(),
            (QStringList { QStringLiteral("Błąd zapisu bazy użytkowników"),
                QStringLiteral("Błąd zapisu danych firmy"), QStringLiteral("Błąd zapisu bazy") }));
        for (const Prompt &p : prompter.prompts()) {
            QCOMPARE(p.caption, QStringLiteral("Błąd"));
            QCOMPARE(p.icon, PromptIcon::Warning);
        }
        // Two log entries in this order, with the fixed clock's time.
        QCOMPARE(logLines(dir.path()),
            (QStringList {
                QStringLiteral("05.12.2026 9:05:07 - 0x52"), QStringLiteral("05.12.2026 9:05:07 - 0x51") }));
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("users.txt"))), users);
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("company.txt"))), company);
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("events.dat"))), events);
        // Only the three data files remain, so no partly written temporary file is left; Log is a
        // folder and is not counted.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no leftovers
    }

    // A data file that exists but cannot be read (here: a folder in its place,
    // which root cannot read either) must not be replaced by the empty table.
    void unreadableFilesAreMovedAsideNotOverwritten()
    {
        QTemporaryDir dir;
        FixedClock clock;
        ActivityLog log(dir.path(), clock);
        QDir data(dir.path());
        // events.dat is a folder holding a file, which cannot be read as data and must survive.
        QVERIFY(data.mkpath(QStringLiteral("events.dat")));
        writeTestFile(dir.filePath(QStringLiteral("events.dat/keep")), "x");
        // An existing users.txt.nieczytelny makes the next aside name take a 2 suffix.
        QVERIFY(data.mkpath(QStringLiteral("users.txt.nieczytelny"))); // an older one stays too
        QVERIFY(data.mkpath(QStringLiteral("users.txt")));
        Database db;
        loadDataFiles(db, dir.path(), &log);
        // Unreadable names are collected during load, users before events.
        QCOMPARE(
            db.unreadableFiles, (QStringList { QStringLiteral("users.txt"), QStringLiteral("events.dat") }));

        insertEvent(db, makeEvent(CardEvent, 2024, 1, 2));
        RecordingPrompter prompter;
        // Moving files aside raises no prompt.
        QVERIFY(!saveAll(db, prompter, log));
        QVERIFY(prompter.prompts().isEmpty());
        // The folder was renamed whole, with its contents kept.
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("events.dat.nieczytelny/keep"))), QByteArray("x"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("users.txt.nieczytelny2"))).isDir());
        // The new events.dat holds the one inserted event.
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("events.dat"))).size(), EventFileRecordSize);
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("users.txt"))), QByteArray());

        // The next save writes over the program's own file.
        QVERIFY(!saveAll(db, prompter, log));
        // No new aside name appears: the count covers the two users names and the one events name.
        QCOMPARE(QDir(dir.path()).entryList(QStringList { QStringLiteral("*.nieczytelny*") }).size(), 3);
    }

    // workDir names a folder that does not exist, so each of the three writes fails: saveAll
    // returns true and shows one prompt per file.
    void saveIntoAMissingDirectoryFails()
    {
        QTemporaryDir dir;
        FixedClock clock;
        ActivityLog log(dir.path(), clock);
        Database db;
        db.workDir = dir.filePath(QStringLiteral("gone"));
        RecordingPrompter prompter;
        QVERIFY(saveAll(db, prompter, log));
        QCOMPARE(prompter.prompts().size(), 3);
    }
};

ZEGARNIK_TEST(TestDataFiles);
#include "tst_data_files.moc"
