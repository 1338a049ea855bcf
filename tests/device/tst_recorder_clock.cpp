/*
 * Covers setting and reading the recorder clock and formatting its drift. The tests use a
 * SimulatedRecorder behind a SimulatedHidPort, a FixedClock for the PC time, and a
 * RecordingMainView that records each message. setRecorderClock reads the clock, then stages and
 * commits the six-byte block built from the PC time. It appends a drift line only when the read
 * gave a time, then the new-date line, and it returns true when any step failed.
 * clockDriftSeconds, clockDriftLine and clockBlock are checked on their own against tables of
 * values.
 */
#include "device/clock_drift.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/recorder_clock.h"
#include "device_test_helpers.h"
#include "fixed_clock.h"
#include "recording_main_view.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "test_registry.h"

#include <QTest>

class TestRecorderClock : public QObject {
    Q_OBJECT
private slots:
    // The clock is read first, in the order it is written, and the difference
    // shown above the new date.
    void setsTheRecorderClock()
    {
        SimulatedRecorder recorder;
        recorder.setClock(QDateTime(QDate(2024, 3, 12), QTime(8, 31, 40)));
        SimulatedHidPort port(recorder);
        const auto link = openDeviceLink(port);
        // Drops the reports sent while openDeviceLink connected, so only the clock exchanges are
        // compared.
        recorder.receivedReports.clear();
        FixedClock clock(QDateTime(QDate(2024, 3, 12), QTime(8, 30, 5)));
        RecordingMainView view;
        QVERIFY(!setRecorderClock(*link, clock, view));
        // Reads 6 bytes from 0x00200002, then stages 8:30:05 on 2024-03-12 as 5 s, 0x1E (30) min,
        // 8 h, day 0x0C (12), month 3 and 0x18 (24) for the year, and commits to 0x00200002.
        QCOMPARE(recorder.receivedReports,
            (QList<QByteArray> { outputReport({ 0, 0xFC, 7, 0x00, 0x20, 0x00, 0x02, 6 }),
                outputReport({ 0, 0xFE, 8, 0x05, 0x1E, 0x08, 0x0C, 0x03, 0x18 }),
                outputReport({ 0, 0xFD, 6, 0x00, 0x20, 0x00, 0x02 }) }));
        // The recorder is 95 s ahead of the PC (8:31:40 against 8:30:05), shown as +1 min 35 s.
        QCOMPARE(view.calls(),
            QStringList(
                { QStringLiteral("appendMessage Zegar urządzenia różnił się o +1 min 35 s (spieszył się)"),
                    QStringLiteral("appendMessage Nowa data: 2024-3-12 8:30:05") }));
        QCOMPARE(recorder.clock, clock.now());
    }

    void readsTheRecorderClock_data()
    {
        QTest::addColumn<QDateTime>("recorderClock");
        QTest::addColumn<QDateTime>("read");
        const QDateTime t(QDate(2024, 3, 12), QTime(8, 30, 5));
        QTest::newRow("a day in March") << t << t;
        QTest::newRow("the first second of 2000")
            << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        // 2000 and 2255 are the ends of the range the year byte holds as year minus 2000 (see
        // yearByte).
        QTest::newRow("the last second of 2255") << QDateTime(QDate(2255, 12, 31), QTime(23, 59, 59))
                                                 << QDateTime(QDate(2255, 12, 31), QTime(23, 59, 59));
        // Only whole seconds are read back, so the 999 ms are lost.
        QTest::newRow("milliseconds are not read") << t.addMSecs(999) << t;
    }
    void readsTheRecorderClock()
    {
        QFETCH(QDateTime, recorderClock);
        QFETCH(QDateTime, read);
        SimulatedRecorder recorder;
        recorder.setClock(recorderClock);
        SimulatedHidPort port(recorder);
        DeviceLink link(port.open(RecorderVendorId, 4));
        const std::optional<QDateTime> reading = readRecorderClock(link);
        QVERIFY(reading);
        QCOMPARE(*reading, read);
        QCOMPARE(reading->timeSpec(), Qt::LocalTime);
    }

    // A read that gives no time leaves the drift line out; the clock is set
    // all the same, over the same link.
    void aFailedReadOnlyLeavesTheDriftOut_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("refused: no clock read in the firmware") << 0;
        QTest::newRow("refused once") << 1;
        QTest::newRow("no date in the register") << 2;
        QTest::newRow("pending reports, then refused") << 3;
    }
    void aFailedReadOnlyLeavesTheDriftOut()
    {
        QFETCH(int, fault);
        SimulatedRecorder recorder;
        switch (fault) {
        case 0:
            recorder.clockReadable = false;
            break;
        case 1:
            recorder.faults.refusedExchanges = { 0 };
            break;
        case 2:
            recorder.clock = QDateTime(); // day and month 0
            break;
        case 3:
            recorder.clockReadable = false;
            recorder.faults.pendingReportsBeforeReply = 2;
            break;
        }
        SimulatedHidPort port(recorder);
        DeviceLink link(port.open(RecorderVendorId, 4));
        FixedClock clock(QDateTime(QDate(2024, 3, 12), QTime(8, 30, 5)));
        RecordingMainView view;
        QVERIFY(!setRecorderClock(link, clock, view));
        // Each fault costs only the read: pending reports add no exchange, and the stage and
        // commit still follow.
        QCOMPARE(recorder.exchangeCount(), 3); // read, stage, commit
        QCOMPARE(view.calls(), QStringList { QStringLiteral("appendMessage Nowa data: 2024-3-12 8:30:05") });
        QCOMPARE(recorder.clock, clock.now());
    }

    // A recorder that answers nothing: the read's wait is bounded, and the
    // new date is shown all the same.
    void aSilentReadOnlyLeavesTheDriftOut()
    {
        SimulatedRecorder recorder;
        recorder.faults.stopAnsweringAfter = 0;
        SimulatedHidPort port(recorder);
        DeviceLink link(port.open(RecorderVendorId, 4));
        link.replyTimeoutMs = 50;
        FixedClock clock;
        RecordingMainView view;
        // Silent from the start, so the read waits only the 50 ms replyTimeoutMs; the call reports
        // failure, yet the new-date line still appears.
        QVERIFY(setRecorderClock(link, clock, view));
        QCOMPARE(view.calls().size(), 1);
        QVERIFY(view.calls().first().startsWith(QStringLiteral("appendMessage Nowa data: ")));
    }

    void driftSeconds_data()
    {
        QTest::addColumn<QDateTime>("recorder");
        QTest::addColumn<QDateTime>("pc");
        QTest::addColumn<qint64>("seconds");
        const QDateTime t(QDate(2024, 3, 12), QTime(8, 30, 5));
        // Drift counts whole seconds of recorder minus PC: 999 ms later is still 0, and 1001 ms
        // later gives -1.
        QTest::newRow("the same second") << t << t.addMSecs(999) << qint64(0);
        QTest::newRow("the PC a second on") << t << t.addMSecs(1001) << qint64(-1);
        QTest::newRow("ahead") << t.addSecs(95) << t << qint64(95);
        // 23:59:30 against 00:00:10 on the next day gives -40, so the date counts and not only the
        // time of day.
        QTest::newRow("behind across midnight")
            << QDateTime(QDate(2024, 3, 11), QTime(23, 59, 30))
            << QDateTime(QDate(2024, 3, 12), QTime(0, 0, 10)) << qint64(-40);
        // 2024-03-12 to 2025-03-12 spans 365 days, since no 29 February falls between them.
        QTest::newRow("a year ahead") << t.addYears(1) << t << qint64(365 * 86400);
    }
    void driftSeconds()
    {
        QFETCH(QDateTime, recorder);
        QFETCH(QDateTime, pc);
        QFETCH(qint64, seconds);
        QCOMPARE(clockDriftSeconds(recorder, pc), seconds);
    }

    void driftLine_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("line");
        // Negative amounts use the Unicode minus sign U+2212, positive ones get +, and zero gets
        // neither a sign nor a suffix.
        const QString minus = QStringLiteral("\u2212");
        const auto fast = [](const QString &amount) {
            return QStringLiteral("Zegar urządzenia różnił się o %1 (spieszył się)").arg(amount);
        };
        const auto slow = [&](const QString &amount) {
            return QStringLiteral("Zegar urządzenia różnił się o %1%2 (spóźniał się)").arg(minus, amount);
        };
        QTest::newRow("right") << qint64(0) << QStringLiteral("Zegar urządzenia różnił się o 0 s");
        QTest::newRow("+1 s") << qint64(1) << fast(QStringLiteral("+1 s"));
        QTest::newRow("-1 s") << qint64(-1) << slow(QStringLiteral("1 s"));
        QTest::newRow("+59 s") << qint64(59) << fast(QStringLiteral("+59 s"));
        QTest::newRow("-59 s") << qint64(-59) << slow(QStringLiteral("59 s"));
        // Under a minute only seconds are shown; from 60 s, minutes and seconds; from 3600 s,
        // hours and minutes.
        QTest::newRow("a minute") << qint64(60) << fast(QStringLiteral("+1 min 0 s"));
        QTest::newRow("-3 min 12 s") << qint64(-192) << slow(QStringLiteral("3 min 12 s"));
        QTest::newRow("a second short of an hour") << qint64(3599) << fast(QStringLiteral("+59 min 59 s"));
        QTest::newRow("an hour") << qint64(3600) << fast(QStringLiteral("+1 h 0 min"));
        QTest::newRow("-2 h 5 min") << qint64(-7500) << slow(QStringLiteral("2 h 5 min"));
        // 7559 s is 2 h 5 min 59 s; the seconds are cut off, not rounded.
        QTest::newRow("seconds dropped from an hour on")
            << qint64(-7559) << slow(QStringLiteral("2 h 5 min"));
        // 90061 s is 25 h 1 min 1 s, so hours are never folded into days.
        QTest::newRow("a day and more") << qint64(90061) << fast(QStringLiteral("+25 h 1 min"));
        // 800000000 s is 222222 h and 800 s, that is 13 min 20 s, shown as 222222 h 13 min.
        QTest::newRow("years behind") << qint64(-800000000) << slow(QStringLiteral("222222 h 13 min"));
    }
    void driftLine()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, line);
        QCOMPARE(clockDriftLine(seconds), line);
    }

    void yearByte_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("byte");
        QTest::newRow("2000") << 2000 << 0;
        QTest::newRow("2024") << 2024 << 24;
        QTest::newRow("2255") << 2255 << 255;
        // 2256 gives 0, because the byte holds year minus 2000 only up to 255.
        QTest::newRow("2256") << 2256 << 0;
    }
    void yearByte()
    {
        QFETCH(int, year);
        QFETCH(int, byte);
        // Byte 5 of the block is the year.
        QCOMPARE(int(clockBlock(QDateTime(QDate(year, 1, 2), QTime(3, 4, 5)))[5]), byte);
    }

    void theLineIsShownAlsoWhenSendingFails_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("exchanges");
        // Index 1 refuses the stage, so the commit is never sent and only two exchanges happen;
        // index 2 refuses the commit after all three.
        QTest::newRow("stage refused") << 1 << 2;
        QTest::newRow("commit refused") << 2 << 3;
    }
    void theLineIsShownAlsoWhenSendingFails()
    {
        QFETCH(int, refused);
        QFETCH(int, exchanges);
        SimulatedRecorder recorder;
        SimulatedHidPort port(recorder);
        DeviceLink link(port.open(RecorderVendorId, 4));
        recorder.faults.refusedExchanges = { refused };
        recorder.setClock(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
        FixedClock clock(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
        RecordingMainView view;
        // The recorder and PC agree, so the drift line reads 0 s; both lines appear even though
        // the call reports failure.
        QVERIFY(setRecorderClock(link, clock, view));
        QCOMPARE(recorder.exchangeCount(), exchanges);
        QCOMPARE(view.calls(),
            QStringList({ QStringLiteral("appendMessage Zegar urządzenia różnił się o 0 s"),
                QStringLiteral("appendMessage Nowa data: 2025-12-31 23:59:59") }));
    }

    void withoutADeviceOnlyTheLine()
    {
        DeviceLink closed;
        FixedClock clock;
        RecordingMainView view;
        // With no device the read gives no time, so the only message is a single line and the call
        // reports failure.
        QVERIFY(setRecorderClock(closed, clock, view));
        QCOMPARE(view.calls().size(), 1);
    }
};

ZEGARNIK_TEST(TestRecorderClock);
#include "tst_recorder_clock.moc"
