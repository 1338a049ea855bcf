/*
 * Exercises SimulatedRecorder through a SimulatedHidPort and the device-link calls: its clock, a
 * firmware that refuses clock reads, and the bootloader round trip. It also covers the console's
 * card command and copying a saved event file into event memory. The recorder's clock runs from a
 * monotonic millisecond function the test supplies through runClock, so each test moves time by
 * adding to a local counter. Event memory is read back as 16-byte device records, either decoded
 * one by one through recordAt or merged into a local Database to see which come back as known.
 */
#include "device/connection.h"
#include "device/device_link.h"
#include "device/recorder_clock.h"
#include "device/registers.h"
#include "event_builders.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "sim/simulator_console.h"
#include "sim/simulator_options.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "test_registry.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Slot n starts at byte n * 16 of eventMemory, so slot 2 covers bytes 32 to 47.
EventRecord recordAt(const SimulatedRecorder &recorder, int slot)
{
    return eventFromDeviceRecord(
        reinterpret_cast<const uint8_t *>(recorder.eventMemory.constData()) + slot * 16);
}

// Only the date and time fields are used; other fields of the record play no part in the
// comparisons.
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
        // Time counts in whole seconds, so 999 ms leaves the reading unchanged.
        QTest::newRow("under a second") << t << qint64(999) << t;
        // 61500 ms gives 61 s; the half second is dropped.
        QTest::newRow("a minute and more") << t << qint64(61500) << t.addSecs(61);
        // One second past the year's last second rolls the day, month and year over together.
        QTest::newRow("into a new year") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << qint64(1000)
                                         << QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    }
    void clockRunsOnFromTheTimeSet()
    {
        QFETCH(QDateTime, set);
        QFETCH(qint64, elapsedMs);
        QFETCH(QDateTime, readout);
        SimulatedRecorder recorder;
        // monotonic is captured by reference, so each change below moves the recorder's time.
        qint64 monotonic = 5000;
        recorder.runClock([&] { return monotonic; });
        monotonic += 123456; // time before the clock is set does not count
        SimulatedHidPort port(recorder);
        const auto link = openDeviceLink(port);
        const auto block = clockBlock(set);
        // writeRegister returns false on success, like the other link calls in these tests.
        QVERIFY(!writeRegister(*link, ClockRegister, block.data(), int(block.size())));
        monotonic += elapsedMs;
        QCOMPARE(readRecorderClock(*link).value_or(QDateTime()), readout);
        // recorder.clock keeps the value written, not the running reading.
        QCOMPARE(recorder.clock, set);

        // Setting it again starts the count afresh.
        QVERIFY(!writeRegister(*link, ClockRegister, block.data(), int(block.size())));
        // monotonic has not moved since this second write, so the reading is exactly set.
        QCOMPARE(readRecorderClock(*link).value_or(QDateTime()), set);
    }

    // A firmware without the clock read refuses every read that touches the
    // clock's six bytes, and only those.
    void clockReadCanBeRefused_data()
    {
        QTest::addColumn<uint32_t>("address");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("refused");
        QTest::newRow("version") << VersionRegister << 2 << false;
        QTest::newRow("the clock") << ClockRegister << 6 << true;
        QTest::newRow("its last byte") << ClockRegister + 5 << 1 << true;
        // Two bytes from VersionRegister pass but three reach the clock, so the clock begins two
        // bytes after VersionRegister.
        QTest::newRow("version into the clock") << VersionRegister << 3 << true;
        // A one-byte read just past the clock's sixth byte is allowed.
        QTest::newRow("right after the clock") << ClockRegister + 6 << 1 << false;
        QTest::newRow("card") << CardRegister << 5 << false;
    }
    void clockReadCanBeRefused()
    {
        QFETCH(uint32_t, address);
        QFETCH(int, count);
        QFETCH(bool, refused);
        SimulatedRecorder recorder;
        recorder.clockReadable = false;
        SimulatedHidPort port(recorder);
        DeviceLink link(port.open(RecorderVendorId, 4));
        // One byte more than the largest read leaves room for every row's count.
        uint8_t out[MaxReadBytes + 1] = {};
        QCOMPARE(readMemory(link, address, count, out), refused ? LinkResult::Refused : LinkResult::Ok);
        // Setting the clock still works.
        const QDateTime set(QDate(2024, 3, 12), QTime(8, 30, 5));
        // Only reads are refused; the clock can still be written.
        QVERIFY(!sendRecorderClock(link, set));
        QCOMPARE(recorder.clock, set);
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
        // Each call opens a fresh link. Entering the bootloader and leaving it 42 s later leaves
        // one FirmwareUpdate event, stamped with the running time, set + 42 s.
        QVERIFY(!enterBootloader(*openDeviceLink(port)));
        monotonic += 42000;
        QVERIFY(!leaveBootloader(*openDeviceLink(port)));
        QCOMPARE(recorder.eventCount(), 1);
        const EventRecord update = recordAt(recorder, 0);
        QCOMPARE(update.type, uint8_t(FirmwareUpdate));
        QCOMPARE(timeOf(update), set.addSecs(42));
    }

    void cardCommand_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("memoryFull");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("card"); // empty: no card held to the reader
        // Ten hex digits give the five card bytes.
        const QByteArray card = QByteArray::fromHex("0a1b2c3d4e");
        const QString held = QStringLiteral("Karta 0a1b2c3d4e przyłożona.");
        const auto unknown = [](const char *text) {
            return QStringLiteral("Nieznane polecenie: %1 (znane: karta XXXXXXXXXX)")
                .arg(QLatin1String(text));
        };
        QTest::newRow("card") << QByteArray("karta 0a1b2c3d4e") << false << held << card;
        // Surrounding spaces, tabs, a CR and upper-case digits are all accepted, and the answer
        // shows the digits in lower case.
        QTest::newRow("upper case, spaces, CR")
            << QByteArray("  karta \t 0A1B2C3D4E \r") << false << held << card;
        // With memory full the card is still held; only the answer changes, to warn.
        QTest::newRow("memory full") << QByteArray("karta 0a1b2c3d4e") << true
                                     << QStringLiteral("Karta 0a1b2c3d4e przyłożona; pamięć zdarzeń pełna.")
                                     << card;
        // Nine or twelve digits, a non-hex digit, another word or no number all get the
        // unknown-command answer with the line as typed, and hold no card.
        QTest::newRow("nine digits") << QByteArray("karta 0a1b2c3d4") << false << unknown("karta 0a1b2c3d4")
                                     << QByteArray();
        QTest::newRow("twelve digits")
            << QByteArray("karta 0a1b2c3d4e5f") << false << unknown("karta 0a1b2c3d4e5f") << QByteArray();
        QTest::newRow("not hex") << QByteArray("karta 0a1b2c3d4g") << false << unknown("karta 0a1b2c3d4g")
                                 << QByteArray();
        QTest::newRow("other word") << QByteArray("kartka 0a1b2c3d4e") << false
                                    << unknown("kartka 0a1b2c3d4e") << QByteArray();
        QTest::newRow("no number") << QByteArray("karta") << false << unknown("karta") << QByteArray();
    }
    void cardCommand()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, memoryFull);
        QFETCH(QString, answer);
        QFETCH(QByteArray, card);
        SimulatedRecorder recorder;
        qint64 monotonic = 0;
        recorder.runClock([&] { return monotonic; });
        // The clock is set and 30 s pass before the command, so the stored event reads 7:59:30.
        recorder.setClock(QDateTime(QDate(2024, 3, 12), QTime(7, 59, 0)));
        monotonic += 30000;
        // SlotCount card events leave no free slot.
        if (memoryFull)
            recorder.fillWithCardEvents(SimulatedRecorder::SlotCount, QDateTime(QDate(2024, 1, 1), QTime()));
        const int eventsBefore = recorder.eventCount();
        SimulatorConsole console(recorder, -1, -1);
        QCOMPARE(console.execute(line), answer);
        if (card.isEmpty()) {
            // A refused line leaves no card held and adds no event.
            QCOMPARE(recorder.card, CardBytes {});
            QCOMPARE(recorder.eventCount(), eventsBefore);
            return;
        }
        SimulatedHidPort port(recorder);
        const auto link = openDeviceLink(port);
        CardBytes taken {};
        // takeCardNumber reads the held card off the device, after which the recorder holds none.
        QVERIFY(!takeCardNumber(*link, taken));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(taken.data()), 5), card);
        QCOMPARE(recorder.card, CardBytes {});
        if (memoryFull) {
            // A full memory keeps its SlotCount events, and the card adds none.
            QCOMPARE(recorder.eventCount(), SimulatedRecorder::SlotCount);
            return;
        }
        QCOMPARE(recorder.eventCount(), 1);
        const EventRecord stored = recordAt(recorder, 0);
        QCOMPARE(stored.type, uint8_t(CardEvent));
        QCOMPARE(stored.card(), taken);
        QCOMPARE(timeOf(stored), QDateTime(QDate(2024, 3, 12), QTime(7, 59, 30)));
    }

    // What the demo shows: the events the program has downloaded before come
    // back as known, the demo events after them are new, with the same cards;
    // what the program added itself stays its own.
    void copiedEventsAreKnownAndDemoEventsNew()
    {
        const CardBytes anna { 0x04, 0xa1, 0xb2, 0xc3, 0xd5 };
        const CardBytes jan { 0x04, 0xa1, 0xb2, 0xc3, 0xd4 };
        Database local;
        insertEvent(local, makeEvent(CardEvent, 2024, 3, 28, 7, 50, 1, anna));
        insertEvent(local, makeEvent(PowerOn, 2024, 3, 28, 7, 0, 0, {}));
        insertEvent(local, makeEvent(CardEvent, 2024, 3, 28, 7, 55, 2, jan));
        insertEvent(local, makeEvent(ManualEvent, 2024, 3, 28, 16, 0, 0, jan));
        insertEvent(local, makeEvent(CardEvent, 2024, 3, 29, 16, 5, 3, anna));
        insertEvent(local, makeEvent(DeletedCardEvent, 2024, 3, 29, 16, 6, 0, jan));
        insertEvent(local, makeEvent(PlannedLeave, 2024, 3, 29, 0, 0, 0, jan));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("events.dat")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encodeEventFile(local));
        file.close();

        SimulatedRecorder recorder;
        QString error;
        // 5 of the 7 inserted events reach the recorder. The returned cards list each card once,
        // anna before jan, even though anna appears twice.
        const std::vector<CardBytes> cards = copyRecorderEvents(file.fileName(), recorder, error);
        QVERIFY(error.isEmpty());
        QCOMPARE(cards, (std::vector<CardBytes> { anna, jan }));
        QCOMPARE(recorder.eventCount(), 5);
        // Nine demo events follow from the given start, using only the returned cards, as the
        // origin-1 check below confirms.
        recorder.addDemoEvents(9, QDateTime(QDate(2024, 4, 1), QTime(6, 30)), cards);

        uint32_t newEvents = 0;
        // Every slot is merged back into local; newEvents counts the records local did not already
        // hold.
        for (int slot = 0; slot < recorder.eventCount(); ++slot)
            QVERIFY(!mergeDeviceRecord(local,
                reinterpret_cast<const uint8_t *>(recorder.eventMemory.constData()) + slot * 16, newEvents));
        QCOMPARE(newEvents, 9u);
        QMap<int, int> byOrigin;
        forEachEvent(local, [&](const EventRecord &e) {
            ++byOrigin[e.origin];
            if (e.origin == 1 && e.type == CardEvent)
                QVERIFY(e.card() == anna || e.card() == jan);
        });
        // Sixteen events in all: the seven inserted plus nine new. Origin 1 holds 9, matching
        // newEvents, and the 5 under origin 2 match the events copied to the recorder.
        QCOMPARE(byOrigin, (QMap<int, int> { { 0, 2 }, { 1, 9 }, { 2, 5 } }));

        // A file that does not exist is reported through error.
        copyRecorderEvents(dir.filePath(QStringLiteral("missing.dat")), recorder, error);
        QVERIFY(!error.isEmpty());
    }
};

ZEGARNIK_TEST(TestSimulatedRecorder);
#include "tst_simulated_recorder.moc"
