#include "device/connection.h"
#include "device/device_link.h"
#include "device/recorder_clock.h"
#include "device/registers.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "test_registry.h"

#include <QTest>

namespace {

QDateTime readRecorderClock(DeviceLink &link)
{
    uint8_t b[7] = {};
    if (readMemory(link, ClockRegister, 6, b) != LinkResult::Ok)
        return QDateTime();
    return QDateTime(QDate(2000 + b[5], b[4], b[3]), QTime(b[2], b[1], b[0]));
}

EventRecord recordAt(const SimulatedRecorder &recorder, int slot)
{
    return eventFromDeviceRecord(
        reinterpret_cast<const uint8_t *>(recorder.eventMemory.constData()) + slot * 16);
}

QDateTime timeOf(const EventRecord &e)
{
    return QDateTime(QDate(e.year, e.month, e.day), QTime(e.hour, e.minute, e.second));
}

} // namespace

class TestSimulatedRecorder : public QObject {
    Q_OBJECT
private slots:
    void clockRunsOnFromTheTimeSet_data()
    {
        QTest::addColumn<QDateTime>("set");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QDateTime>("readout");
        const QDateTime t(QDate(2024, 3, 12), QTime(8, 30, 5));
        QTest::newRow("at once") << t << qint64(0) << t;
        QTest::newRow("under a second") << t << qint64(999) << t;
        QTest::newRow("a minute and more") << t << qint64(61500) << t.addSecs(61);
        QTest::newRow("into a new year") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << qint64(1000)
                                         << QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    }
    void clockRunsOnFromTheTimeSet()
    {
        QFETCH(QDateTime, set);
        QFETCH(qint64, elapsedMs);
        QFETCH(QDateTime, readout);
        SimulatedRecorder recorder;
        qint64 monotonic = 5000;
        recorder.runClock([&] { return monotonic; });
        monotonic += 123456; // time before the clock is set does not count
        SimulatedHidPort port(recorder);
        const auto link = openDeviceLink(port);
        const auto block = clockBlock(set);
        QVERIFY(!writeRegister(*link, ClockRegister, block.data(), int(block.size())));
        monotonic += elapsedMs;
        QCOMPARE(readRecorderClock(*link), readout);
        QCOMPARE(recorder.clock, set);

        // Setting it again starts the count afresh.
        QVERIFY(!writeRegister(*link, ClockRegister, block.data(), int(block.size())));
        QCOMPARE(readRecorderClock(*link), set);
    }

    void firmwareUpdateIsStampedWithTheRunningTime()
    {
        SimulatedRecorder recorder;
        qint64 monotonic = 0;
        recorder.runClock([&] { return monotonic; });
        const QDateTime set(QDate(2024, 5, 6), QTime(10, 0));
        recorder.setClock(set);
        recorder.firmwareChange = { 1, 5, 6 };
        SimulatedHidPort port(recorder);
        QVERIFY(!enterBootloader(*openDeviceLink(port)));
        monotonic += 42000;
        QVERIFY(!leaveBootloader(*openDeviceLink(port)));
        QCOMPARE(recorder.eventCount(), 1);
        const EventRecord update = recordAt(recorder, 0);
        QCOMPARE(update.type, uint8_t(FirmwareUpdate));
        QCOMPARE(timeOf(update), set.addSecs(42));
    }
};

ZEGARNIK_TEST(TestSimulatedRecorder);
#include "tst_simulated_recorder.moc"
