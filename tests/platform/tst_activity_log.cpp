/*
 * Checks ActivityLog on real files in a temporary folder: the exact bytes of a code line and a
 * firmware line, how rotate() keeps ten files, that logging goes on after its file is deleted,
 * that nothing is written without a Log directory, and that writers on several threads lose no
 * line. The tests that write files pass a FixedClock, so every line carries the same stamp and can
 * be compared byte for byte. rotate() comes first wherever a file is expected; the one test that
 * skips it finds no file.
 */
#include "platform/activity_log.h"
#include "fixed_clock.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <thread>
#include <vector>

namespace { } // namespace

class TestActivityLog : public QObject {
    Q_OBJECT
private slots:
    // The rows pin the format. Day and month are zero-padded but the hour is not (9:05:07,
    // 0:00:09). Minutes and seconds are always two digits. The code is written as 0x and two
    // lowercase hex digits, and each line ends in CRLF; for example, 157 gives 0x9d and 36 gives
    // 0x24.
    void lineForms_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("line");
        const QDateTime morning(QDate(2026, 12, 5), QTime(9, 5, 7));
        QTest::newRow("example") << morning << 0x50 << QByteArray("05.12.2026 9:05:07 - 0x50\r\n");
        QTest::newRow("code 0") << morning << 0 << QByteArray("05.12.2026 9:05:07 - 0x00\r\n");
        QTest::newRow("code 157") << morning << 157 << QByteArray("05.12.2026 9:05:07 - 0x9d\r\n");
        QTest::newRow("two-digit hour") << QDateTime(QDate(2027, 1, 31), QTime(23, 59, 0)) << 1
                                        << QByteArray("31.01.2027 23:59:00 - 0x01\r\n");
        QTest::newRow("midnight") << QDateTime(QDate(2026, 3, 1), QTime(0, 0, 9)) << 36
                                  << QByteArray("01.03.2026 0:00:09 - 0x24\r\n");
    }
    // codeLine is static and takes the time as an argument, so no clock or file is involved. The
    // int column is narrowed to uint8_t.
    void lineForms()
    {
        QFETCH(QDateTime, at);
        QFETCH(int, code);
        QFETCH(QByteArray, line);
        QCOMPARE(ActivityLog::codeLine(at, uint8_t(code)), line);
    }

    // The last argument puts BOOTLOADER where the current firmware number would be; the new
    // firmware number is printed either way.
    void firmwareLines()
    {
        const QDateTime at(QDate(2026, 12, 5), QTime(9, 5, 7));
        QCOMPARE(ActivityLog::firmwareLine(at, 12, 14, false),
            QByteArray("05.12.2026 9:05:07 - current firmware: 12, new firmware: 14\r\n"));
        QCOMPARE(ActivityLog::firmwareLine(at, 12, 14, true),
            QByteArray("05.12.2026 9:05:07 - current firmware: BOOTLOADER, new firmware: 14\r\n"));
    }

    // Eleven runs on one folder each build a fresh log, rotate it and log their run number.
    // log1.txt is the newest file, and only ten are kept. So log1 holds 0x0b (run 11), log10 holds
    // 0x02 (run 2), and run 1's line is gone.
    void rotationKeepsTenRuns()
    {
        QTemporaryDir dir;
        FixedClock clock;
        for (int run = 1; run <= 11; ++run) {
            ActivityLog log(dir.path(), clock);
            log.rotate();
            log.logCode(uint8_t(run));
        }
        const QDir logDir(dir.filePath(QStringLiteral("Log")));
        QCOMPARE(logDir.entryList(QDir::Files).size(), 10);
        // log1 is the 11th run, log10 the 2nd; the 1st is gone.
        QCOMPARE(readTestFile(logDir.filePath(QStringLiteral("log1.txt"))),
            QByteArray("05.12.2026 9:05:07 - 0x0b\r\n"));
        QCOMPARE(readTestFile(logDir.filePath(QStringLiteral("log10.txt"))),
            QByteArray("05.12.2026 9:05:07 - 0x02\r\n"));
    }

    // The next logCode recreates the removed file, which then holds only 0x01 and not the 0x00
    // written before the removal.
    void deletedFileStartsAgain()
    {
        QTemporaryDir dir;
        FixedClock clock;
        ActivityLog log(dir.path(), clock);
        log.rotate();
        log.logCode(0);
        QVERIFY(QFile::remove(log.currentFilePath()));
        log.logCode(1);
        QCOMPARE(readTestFile(log.currentFilePath()), QByteArray("05.12.2026 9:05:07 - 0x01\r\n"));
    }

    // Without rotate() the folder has no Log directory, so logCode(80) creates no file and raises
    // no error.
    void withoutLogDirectoryTheLineIsLost()
    {
        QTemporaryDir dir;
        FixedClock clock;
        ActivityLog log(dir.path(), clock);
        log.logCode(80);
        QVERIFY(!QFile::exists(log.currentFilePath()));
    }

    // Four threads write 200 lines each to one log. Splitting on LF must give exactly 801 pieces,
    // which shows that no line was lost. Each line must start with the fixed stamp and a code 0x00
    // to 0x03 and end in CR, which shows that no line was broken up by another.
    void threadsLoseNoLine()
    {
        QTemporaryDir dir;
        FixedClock clock;
        ActivityLog log(dir.path(), clock);
        log.rotate();
        constexpr int Threads = 4;
        constexpr int Lines = 200;
        std::vector<std::thread> writers;
        for (int t = 0; t < Threads; ++t)
            writers.emplace_back([&log, t] {
                for (int i = 0; i < Lines; ++i)
                    log.logCode(uint8_t(t));
            });
        for (std::thread &writer : writers)
            writer.join();
        const QList<QByteArray> lines = readTestFile(log.currentFilePath()).split('\n');
        QCOMPARE(lines.size(), Threads * Lines + 1); // the last split piece is empty
        for (int i = 0; i < Threads * Lines; ++i)
            QVERIFY(lines[i].startsWith("05.12.2026 9:05:07 - 0x0") && lines[i].endsWith('\r'));
    }
};

ZEGARNIK_TEST(TestActivityLog);
#include "tst_activity_log.moc"
