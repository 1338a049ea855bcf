// Putting a daily copy back: the copy's files byte for byte, the current ones
// kept aside where the pruning of daily copies never reaches them.

#include "store/copy_restore.h"
#include "store/daily_copies.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The date of the daily copy each test writes. `RestoreTime` is passed to the restore and appears
// in the aside folder's name.
const QDate CopyDate(2026, 12, 3);
const QDateTime RestoreTime(QDate(2026, 12, 5), QTime(14, 30, 9));

// name=contents pairs; a null contents: no such file.
using Files = QMap<QString, QByteArray>;

// Creates the folder first, so a copy's dated folder can be written into a fresh temporary
// directory.
void writeFiles(const QString &dir, const Files &files)
{
    QDir().mkpath(dir);
    for (auto it = files.begin(); it != files.end(); ++it)
        writeTestFile(QDir(dir).filePath(it.key()), it.value());
}

// Lists only files, hidden ones included, so the daily-copies folder inside the data folder never
// appears in the result.
Files readFiles(const QString &dir)
{
    Files files;
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readTestFile(QDir(dir).filePath(name)));
    return files;
}

// The path of the dated daily copy under the data folder's daily-copies folder.
QString copyFolder(const QString &dataDir, QDate date)
{
    return QDir(dailyCopiesDir(dataDir)).filePath(dailyCopyName(date));
}

} // namespace

class TestCopyRestore : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the copy's files, the current files, and the names the restore must report as
    // restored and as removed.
    void theFolderBecomesExactlyTheCopy_data()
    {
        QTest::addColumn<Files>("copy");
        QTest::addColumn<Files>("current");
        QTest::addColumn<QStringList>("restored");
        QTest::addColumn<QStringList>("removed");
        // The company text is split after the escape so that "ad" is not read as further hex
        // digits of it.
        const Files all { { QStringLiteral("users.txt"), "0000000001;Nowak Anna;$\r\n" },
            { QStringLiteral("company.txt"),
                "Zak\xb3"
                "ad$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n" },
            { QStringLiteral("events.dat"), QByteArray::fromHex("FEEA070C05073A030000A1B2C3D40000") } };
        // Every current file differs from the copy, so the restore has to replace each one.
        const Files changed { { QStringLiteral("users.txt"), "" },
            { QStringLiteral("company.txt"), "Inna$\r\n" }, { QStringLiteral("events.dat"), "" } };
        const QStringList names = copiedDataFileNames();

        QTest::newRow("every file") << all << changed << names << QStringList();
        Files withoutEvents = all;
        withoutEvents.remove(QStringLiteral("events.dat"));
        // The copy lacks events.dat, so the current events.dat must be removed.
        QTest::newRow("a file the copy lacks is removed")
            << withoutEvents << changed
            << QStringList { QStringLiteral("users.txt"), QStringLiteral("company.txt") }
            << QStringList { QStringLiteral("events.dat") };
        // With no current files, everything comes back from the copy and nothing is set aside.
        QTest::newRow("files missing now come back") << all << Files() << names << QStringList();
    }
    void theFolderBecomesExactlyTheCopy()
    {
        QFETCH(Files, copy);
        QFETCH(Files, current);
        QFETCH(QStringList, restored);
        QFETCH(QStringList, removed);
        QTemporaryDir dir;
        writeFiles(dir.path(), current);
        writeFiles(copyFolder(dir.path(), CopyDate), copy);
        // A file that is not one of the copied data files. It must survive the restore untouched.
        writeTestFile(dir.filePath(QStringLiteral("notatki.txt")), "nie moje");

        const RestoreResult result = restoreDailyCopy(dir.path(), CopyDate, RestoreTime);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(result.outcome, RestoreOutcome::Restored);
        QCOMPARE(result.restored, restored);
        QCOMPARE(result.removed, removed);
        // After the restore the folder holds the copy's files plus the unrelated file, and nothing
        // else.
        Files expected = copy;
        expected.insert(QStringLiteral("notatki.txt"), "nie moje");
        QCOMPARE(readFiles(dir.path()), expected);
        // Restoring must not alter the copy it reads from.
        QCOMPARE(readFiles(copyFolder(dir.path(), CopyDate)), copy);

        // A folder is kept aside only when there were current files to keep. Its name is built
        // from `RestoreTime`.
        if (current.isEmpty()) {
            QVERIFY(result.asideFolder.isEmpty());
        } else {
            QCOMPARE(result.asideFolder, QStringLiteral("przed-przywróceniem-2026-12-05-143009"));
            QCOMPARE(readFiles(QDir(dailyCopiesDir(dir.path())).filePath(result.asideFolder)), current);
        }
        // The kept files are no daily copy: no pruning ever takes them.
        QCOMPARE(dailyCopyDates(dir.path()), QList<QDate> { CopyDate });
    }

    // Two restores at the same second must not share the aside folder: the second one gets "-2",
    // and the first keeps "pierwszy".
    void twoRestoresInOneSecondKeepBothAsides()
    {
        QTemporaryDir dir;
        writeFiles(copyFolder(dir.path(), CopyDate), { { QStringLiteral("users.txt"), "kopia" } });
        writeFiles(dir.path(), { { QStringLiteral("users.txt"), "pierwszy" } });
        QCOMPARE(restoreDailyCopy(dir.path(), CopyDate, RestoreTime).outcome, RestoreOutcome::Restored);
        writeFiles(dir.path(), { { QStringLiteral("users.txt"), "drugi" } });
        const RestoreResult second = restoreDailyCopy(dir.path(), CopyDate, RestoreTime);
        QCOMPARE(second.asideFolder, QStringLiteral("przed-przywróceniem-2026-12-05-143009-2"));
        QCOMPARE(readTestFile(dailyCopiesDir(dir.path())
                     + QStringLiteral("/przed-przywróceniem-2026-12-05-143009/users.txt")),
            QByteArray("pierwszy"));
        QCOMPARE(
            readTestFile(
                QDir(dailyCopiesDir(dir.path())).filePath(second.asideFolder + QStringLiteral("/users.txt"))),
            QByteArray("drugi"));
    }

    // A date with no copy gives `NoSuchCopy`. The current file and the daily-copies folder stay as
    // they were, with no aside folder.
    void anUnknownDateChangesNothing()
    {
        QTemporaryDir dir;
        writeFiles(dir.path(), { { QStringLiteral("users.txt"), "teraz" } });
        writeFiles(copyFolder(dir.path(), CopyDate), { { QStringLiteral("users.txt"), "kopia" } });
        const RestoreResult result = restoreDailyCopy(dir.path(), CopyDate.addDays(1), RestoreTime);
        QCOMPARE(result.outcome, RestoreOutcome::NoSuchCopy);
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("users.txt"))), QByteArray("teraz"));
        QCOMPARE(QDir(dailyCopiesDir(dir.path())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("2026-12-03") });
    }

#ifdef Q_OS_LINUX
    // Nothing is replaced unless the whole copy was read and the current
    // files are safe aside. A file that fails on reading (/proc/self/mem
    // read from its start always does) stands for a bad disk.
    void aFileThatCannotBeReadChangesNothing_data()
    {
        // The unreadable link stands either inside the copy or among the current files.
        QTest::addColumn<QString>("unreadable");
        QTest::newRow("in the copy") << QStringLiteral("Kopie/2026-12-03/company.txt");
        QTest::newRow("among the current files") << QStringLiteral("company.txt");
    }
    void aFileThatCannotBeReadChangesNothing()
    {
        QFETCH(QString, unreadable);
        QTemporaryDir dir;
        writeFiles(dir.path(), { { QStringLiteral("users.txt"), "teraz" } });
        writeFiles(copyFolder(dir.path(), CopyDate),
            { { QStringLiteral("users.txt"), "kopia" }, { QStringLiteral("events.dat"), "kopia" } });
        // The link is named company.txt, so the error must name that file.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), dir.filePath(unreadable)));

        const RestoreResult result = restoreDailyCopy(dir.path(), CopyDate, RestoreTime);
        // On failure, users.txt keeps its current contents, the copy's events.dat is not written,
        // and no aside folder is left in the daily-copies folder.
        QCOMPARE(result.outcome, RestoreOutcome::Failed);
        QVERIFY2(result.error.contains(QStringLiteral("company.txt"))
                && result.error.endsWith(QStringLiteral("nic nie zmieniono")),
            qPrintable(result.error));
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("users.txt"))), QByteArray("teraz"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("events.dat"))));
        QCOMPARE(QDir(dailyCopiesDir(dir.path()))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("2026-12-03") });
    }
#endif
};

ZEGARNIK_TEST(TestCopyRestore);
#include "tst_copy_restore.moc"
