/*
 * Tests how a recorder connection is opened over a HID port and closed again. openDeviceLink picks
 * one of the simulated recorders by its product number and reads its firmware version.
 * closeConnection drops the link from the session and reports that on the view. SimulatedHidPort
 * records every open attempt, so the tests can check the order in which products are tried.
 */
#include "device/connection.h"
#include "device/device_link.h"
#include "device/recorder_session.h"
#include "recording_main_view.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "test_registry.h"

#include <QTest>

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void productFourIsPreferred()
    {
        SimulatedRecorder first;
        // The product-170 recorder is added first and the product-4 one second, so finding
        // "Pierwszy" shows that product 4 wins over the order of addition.
        first.productId = 170;
        first.productString = QStringLiteral("Drugi");
        SimulatedRecorder second;
        second.productId = 4;
        second.productString = QStringLiteral("Pierwszy");
        SimulatedHidPort port;
        port.add(first);
        port.add(second);
        const auto link = openDeviceLink(port);
        QVERIFY(link->device);
        QCOMPARE(link->productString, QStringLiteral("Pierwszy"));
    }

    void productsAreTriedInOrder()
    {
        SimulatedRecorder recorder;
        recorder.productId = 170;
        SimulatedHidPort port(recorder);
        QVERIFY(openRecorderDevice(port));
        QList<QPair<uint16_t, uint16_t>> expected;
        // The expected attempts walk 4, then 165 to 170. They stop at 170 because that one opens,
        // so no later product is asked for.
        for (uint16_t product : { 4, 165, 166, 167, 168, 169, 170 })
            expected.append({ 0x1FC9, product });
        QCOMPARE(port.openAttempts, expected);
    }

    void noRecorderGivesALinkWithoutDevice()
    {
        SimulatedHidPort port;
        const auto link = openDeviceLink(port);
        QVERIFY(link);
        QVERIFY(!link->device);
        // With nothing on the port, all ten attempts fail, yet a link object still comes back,
        // with a null device.
        QCOMPARE(port.openAttempts.size(), 10);
    }

    void openReadsTheVersion()
    {
        SimulatedRecorder recorder;
        recorder.firmwareMajor = 2;
        recorder.firmwareMinor = 14;
        SimulatedHidPort port(recorder);
        const auto link = openDeviceLink(port);
        QCOMPARE(link->firmwareMajor, uint8_t(2));
        QCOMPARE(link->firmwareMinor, uint8_t(14));
        QCOMPARE(
            connectedStatusText(*link), QStringLiteral("Połączony - wersja oprogramowania urządzenia: 2.14"));
    }

    void unreadableVersionIsZero()
    {
        SimulatedRecorder recorder;
        // Refusing exchange 0, the version read, leaves the device open and the version at 0.0
        // instead of failing the open.
        recorder.faults.refusedExchanges = { 0 };
        SimulatedHidPort port(recorder);
        const auto link = openDeviceLink(port);
        QVERIFY(link->device);
        QCOMPARE(link->firmwareMajor, uint8_t(0));
        QCOMPARE(link->firmwareMinor, uint8_t(0));
    }

    void disconnectClosesAndSaysSo()
    {
        SimulatedRecorder recorder;
        SimulatedHidPort port(recorder);
        RecorderSession session;
        session.connectedLink = openDeviceLink(port);
        // A copy of the shared link, so it can still be inspected after the session lets go of it.
        const auto link = session.connectedLink;
        RecordingMainView view;
        closeConnection(session, view);
        // Closing clears the device inside the link object itself, not only the session's pointer
        // to it.
        QVERIFY(!link->device);
        QVERIFY(!session.connectedLink);
        QCOMPARE(view.calls(), QStringList { QStringLiteral("setStatusText Rozłączony") });
        // Not connected: nothing to close, nothing to say.
        closeConnection(session, view);
        QCOMPARE(view.calls().size(), 1);
    }
};

ZEGARNIK_TEST(TestConnection);
#include "tst_connection.moc"
