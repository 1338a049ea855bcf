#include "device/connection.h"
#include "device/device_link.h"
#include "device/drive_finder.h"
#include "device/registers.h"
#include "device/socket_hid_port.h"
#include "served_recorder.h"
#include "sim/simulated_drive.h"
#include "sim/simulator_options.h"
#include "test_registry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

QString drivePath(const ServedRecorder &served)
{
    return served.dir.filePath(QStringLiteral("drive"));
}

bool socketAnswers(const ServedRecorder &served)
{
    SocketHidPort port(served.dir.path(), 500);
    return port.open(RecorderVendorId, served.recorder.productId) != nullptr;
}

// A drive shows no device, and says so at once rather than after the hello's time-out.
bool noDeviceAtOnce(const ServedRecorder &served)
{
    SocketHidPort port(served.dir.path());
    QElapsedTimer elapsed;
    elapsed.start();
    return !port.open(RecorderVendorId, served.recorder.productId) && elapsed.elapsed() < 500;
}

bool hasDriveFiles(const QString &drive)
{
    return QFileInfo::exists(drive + QStringLiteral("/readme"))
        && QFileInfo::exists(drive + QStringLiteral("/setup.exe"));
}

bool isDrive(const ServedRecorder &served)
{
    return hasDriveFiles(drivePath(served))
        && !QFileInfo::exists(SocketHidPort::socketPath(served.dir.path()));
}

bool isHid(const ServedRecorder &served)
{
    return !QFileInfo::exists(drivePath(served))
        && QFileInfo::exists(SocketHidPort::socketPath(served.dir.path()));
}

// One line from fd within a bounded wait; empty on time-out.
QByteArray readLine(int fd)
{
    QByteArray line;
    char c = 0;
    pollfd p { fd, POLLIN, 0 };
    while (::poll(&p, 1, 2000) > 0 && ::read(fd, &c, 1) == 1 && c != '\n')
        line.append(c);
    return line;
}

// The recorder once it answers again after a restart; a link without a device
// when it stays away for longer than any restart takes.
std::shared_ptr<DeviceLink> openWhenBack(SocketHidPort &port)
{
    std::shared_ptr<DeviceLink> link;
    QElapsedTimer waited;
    waited.start();
    while (!(link = openDeviceLink(port))->device && waited.elapsed() < 10000)
        QTest::qWait(20);
    return link;
}

struct Pipe {
    int fd[2] = { -1, -1 };
    Pipe()
    {
        if (::pipe2(fd, O_CLOEXEC) != 0)
            fd[0] = fd[1] = -1;
    }
    ~Pipe()
    {
        closeWriteEnd();
        ::close(fd[0]);
    }
    void closeWriteEnd()
    {
        if (fd[1] >= 0)
            ::close(std::exchange(fd[1], -1));
    }
};

} // namespace

class TestSimulator : public QObject {
    Q_OBJECT
private slots:
    void hidRequested_data()
    {
        QTest::addColumn<QByteArray>("readme"); // null: no readme at all
        QTest::addColumn<bool>("requested");
        QTest::newRow("the 8 bytes over the old text")
            << QByteArray("sdlncrltny dysk rejestratora.\r\n") << true;
        QTest::newRow("the 8 bytes alone") << QByteArray("sdlncrlt") << true;
        QTest::newRow("7 bytes") << QByteArray("sdlncrl") << false;
        QTest::newRow("not at the start") << QByteArray("xsdlncrlt") << false;
        QTest::newRow("other case") << QByteArray("SDLNCRLT") << false;
        QTest::newRow("no readme") << QByteArray() << false;
    }
    void hidRequested()
    {
        QFETCH(QByteArray, readme);
        QFETCH(bool, requested);
        QTemporaryDir dir;
        SimulatedDrive drive(dir.path());
        QVERIFY(drive.show().isEmpty());
        QVERIFY(hasDriveFiles(drive.path()));
        QVERIFY(!drive.hidRequested());
        QFile file(drive.path() + QStringLiteral("/readme"));
        if (readme.isNull()) {
            QVERIFY(file.remove());
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(readme);
            file.close();
        }
        QCOMPARE(drive.hidRequested(), requested);
        QVERIFY(drive.show().isEmpty()); // shown again, the drive has a fresh readme
        QVERIFY(!drive.hidRequested());
    }

    void startsAsDriveUntilSwitched()
    {
        ServedRecorder served;
        QVERIFY(served.start(SimulatorServer::StartAs::Drive));
        QVERIFY(isDrive(served));
        QVERIFY(noDeviceAtOnce(served));
        QVERIFY(requestHidMode(drivePath(served)));
        QTRY_VERIFY_WITH_TIMEOUT(isHid(served), 3000);
        QVERIFY(socketAnswers(served));
    }

    void startsAsHidWhenAsked()
    {
        ServedRecorder served;
        QVERIFY(served.start(SimulatorServer::StartAs::Hid));
        QVERIFY(isHid(served));
        QVERIFY(socketAnswers(served));
    }

    void driveModeRegisterBringsTheDriveBack()
    {
        ServedRecorder served;
        QVERIFY(served.start(SimulatorServer::StartAs::Hid));
        SocketHidPort port(served.dir.path());
        DeviceLink link(openRecorderDevice(port));
        QVERIFY(link.device);
        QVERIFY(!startDriveMode(link)); // acknowledged before the recorder goes
        QTRY_VERIFY_WITH_TIMEOUT(isDrive(served), 3000);
        uint8_t out[3];
        QCOMPARE(readMemory(link, VersionRegister, 2, out), LinkResult::NoDevice);
        QVERIFY(noDeviceAtOnce(served));

        QVERIFY(requestHidMode(drivePath(served)));
        QTRY_VERIFY_WITH_TIMEOUT(isHid(served), 3000);
        QVERIFY(socketAnswers(served));
        served.stop();
        QVERIFY(!served.recorder.driveMode);
    }

    // After the acknowledgement the recorder restarts: the connection drops and
    // the recorder is off the bus for its restart time, then answers from the
    // bootloader or from the firmware it was told it would run.
    void restartKeepsTheRecorderAway_data()
    {
        QTest::addColumn<int>("restartMs"); // 0: left at the 1000 it starts with
        QTest::addColumn<bool>("inBootloader");
        QTest::addColumn<int>("announcedMinor"); // -1: no change announced
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::newRow("into the bootloader") << 0 << false << -1 << int(BootloaderMarker) << 5;
        QTest::newRow("into the bootloader after an announcement")
            << 400 << false << 7 << int(BootloaderMarker) << 5;
        QTest::newRow("back to the announced firmware") << 400 << true << 7 << 1 << 7;
        QTest::newRow("back to the same firmware") << 400 << true << -1 << 1 << 5;
    }
    void restartKeepsTheRecorderAway()
    {
        QFETCH(int, restartMs);
        QFETCH(bool, inBootloader);
        QFETCH(int, announcedMinor);
        QFETCH(int, major);
        QFETCH(int, minor);
        ServedRecorder served;
        if (restartMs > 0)
            served.server.setRestartMs(restartMs);
        else
            restartMs = 1000;
        served.recorder.inBootloader = inBootloader;
        if (announcedMinor >= 0 && inBootloader)
            served.recorder.firmwareChange = { 1, 5, uint8_t(announcedMinor) };
        QVERIFY(served.start());
        SocketHidPort port(served.dir.path());
        const auto link = openDeviceLink(port);
        QVERIFY(link->device);
        if (announcedMinor >= 0 && !inBootloader)
            QVERIFY(!announceFirmwareChange(*link, uint8_t(announcedMinor)));

        QElapsedTimer sinceRestart; // started before the recorder's own
        sinceRestart.start();
        QVERIFY(!(inBootloader ? leaveBootloader(*link) : enterBootloader(*link)));
        uint8_t out[3];
        QCOMPARE(readMemory(*link, VersionRegister, 2, out), LinkResult::NoDevice);
        const bool socketThere = QFileInfo::exists(SocketHidPort::socketPath(served.dir.path()));
        const bool opened = openDeviceLink(port)->device != nullptr;
        // Only a test thread held up for the whole restart time may find it back already.
        QVERIFY((!socketThere && !opened) || sinceRestart.elapsed() >= restartMs);

        const auto back = openWhenBack(port);
        QVERIFY(back->device);
        QVERIFY(sinceRestart.elapsed() >= restartMs);
        QCOMPARE(int(back->firmwareMajor), major);
        QCOMPARE(int(back->firmwareMinor), minor);
        back->device.reset();
        served.stop();
        QCOMPARE(served.recorder.bootCount(), 1);
    }

    void restartTimeOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("restartMs"); // -1: refused
        QTest::newRow("not given") << QStringList() << 1000;
        QTest::newRow("none") << QStringList { QStringLiteral("--restart-ms=0") } << 0;
        QTest::newRow("short") << QStringList { QStringLiteral("--restart-ms=250") } << 250;
        QTest::newRow("a minute") << QStringList { QStringLiteral("--restart-ms"), QStringLiteral("60000") }
                                  << 60000;
        QTest::newRow("longer") << QStringList { QStringLiteral("--restart-ms=60001") } << -1;
        QTest::newRow("negative") << QStringList { QStringLiteral("--restart-ms=-1") } << -1;
        QTest::newRow("no number") << QStringList { QStringLiteral("--restart-ms=1s") } << -1;
    }
    void restartTimeOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, restartMs);
        SimulatedRecorder recorder;
        SimulatorOptions options;
        const QString error = parseSimulatorOptions(
            QStringList { QStringLiteral("zegarnik-recorder-sim"), QStringLiteral("/tmp/rec") } + arguments,
            recorder, options);
        QCOMPARE(error.isEmpty(), restartMs >= 0);
        if (restartMs >= 0)
            QCOMPARE(options.restartMs, restartMs);
    }

    // The folder is made when missing; a stopped simulator is a recorder pulled out.
    void stoppedLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("asHid");
        QTest::newRow("drive") << false;
        QTest::newRow("hid") << true;
    }
    void stoppedLeavesNothingBehind()
    {
        QFETCH(bool, asHid);
        QTemporaryDir dir;
        SimulatedRecorder recorder;
        const QString folder = dir.filePath(QStringLiteral("not yet there"));
        const QString drive = folder + QStringLiteral("/drive");
        const QString socket = SocketHidPort::socketPath(folder);
        {
            SimulatorServer server(recorder, folder);
            QVERIFY(server.start(asHid ? SimulatorServer::StartAs::Hid : SimulatorServer::StartAs::Drive)
                        .isEmpty());
            QVERIFY(QFileInfo::exists(asHid ? socket : drive));
            server.stop();
            QCOMPARE(server.run(), QString());
        }
        QVERIFY(!QFileInfo::exists(drive));
        QVERIFY(!QFileInfo::exists(socket));
    }

    // Cards come to the reader whether the recorder is a drive or not; the
    // end of the commands ends nothing else.
    void cardCommandsWhileRunning()
    {
        ServedRecorder served;
        Pipe commands;
        Pipe answers;
        served.server.readCommands(commands.fd[0], answers.fd[1]);
        QVERIFY(served.start(SimulatorServer::StartAs::Drive));
        QCOMPARE(::write(commands.fd[1], "karta 0a1b2c3d4e\nkar", 20), ssize_t(20));
        QCOMPARE(readLine(answers.fd[0]), QByteArray("Karta 0a1b2c3d4e przyłożona."));
        QCOMPARE(::write(commands.fd[1], "ta 04a1b2c3d5", 13), ssize_t(13));
        commands.closeWriteEnd(); // a last line without its newline still counts
        QCOMPARE(readLine(answers.fd[0]), QByteArray("Karta 04a1b2c3d5 przyłożona."));

        QVERIFY(requestHidMode(drivePath(served)));
        QTRY_VERIFY_WITH_TIMEOUT(isHid(served), 3000);
        SocketHidPort port(served.dir.path());
        DeviceLink link(openRecorderDevice(port));
        CardBytes card {};
        QVERIFY(!takeCardNumber(link, card));
        QCOMPARE(card, (CardBytes { 0x04, 0xa1, 0xb2, 0xc3, 0xd5 }));
        link.device.reset();
        served.stop();
        QCOMPARE(served.recorder.eventCount(), 2);
    }
};

ZEGARNIK_TEST(TestSimulator);
#include "tst_simulator.moc"
