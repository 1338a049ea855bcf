// zegarnik-cli and the daily copies: download copies the files before it
// saves, and restore puts a day's copy back, word for word as scripts read it.

#include "cli_run.h"
#include "device/hid_port.h"
#include "platform/data_folder_lock.h"
#include "scoped_runtime_dir.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "store/daily_copies.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// The copy's contents and the current ones differ, so each comparison below tells which of the two
// a file holds.
const QByteArray CopiedUsers = "0000000001;Nowak Anna;$\r\n";
const QByteArray CopiedCompany = "Zak\xb3"
                                 "ad$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n";
const QByteArray CurrentUsers = "0000000002;Kowalski Jan;$\r\n";
const QByteArray CurrentCompany = "Inna firma$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n";
// One 16-byte event record standing for the events.dat already in the folder; the tests only ever
// compare it whole.
const QByteArray CurrentEvents = QByteArray::fromHex("FEE8070C05073A030000A1B2C3D40000");

} // namespace

class TestDailyCopiesCli : public QObject {
    Q_OBJECT

    ScopedRuntimeDir session; // the download's recorder guard is this test's own
    // Made anew in init before every test function and every data row, so no row sees another's
    // folder.
    std::unique_ptr<QTemporaryDir> dataDir;

    QString dataPath(const QString &name) const { return dataDir->filePath(name); }
    QString copiesPath(const QString &name) const
    {
        // Day folders live under dailyCopiesDir of the data folder, and a name passed here may
        // reach a file inside a day folder, as writeFixture does.
        return QDir(dailyCopiesDir(dataDir->path())).filePath(name);
    }
    // The current files, and a copy of 2024-03-11 that has no events.dat.
    void writeFixture()
    {
        writeTestFile(dataPath(QStringLiteral("users.txt")), CurrentUsers);
        writeTestFile(dataPath(QStringLiteral("company.txt")), CurrentCompany);
        writeTestFile(dataPath(QStringLiteral("events.dat")), CurrentEvents);
        QVERIFY(QDir().mkpath(copiesPath(QStringLiteral("2024-03-11"))));
        // This day folder stays empty, yet it still counts as a copy: the refusal and unknown-date
        // tests expect two dates listed.
        QVERIFY(QDir().mkpath(copiesPath(QStringLiteral("2024-03-10"))));
        writeTestFile(copiesPath(QStringLiteral("2024-03-11/users.txt")), CopiedUsers);
        writeTestFile(copiesPath(QStringLiteral("2024-03-11/company.txt")), CopiedCompany);
    }
    QByteArray current(const char *name) const { return readTestFile(dataPath(QString::fromUtf8(name))); }

private slots:
    void init() { dataDir = std::make_unique<QTemporaryDir>(); }

    void downloadCopiesTheFilesBeforeItSaves()
    {
        SimulatedRecorder recorder;
        recorder.fillWithCardEvents(3, QDateTime(QDate(2024, 3, 11), QTime(7, 0)));
        SimulatedHidPort port(recorder);
        setHidPortForTesting(&port);
        // Only users.txt and events.dat exist before the download, so the copy must hold exactly
        // those two and no company.txt.
        writeTestFile(dataPath(QStringLiteral("users.txt")), CurrentUsers);
        writeTestFile(dataPath(QStringLiteral("events.dat")), CurrentEvents);

        const CliRun result
            = runCliCaptured({ QStringLiteral("--dir"), dataDir->path(), QStringLiteral("download") });
        setHidPortForTesting(nullptr);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString());
        // The test expects 4 records of 16 bytes: the one already there and the recorder's three,
        // merged.
        QCOMPARE(current("events.dat").size(), 4 * 16);
        // The copy is named after the day the command runs, so the test looks the name up instead
        // of spelling it out.
        const QList<QDate> dates = dailyCopyDates(dataDir->path());
        QCOMPARE(dates.size(), 1);
        const QString copy = copiesPath(dailyCopyName(dates.first()));
        // The copy holds events.dat as it was before the save, the single record, not the merged
        // 64 bytes.
        QCOMPARE(readTestFile(copy + QStringLiteral("/events.dat")), CurrentEvents);
        QCOMPARE(readTestFile(copy + QStringLiteral("/users.txt")), CurrentUsers);
        QVERIFY(!QFile::exists(copy + QStringLiteral("/company.txt")));
    }

    // Both places the folder can be given must lead to the same restore.
    void restorePutsTheCopyBack_data()
    {
        QTest::addColumn<bool>("folderAsArgument");
        QTest::newRow("KATALOG after the date") << true;
        QTest::newRow("--dir") << false;
    }
    void restorePutsTheCopyBack()
    {
        QFETCH(bool, folderAsArgument);
        writeFixture();
        const QString dir = dataDir->path();
        const CliRun result = folderAsArgument
            ? runCliCaptured({ QStringLiteral("restore"), QStringLiteral("2024-03-11"), dir })
            : runCliCaptured(
                { QStringLiteral("--dir"), dir, QStringLiteral("restore"), QStringLiteral("2024-03-11") });
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);

        // The current files are set aside in one folder with a fixed prefix inside the copies
        // folder, so a single restore makes exactly one such folder.
        const QStringList asides
            = QDir(dailyCopiesDir(dir)).entryList({ QStringLiteral("przed-przywróceniem-*") }, QDir::Dirs);
        QCOMPARE(asides.size(), 1);
        // The prefix is followed by the date and six digits of time; the folder name is printed on
        // failure so a wrong format shows.
        QVERIFY2(QRegularExpression(QStringLiteral("^przed-przywróceniem-\\d{4}-\\d\\d-\\d\\d-\\d{6}$"))
                     .match(asides.first())
                     .hasMatch(),
            qPrintable(asides.first()));
        // Paths in the message use native separators; events.dat is reported removed because the
        // copy lacks it, yet it survives among the set-aside files.
        QCOMPARE(result.out,
            QStringLiteral("Przywrócono kopię z dnia 2024-03-11 w katalogu %1.\n"
                           "Dotychczasowe pliki odłożono do %2.\n"
                           "  users.txt: przywrócony z kopii\n"
                           "  company.txt: przywrócony z kopii\n"
                           "  events.dat: usunięty (kopia go nie zawiera; jest wśród odłożonych)\n")
                .arg(QDir::toNativeSeparators(dir), QDir::toNativeSeparators(copiesPath(asides.first()))));

        QCOMPARE(current("users.txt"), CopiedUsers);
        QCOMPARE(current("company.txt"), CopiedCompany);
        QVERIFY(!QFile::exists(dataPath(QStringLiteral("events.dat"))));
        const QString aside = copiesPath(asides.first());
        QCOMPARE(readTestFile(aside + QStringLiteral("/users.txt")), CurrentUsers);
        QCOMPARE(readTestFile(aside + QStringLiteral("/company.txt")), CurrentCompany);
        // Every current file, the removed events.dat included, is in the set-aside folder byte for
        // byte.
        QCOMPARE(readTestFile(aside + QStringLiteral("/events.dat")), CurrentEvents);
        // The lock went with the command.
        QVERIFY(!QFile::exists(dataPath(dataFolderLockFileName())));
    }

    void restoreIsRefusedWhileTheFolderIsHeld()
    {
        writeFixture();
        // This process holds the folder's lock for the rest of the test, as another program would.
        DataFolderLock program(dataDir->path());
        QCOMPARE(program.tryTake(), DataFolderLock::Outcome::Taken);
        const CliRun result
            = runCliCaptured({ QStringLiteral("restore"), QStringLiteral("2024-03-11"), dataDir->path() });
        QCOMPARE(result.status, int(CliLockedError));
        QVERIFY(result.err.startsWith(QStringLiteral("zegarnik-cli: ")));
        QCOMPARE(result.out, QString());
        QCOMPARE(current("users.txt"), CurrentUsers);
        QCOMPARE(current("events.dat"), CurrentEvents);
        QCOMPARE(dailyCopyDates(dataDir->path()).size(), 2);
        // Still only the two day folders and no set-aside folder: the refusal comes before
        // anything is moved.
        QCOMPARE(
            QDir(dailyCopiesDir(dataDir->path())).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }

    void restoreOfAnUnknownDateListsTheCopies_data()
    {
        QTest::addColumn<bool>("withCopies");
        QTest::addColumn<QString>("tail");
        // The available days are listed in ascending order and comma separated.
        QTest::newRow("copies of other days")
            << true << QStringLiteral("dostępne kopie: 2024-03-10, 2024-03-11");
        QTest::newRow("no copy at all") << false << QStringLiteral("nie ma żadnej kopii");
    }
    void restoreOfAnUnknownDateListsTheCopies()
    {
        QFETCH(bool, withCopies);
        QFETCH(QString, tail);
        // Without the fixture the copies folder does not exist, and the message says there is no
        // copy at all.
        if (withCopies)
            writeFixture();
        const CliRun result = runCliCaptured({ QStringLiteral("--dir"), dataDir->path(),
            QStringLiteral("restore"), QStringLiteral("2024-03-12") });
        QCOMPARE(result.status, int(CliDataError));
        QCOMPARE(result.err,
            QStringLiteral("zegarnik-cli: brak kopii z dnia 2024-03-12 w %1; %2\n")
                .arg(QDir::toNativeSeparators(dailyCopiesDir(dataDir->path())), tail));
        QCOMPARE(result.out, QString());
        // The failed restore leaves the current files as they were.
        if (withCopies)
            QCOMPARE(current("users.txt"), CurrentUsers);
    }

};

ZEGARNIK_TEST(TestDailyCopiesCli);
#include "tst_daily_copies_cli.moc"
