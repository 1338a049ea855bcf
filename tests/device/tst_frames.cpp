/*
 * Checks the HID output reports that the link functions build and how they treat replies, using a
 * SimulatedRecorder behind a SimulatedHidPort. Three small HidDevice fakes cover short writes,
 * late replies and endless pending reports. init gives each test a fresh recorder, port and
 * DeviceLink, and cleanup removes them in reverse order. A read goes out as one 0xFC report; a
 * write stages data in 0xFE reports and then sends one 0xFD commit with an address. The register
 * helpers are a stage followed by a commit. The bool helpers return false on success, while
 * readMemory, stageData and commitAddress return a LinkResult.
 */
#include "device/connection.h"
#include "device/device_link.h"
#include "device/registers.h"
#include "device_test_helpers.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "test_registry.h"

#include <QElapsedTimer>
#include <cstring>
#include <deque>
#include <QTest>

namespace {

// A device that accepts every write and then only ever says "not yet".
class AlwaysPendingDevice final : public HidDevice {
public:
    QString productString() override { return QString(); }
    int write(const uint8_t *, int size) override { return size; }
    int read(uint8_t *buffer, int size, int) override
    {
        // Every read returns a full report of zeros, the "not yet" answer, so only the link's
        // timeout can end an exchange.
        std::fill(buffer, buffer + size, 0);
        return size;
    }
};

class ShortWriteDevice final : public HidDevice {
public:
    bool written = false;
    int readsAfterWrite = 0;
    QString productString() override { return QString(); }
    // Claims one byte fewer than asked, so the write counts as short; written is set so that reads
    // from then on are counted.
    int write(const uint8_t *, int size) override { return written = true, size - 1; }
    // Adds the bool to the count, so only reads after a write are counted, and returns 0 bytes.
    int read(uint8_t *, int, int) override { return readsAfterWrite += written, 0; }
};

// A recorder that answers every write, plus one late reply of an earlier,
// timed-out exchange already waiting when the next exchange starts.
class LateReplyDevice final : public HidDevice {
public:
    // Replies queued in order: each write appends an ack with ReplyAck in its first byte, and each
    // read takes the oldest one.
    std::deque<std::array<uint8_t, InputReportSize>> waiting;
    QString productString() override { return QString(); }
    int write(const uint8_t *, int size) override
    {
        std::array<uint8_t, InputReportSize> ack{};
        ack[0] = ReplyAck;
        waiting.push_back(ack);
        return size;
    }
    int read(uint8_t *buffer, int size, int) override
    {
        if (waiting.empty())
            return 0;
        std::memcpy(buffer, waiting.front().data(), size_t(size));
        waiting.pop_front();
        return size;
    }
};

} // namespace

class TestFrames : public QObject {
    Q_OBJECT

    SimulatedRecorder *recorder = nullptr;
    SimulatedHidPort *port = nullptr;
    std::unique_ptr<DeviceLink> link;

private slots:
    void init()
    {
        recorder = new SimulatedRecorder;
        port = new SimulatedHidPort(*recorder);
        link = std::make_unique<DeviceLink>(port->open(RecorderVendorId, 4));
        QVERIFY(link->device);
    }
    void cleanup()
    {
        // The link goes first, then the port, then the recorder, which is the reverse of how init
        // built them.
        link.reset();
        delete port;
        delete recorder;
    }

    void takeCardNumberSendsThreeReports()
    {
        recorder->card = { 0x01, 0x02, 0x03, 0x04, 0x05 };
        CardBytes card {};
        QVERIFY(!takeCardNumber(*link, card));
        QCOMPARE(card, (CardBytes { 0x01, 0x02, 0x03, 0x04, 0x05 }));
        // The card is read as five bytes from 0x0020000B, five zero bytes are staged (length 7),
        // and the commit writes them back to the same address, which clears the card as the next
        // check shows.
        QCOMPARE(recorder->receivedReports,
            (QList<QByteArray> { outputReport({ 0x00, 0xFC, 0x07, 0x00, 0x20, 0x00, 0x0B, 0x05 }),
                outputReport({ 0x00, 0xFE, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00 }),
                outputReport({ 0x00, 0xFD, 0x06, 0x00, 0x20, 0x00, 0x0B }) }));
        QCOMPARE(recorder->card, CardBytes {});
    }

    void readOfSecondChunk()
    {
        recorder->fillWithCardEvents(6, QDateTime(QDate(2024, 3, 12), QTime(8, 0)));
        // readMemory writes one byte past the data, so 48 bytes need a 49-byte buffer whose last
        // byte must come back zero.
        uint8_t out[49];
        QCOMPARE(readMemory(*link, 48, 48, out), LinkResult::Ok);
        // Address 48 goes out most significant byte first as 0x00 0x00 0x00 0x30, followed by the
        // count 0x30.
        QCOMPARE(recorder->receivedReports.value(0),
            outputReport({ 0x00, 0xFC, 0x07, 0x00, 0x00, 0x00, 0x30, 0x30 }));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 48), recorder->eventMemory.mid(48, 48));
        QCOMPARE(out[48], uint8_t(0));
    }

    void readMemoryMovesDataDownAndEndsWithZero()
    {
        recorder->firmwareMajor = 3;
        recorder->firmwareMinor = 7;
        // The 0xAA fill shows that the third byte is written too, set to 0 after the two version
        // bytes.
        uint8_t out[3] = { 0xAA, 0xAA, 0xAA };
        QCOMPARE(readMemory(*link, VersionRegister, 2, out), LinkResult::Ok);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 3), bytesOf({ 3, 7, 0 }));
    }

    void stageOf62BytesFillsTheReport()
    {
        uint8_t data[62];
        for (int i = 0; i < 62; ++i)
            data[i] = uint8_t(i + 1);
        QCOMPARE(stageData(*link, data, 62), LinkResult::Ok);
        const QByteArray report = recorder->receivedReports.value(0);
        QCOMPARE(report.size(), 65);
        QCOMPARE(uint8_t(report[1]), uint8_t(0xFE));
        // The second byte counts the whole frame, including the kind byte and itself: 62 data
        // bytes plus 2 give 0x40, that is 64.
        QCOMPARE(uint8_t(report[2]), uint8_t(0x40));
        QCOMPARE(report.mid(3), QByteArray(reinterpret_cast<char *>(data), 62));
    }

    void commitAddressIsMostSignificantByteFirst()
    {
        QByteArray block(4096, '\x5A');
        const auto *bytes = reinterpret_cast<const uint8_t *>(block.constData());
        // 66 reports of 62 bytes cover 4092 bytes, and a last report carries the remaining 4.
        for (int at = 0; at < 4096; at += 62)
            QCOMPARE(stageData(*link, bytes + at, std::min(62, 4096 - at)), LinkResult::Ok);
        recorder->receivedReports.clear();
        // 0x100000 goes out as 0x00 0x10 0x00 0x00, and the staged block then appears at the start
        // of the recorder's image.
        QCOMPARE(commitAddress(*link, 0x100000), LinkResult::Ok);
        QCOMPARE(
            recorder->receivedReports.value(0), outputReport({ 0x00, 0xFD, 0x06, 0x00, 0x10, 0x00, 0x00 }));
        QCOMPARE(recorder->image.left(4096), block);
    }

    void pendingStatusIsNotAnAnswer()
    {
        recorder->faults.pendingReportsBeforeReply = 3;
        recorder->firmwareMinor = 9;
        uint8_t version[2] = {};
        QVERIFY(!queryVersion(*link, version));
        QCOMPARE(version[1], uint8_t(9));
        // The next exchange starts clean: no leftover report is taken for its reply.
        CardBytes card {};
        QVERIFY(!takeCardNumber(*link, card));
        // One exchange for the version and three for the card number: pending reports add no
        // exchange, and none is left over for the card read.
        QCOMPARE(recorder->exchangeCount(), 4);
    }

    void refusalIsReportedWithTheRawReply()
    {
        // Index 0 refuses the first exchange; the refusal status byte is then left in out[0].
        recorder->faults.refusedExchanges = { 0 };
        uint8_t out[4] = {};
        QCOMPARE(readMemory(*link, 0, 3, out), LinkResult::Refused);
        QCOMPARE(out[0], SimulatedRecorder::RefusalStatus);
    }

    void writeRegisterStopsAtTheFirstFailure()
    {
        recorder->faults.refusedExchanges = { 0 };
        // The stage is refused, so the helper returns true after one exchange and never sends the
        // commit; the recorder stays out of the bootloader.
        QVERIFY(enterBootloader(*link));
        QCOMPARE(recorder->exchangeCount(), 1);
        QVERIFY(!recorder->inBootloader);
    }

    void nothingOpenMeansNoDeviceWithoutIo()
    {
        DeviceLink closed;
        CardBytes card { 0x11, 0x11, 0x11, 0x11, 0x11 };
        // A default DeviceLink has no device: the card read reports failure and leaves the
        // caller's bytes unchanged, and each LinkResult call gives NoDevice.
        QVERIFY(takeCardNumber(closed, card));
        QCOMPARE(card, (CardBytes { 0x11, 0x11, 0x11, 0x11, 0x11 }));
        const uint8_t byte = 1;
        uint8_t out[2];
        QCOMPARE(stageData(closed, &byte, 1), LinkResult::NoDevice);
        QCOMPARE(commitAddress(closed, ClockRegister), LinkResult::NoDevice);
        QCOMPARE(readMemory(closed, 0, 1, out), LinkResult::NoDevice);
    }

    void shortWriteIsNoDeviceAndNothingIsRead()
    {
        auto device = std::make_unique<ShortWriteDevice>();
        ShortWriteDevice *raw = device.get();
        DeviceLink shortLink(std::move(device));
        const uint8_t byte = 1;
        QCOMPARE(stageData(shortLink, &byte, 1), LinkResult::NoDevice);
        // After a short write the link reads nothing, yet it is not closed.
        QCOMPARE(raw->readsAfterWrite, 0);
        QVERIFY(shortLink.device); // the link stays open
    }

    void lateReplyOfAnEarlierExchangeIsNotTakenAsTheAnswer()
    {
        auto device = std::make_unique<LateReplyDevice>();
        std::array<uint8_t, InputReportSize> late{};
        late[0] = 0xE0; // the refusal of an exchange that had already timed out
        device->waiting.push_back(late);
        DeviceLink lateLink(std::move(device));
        const uint8_t byte = 1;
        // The stale refusal is the first report read, yet the exchange must still succeed, so that
        // report is not taken as this exchange's reply.
        QCOMPARE(stageData(lateLink, &byte, 1), LinkResult::Ok);
    }

    void silentOrUnpluggedRecorderIsNoDevice_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::newRow("stops answering") << false;
        QTest::newRow("pulled out") << true;
    }
    void silentOrUnpluggedRecorderIsNoDevice()
    {
        QFETCH(bool, unplug);
        (unplug ? recorder->faults.disconnectAfter : recorder->faults.stopAnsweringAfter) = 1;
        uint8_t version[2];
        QVERIFY(!queryVersion(*link, version));
        QVERIFY(queryVersion(*link, version));
        uint8_t out[2];
        QCOMPARE(readMemory(*link, 0, 1, out), LinkResult::NoDevice);
    }

    void endlessPendingRepliesEndAtTheTimeOut()
    {
        DeviceLink pendingLink(std::make_unique<AlwaysPendingDevice>());
        // The test requires the exchange to take at least 50 ms and well under a second, even
        // though pending reports never stop arriving.
        pendingLink.replyTimeoutMs = 50;
        QElapsedTimer elapsed;
        elapsed.start();
        const uint8_t byte = 1;
        QCOMPARE(stageData(pendingLink, &byte, 1), LinkResult::NoDevice);
        QVERIFY(elapsed.elapsed() >= 50);
        QVERIFY2(elapsed.elapsed() < 1000, "pending reports must not extend the wait");
    }

    void registerOperations_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("stage");
        QTest::addColumn<QByteArray>("commit");
        QTest::newRow("enterBootloader")
            << 0 << outputReport({ 0, 0xFE, 3, 1 }) << outputReport({ 0, 0xFD, 6, 0x00, 0x20, 0x00, 0x08 });
        QTest::newRow("leaveBootloader")
            << 1 << outputReport({ 0, 0xFE, 3, 0 }) << outputReport({ 0, 0xFD, 6, 0x00, 0x20, 0x00, 0x08 });
        QTest::newRow("startDriveMode")
            << 2 << outputReport({ 0, 0xFE, 3, 1 }) << outputReport({ 0, 0xFD, 6, 0x00, 0x20, 0x00, 0x09 });
        QTest::newRow("announceFirmwareChange") << 3 << outputReport({ 0, 0xFE, 5, 1, 5, 6 })
                                                << outputReport({ 0, 0xFD, 6, 0x00, 0x20, 0x00, 0x10 });
    }
    void registerOperations()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, stage);
        QFETCH(QByteArray, commit);
        // The announceFirmwareChange stage carries this minor version 5 ahead of the new value 6,
        // as its row shows.
        link->firmwareMinor = 5;
        // Starts true, so an operation index with no case fails the test.
        bool failed = true;
        switch (operation) {
        case 0:
            failed = enterBootloader(*link);
            break;
        case 1:
            failed = leaveBootloader(*link);
            break;
        case 2:
            failed = startDriveMode(*link);
            break;
        case 3:
            failed = announceFirmwareChange(*link, 6);
            break;
        }
        QVERIFY(!failed);
        QCOMPARE(recorder->receivedReports, (QList<QByteArray> { stage, commit }));
    }

    void bootloaderEntryRestartsTheRecorder()
    {
        QVERIFY(!enterBootloader(*link));
        QVERIFY(recorder->inBootloader);
        uint8_t version[2];
        // Entering the bootloader restarts the simulated recorder, so the old link's query fails
        // and a new link has to be opened.
        QVERIFY(queryVersion(*link, version)); // the old connection is gone
        const auto reopened = openDeviceLink(*port);
        QVERIFY(reopened->device);
        // The reopened link carries BootloaderMarker as its major version, and its status text
        // names bootloader mode.
        QCOMPARE(reopened->firmwareMajor, BootloaderMarker);
        QCOMPARE(connectedStatusText(*reopened), QStringLiteral("Połączony - tryb bootloader"));
    }
};

ZEGARNIK_TEST(TestFrames);
#include "tst_frames.moc"
