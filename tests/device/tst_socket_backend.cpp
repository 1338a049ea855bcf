/*
 * Tests SocketHidPort against a served simulated recorder: the hello's product string and
 * firmware, product-id matching, a folder with no socket, stale reports ahead of a reply, a
 * recorder that stops answering, and one that disconnects. Each fault is set on the recorder
 * before start() and then shows up as a LinkResult from readMemory.
 */
#include "device/connection.h"
#include "device/device_link.h"
#include "device/registers.h"
#include "device/socket_hid_port.h"
#include "device_test_helpers.h"
#include "served_recorder.h"
#include "test_registry.h"

#include <QElapsedTimer>
#include <QTest>

class TestSocketBackend : public QObject {
    Q_OBJECT
private slots:
    void helloAndExchanges()
    {
        ServedRecorder served;
        // A product string with non-ASCII characters must pass through the hello unchanged.
        served.recorder.productString = QStringLiteral("Rejestrator – żółty");
        served.recorder.firmwareMinor = 8;
        served.recorder.card = { 9, 8, 7, 6, 5 };
        QVERIFY(served.start());
        SocketHidPort port(served.dir.path());
        const auto link = openDeviceLink(port);
        QVERIFY(link->device);
        QCOMPARE(link->productString, QStringLiteral("Rejestrator – żółty"));
        QCOMPARE(link->firmwareMinor, uint8_t(8));
        CardBytes card {};
        QVERIFY(!takeCardNumber(*link, card));
        QCOMPARE(card, (CardBytes { 9, 8, 7, 6, 5 }));
        link->device.reset();
        served.stop();
        // The second report the recorder received is compared byte for byte with the expected
        // output report.
        QCOMPARE(served.recorder.receivedReports.value(1),
            outputReport({ 0x00, 0xFC, 0x07, 0x00, 0x20, 0x00, 0x0B, 0x05 }));
        // Taking the card number clears the card held by the recorder.
        QCOMPARE(served.recorder.card, CardBytes {});
    }

    void otherProductIsNoDevice()
    {
        ServedRecorder served;
        served.recorder.productId = 170;
        QVERIFY(served.start());
        SocketHidPort port(served.dir.path());
        QVERIFY(!port.open(RecorderVendorId, 4));
        QVERIFY(port.open(RecorderVendorId, 170));
        // openRecorderDevice tries each product id on a new connection, so it finds 170 after 4 is
        // refused.
        QVERIFY(openRecorderDevice(port)); // 4, 165 .. 170, each a new connection
    }

    void noSimulatorIsNoDevice()
    {
        QTemporaryDir empty;
        SocketHidPort port(empty.path());
        QVERIFY(!openRecorderDevice(port));
    }

    void pendingReportsAreSkipped()
    {
        ServedRecorder served;
        // Two stale reports arrive ahead of each reply, and the link must skip them to read the
        // right data.
        served.recorder.faults.pendingReportsBeforeReply = 2;
        served.recorder.fillWithCardEvents(3, QDateTime(QDate(2024, 3, 12), QTime(8, 0)));
        QVERIFY(served.start());
        SocketHidPort port(served.dir.path());
        DeviceLink link(openRecorderDevice(port));
        uint8_t chunk[49];
        QCOMPARE(readMemory(link, 0, 48, chunk), LinkResult::Ok);
        QCOMPARE(readMemory(link, 48, 48, chunk), LinkResult::Ok);
        // The test expects the second 48 bytes, past what the three card events fill, to read as
        // unwritten 0xFF.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(chunk), 48), QByteArray(48, char(0xFF)));
    }

    void silentRecorderTimesOut()
    {
        ServedRecorder served;
        served.recorder.faults.stopAnsweringAfter = 1;
        QVERIFY(served.start());
        SocketHidPort port(served.dir.path());
        DeviceLink link(openRecorderDevice(port));
        // With a 100 ms reply time-out, the bounds of 90 and 2000 ms allow for timer slack while
        // ruling out a wait for the default time-out.
        link.replyTimeoutMs = 100;
        uint8_t out[3];
        QCOMPARE(readMemory(link, VersionRegister, 2, out), LinkResult::Ok);
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(readMemory(link, VersionRegister, 2, out), LinkResult::NoDevice);
        QVERIFY(elapsed.elapsed() >= 90);
        QVERIFY(elapsed.elapsed() < 2000);
    }

    void unpluggedRecorderIsNoDeviceAtOnce()
    {
        ServedRecorder served;
        // The recorder disconnects after two exchanges, so the third read fails.
        served.recorder.faults.disconnectAfter = 2;
        QVERIFY(served.start());
        SocketHidPort port(served.dir.path());
        DeviceLink link(openRecorderDevice(port));
        uint8_t out[3];
        QCOMPARE(readMemory(link, VersionRegister, 2, out), LinkResult::Ok);
        QCOMPARE(readMemory(link, VersionRegister, 2, out), LinkResult::Ok);
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(readMemory(link, VersionRegister, 2, out), LinkResult::NoDevice);
        QVERIFY(elapsed.elapsed() < 1000); // the closed socket ends the wait, not the time-out
        // Once disconnected, the simulator also accepts no new connection.
        QVERIFY(!port.open(RecorderVendorId, 4));
    }
};

ZEGARNIK_TEST(TestSocketBackend);
#include "tst_socket_backend.moc"
