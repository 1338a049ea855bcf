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
    void setsTheRecorderClock()
    {
        SimulatedRecorder recorder;
        SimulatedHidPort port(recorder);
        const auto link = openDeviceLink(port);
        recorder.receivedReports.clear();
        FixedClock clock(QDateTime(QDate(2024, 3, 12), QTime(8, 30, 5)));
        RecordingMainView view;
        QVERIFY(!setRecorderClock(*link, clock, view));
        QCOMPARE(recorder.receivedReports,
            (QList<QByteArray> { outputReport({ 0, 0xFE, 8, 0x05, 0x1E, 0x08, 0x0C, 0x03, 0x18 }),
                outputReport({ 0, 0xFD, 6, 0x00, 0x20, 0x00, 0x02 }) }));
        QCOMPARE(view.calls(), QStringList { QStringLiteral("appendMessage Nowa data: 2024-3-12 8:30:05") });
        QCOMPARE(recorder.clock, clock.now());
    }

    void yearByte_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("byte");
        QTest::newRow("2000") << 2000 << 0;
        QTest::newRow("2024") << 2024 << 24;
        QTest::newRow("2255") << 2255 << 255;
        QTest::newRow("2256") << 2256 << 0;
    }
    void yearByte()
    {
        QFETCH(int, year);
        QFETCH(int, byte);
        QCOMPARE(int(clockBlock(QDateTime(QDate(year, 1, 2), QTime(3, 4, 5)))[5]), byte);
    }

    void theLineIsShownAlsoWhenSendingFails_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("exchanges");
        QTest::newRow("stage refused") << 0 << 1;
        QTest::newRow("commit refused") << 1 << 2;
    }
    void theLineIsShownAlsoWhenSendingFails()
    {
        QFETCH(int, refused);
        QFETCH(int, exchanges);
        SimulatedRecorder recorder;
        SimulatedHidPort port(recorder);
        DeviceLink link(port.open(RecorderVendorId, 4));
        recorder.faults.refusedExchanges = { refused };
        FixedClock clock(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
        RecordingMainView view;
        QVERIFY(setRecorderClock(link, clock, view));
        QCOMPARE(recorder.exchangeCount(), exchanges);
        QCOMPARE(
            view.calls(), QStringList { QStringLiteral("appendMessage Nowa data: 2025-12-31 23:59:59") });
    }

    void withoutADeviceOnlyTheLine()
    {
        DeviceLink closed;
        FixedClock clock;
        RecordingMainView view;
        QVERIFY(setRecorderClock(closed, clock, view));
        QCOMPARE(view.calls().size(), 1);
    }
};

ZEGARNIK_TEST(TestRecorderClock);
#include "tst_recorder_clock.moc"
