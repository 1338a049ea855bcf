// The data folder's lock on real files: who holds it, what another program
// is told, a crashed holder on this computer, and another computer's lock.

#include "platform/data_folder_lock.h"
#include "test_files.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A lock file as QLockFile writes it: pid, program, host, machine and boot.
QByteArray lockFileContents(qint64 pid, const QString &host, const QByteArray &machineId)
{
    // The fields go one per line in the order above. The boot id is always this computer's current
    // one, so the host and machine id passed in decide whether the lock looks like one left on
    // this computer or on another.
    return QByteArray::number(pid) + "\nzegarnik\n" + host.toUtf8() + '\n' + machineId + '\n'
        + QSysInfo::bootUniqueId() + '\n';
}

// The JSON written beside the lock as zegarnik.lock.info, naming the holder. since goes in exactly
// as given, with or without a zone suffix.
QByteArray holderFileContents(qint64 pid, const QString &host, const QString &user, const QString &since)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("user"), user }, { QStringLiteral("host"), host },
                             { QStringLiteral("pid"), pid }, { QStringLiteral("since"), since } })
        .toJson();
}

// The pid of a process that has ended: what a crashed program leaves in its lock.
qint64 deadPid()
{
    // `true` exits at once. Its pid is read while it runs and returned after it has finished. If
    // it fails to start, 0 is returned, and the caller rejects that.
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForStarted())
        return 0;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

QStringList folderEntries(const QString &dir)
{
    // Hidden entries are listed too, so any file the lock leaves behind, dotted or not, shows up.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestDataFolderLock : public QObject {
    Q_OBJECT
private slots:
    // Both objects live in this one process. A second tryTake on the taker still gives Taken,
    // while the other object gets Held and reads this application's pid as the holder. before is
    // set one second early, and since must fall between before and now.
    void theHolderIsNamedAndLetsGo()
    {
        QTemporaryDir dir;
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        DataFolderLock program(dir.path());
        QCOMPARE(program.tryTake(), DataFolderLock::Outcome::Taken);
        QCOMPARE(program.tryTake(), DataFolderLock::Outcome::Taken); // already ours
        QCOMPARE(folderEntries(dir.path()),
            QStringList({ QStringLiteral("zegarnik.lock"), QStringLiteral("zegarnik.lock.info") }));

        DataFolderLock second(dir.path());
        QCOMPARE(second.tryTake(), DataFolderLock::Outcome::Held);
        const DataFolderLockHolder holder = second.holder();
        QCOMPARE(holder.pid, QCoreApplication::applicationPid());
        QCOMPARE(holder.host, QSysInfo::machineHostName());
        QVERIFY(!holder.user.isEmpty());
        QVERIFY(holder.since >= before && holder.since <= QDateTime::currentDateTime());
        // A holder on this computer is named without any advice to delete the lock file. Its start
        // is shown in local time as dd.MM.yyyy HH:mm.
        const QString text = second.refusalText();
        QCOMPARE(text,
            QStringLiteral(
                "Katalog danych %1 jest używany przez program Zegarnik użytkownika %2 na komputerze %3 "
                "od %4 (proces %5).")
                .arg(QDir::toNativeSeparators(dir.path()), holder.user, holder.host,
                    holder.since.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                    QString::number(holder.pid)));

        // release() removes both the lock and the info file, leaving the folder empty, and only
        // then can the second object take it.
        program.release();
        QCOMPARE(folderEntries(dir.path()), QStringList());
        QCOMPARE(second.tryTake(), DataFolderLock::Outcome::Taken);
    }

    // Leaving scope without release() clears both files just the same.
    void theDestructorLetsGo()
    {
        QTemporaryDir dir;
        {
            DataFolderLock program(dir.path());
            QCOMPARE(program.tryTake(), DataFolderLock::Outcome::Taken);
        }
        QCOMPARE(folderEntries(dir.path()), QStringList());
    }

    // A program killed on this computer: its lock names a process that is gone.
    void aCrashedHoldersLockIsTakenOver()
    {
        QTemporaryDir dir;
        const qint64 pid = deadPid();
        QVERIFY(pid > 0);
        const QString host = QSysInfo::machineHostName();
        writeTestFile(dir.filePath(QStringLiteral("zegarnik.lock")),
            lockFileContents(pid, host, QSysInfo::machineUniqueId()));
        writeTestFile(dir.filePath(QStringLiteral("zegarnik.lock.info")),
            holderFileContents(pid, host, QStringLiteral("anna"), QStringLiteral("2024-03-11T07:30:00")));

        // The lock names this host, this machine and a pid that has ended, so tryTake takes it
        // over and writes its own holder file. The second object then sees this process instead of
        // anna from the old info file.
        DataFolderLock program(dir.path());
        QCOMPARE(program.tryTake(), DataFolderLock::Outcome::Taken);
        DataFolderLock second(dir.path());
        QCOMPARE(second.tryTake(), DataFolderLock::Outcome::Held);
        QCOMPARE(second.holder().pid, QCoreApplication::applicationPid());
        QVERIFY(second.holder().user != QStringLiteral("anna"));
    }

    // With a holder file, the user and time come from it. Its since, 2024-03-11T06:30:00Z, is
    // shown in Warsaw time (UTC+1 on that date) as 11.03.2024 07:30.
    void anotherComputersLockStays_data()
    {
        QTest::addColumn<bool>("withHolderFile");
        QTest::addColumn<QString>("since");
        QTest::addColumn<QString>("user");
        QTest::newRow("named by its holder file")
            << true << QStringLiteral("11.03.2024 07:30") << QStringLiteral("anna");
        // A lock seen before its holder has written the file beside it, or
        // beside a crashed holder's file: the lock file's owner and time.
        QTest::newRow("without a holder file") << false << QString() << QString();
    }
    void anotherComputersLockStays()
    {
        QFETCH(bool, withHolderFile);
        QFETCH(QString, since);
        // The holder wrote its start in UTC; it is shown in this computer's time.
        const QByteArray zone = qgetenv("TZ");
        // TZ is set before any time is read or shown. The guard puts back the earlier value, or
        // unsets TZ if it had none, so later tests keep their zone.
        qputenv("TZ", "Europe/Warsaw");
        const auto restoreZone = qScopeGuard([&] {
            if (zone.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", zone);
        });
        QFETCH(QString, user);
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QStringLiteral("zegarnik.lock"));
        const QString host = QStringLiteral("komputer-w-biurze");
        // The host and machine id differ from this computer's, so the lock cannot be judged stale
        // here, whatever its pid.
        const QByteArray lock = lockFileContents(4242, host, "3f0c1d2e");
        writeTestFile(lockPath, lock);
        // In the other row the info file names pid 777, not the lock's 4242, and is not used. The
        // user and time then come from the lock file's owner and modification time, worked out
        // below.
        if (withHolderFile)
            writeTestFile(dir.filePath(QStringLiteral("zegarnik.lock.info")),
                holderFileContents(
                    4242, host, QStringLiteral("anna"), QStringLiteral("2024-03-11T06:30:00Z")));
        else
            writeTestFile(dir.filePath(QStringLiteral("zegarnik.lock.info")),
                holderFileContents(777, host, QStringLiteral("anna"), QStringLiteral("2024-03-11T07:30:00")));
        if (since.isEmpty())
            since = QFileInfo(lockPath).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        if (user.isEmpty())
            user = QFileInfo(lockPath).owner();

        DataFolderLock program(dir.path());
        // Held. The refusal also names the other computer and the lock file to delete if no
        // program is running there.
        QCOMPARE(program.tryTake(), DataFolderLock::Outcome::Held);
        QCOMPARE(program.holder().host, host);
        QCOMPARE(program.holder().pid, 4242);
        QCOMPARE(program.refusalText(),
            QStringLiteral(
                "Katalog danych %1 jest używany przez program Zegarnik użytkownika %2 na komputerze "
                "komputer-w-biurze od %3 (proces 4242). Jeśli program na komputerze komputer-w-biurze "
                "na pewno nie działa, usuń plik %4.")
                .arg(QDir::toNativeSeparators(dir.path()), user, since, QDir::toNativeSeparators(lockPath)));
        // release() on an object that never took the lock leaves the lock's bytes and the info
        // file as they were.
        program.release(); // not ours: nothing of it goes
        QCOMPARE(readTestFile(lockPath), lock);
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("zegarnik.lock.info"))));
    }

    // An empty lock file cannot be read, so the holder's pid is 0. The text names no program but
    // still tells which file to delete.
    void aLockNobodyCanReadIsReportedWithHowToClearIt()
    {
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QStringLiteral("zegarnik.lock"));
        writeTestFile(lockPath, QByteArray());
        DataFolderLock program(dir.path());
        QCOMPARE(program.tryTake(), DataFolderLock::Outcome::Held);
        QCOMPARE(program.holder().pid, 0);
        QCOMPARE(program.refusalText(),
            QStringLiteral("Katalog danych %1 jest zablokowany przez program, którego nie udało się ustalić. "
                           "Jeśli żaden program Zegarnik nie używa tego katalogu, usuń plik %2.")
                .arg(QDir::toNativeSeparators(dir.path()), QDir::toNativeSeparators(lockPath)));
    }

    // A folder that does not exist gives Failed rather than Held, and tryTake does not create it.
    void aMissingFolderCannotBeLocked()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("brak"));
        DataFolderLock program(missing);
        QCOMPARE(program.tryTake(), DataFolderLock::Outcome::Failed);
        QCOMPARE(program.refusalText(),
            QStringLiteral("Nie można zablokować katalogu danych %1: katalog nie istnieje.")
                .arg(QDir::toNativeSeparators(missing)));
        QVERIFY(!QFileInfo::exists(missing));
    }
};

ZEGARNIK_TEST(TestDataFolderLock);
#include "tst_data_folder_lock.moc"
