/*
 * Tests the recorder simulator end to end. A ServedRecorder pairs a simulated recorder with its
 * server in a temporary folder, where the recorder shows either as a drive folder holding readme
 * and setup.exe or as a socket that SocketHidPort opens. Tests switch modes by writing the request
 * into the drive's readme or through the drive-mode register, and follow restarts by polling with
 * openWhenBack. Firmware and image blocks written over the link are checked against the files the
 * server keeps when the recorder restarts, goes into drive mode or stops. Option parsing, the
 * drifting clock, card commands over a pipe and the standalone simulator program are covered too.
 */
#include "device/connection.h"
#include "device/device_link.h"
#include "device/drive_finder.h"
#include "device/recorder_clock.h"
#include "device/recorder_update.h"
#include "device/registers.h"
#include "device/socket_hid_port.h"
#include "fixed_clock.h"
#include "platform/activity_log.h"
#include "recording_main_view.h"
#include "recording_prompter.h"
#include "served_recorder.h"
#include "sim/simulated_drive.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulator_options.h"
#include "sim/simulator_program.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <climits>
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
    // The 500 ms passed to the port bounds the wait for the hello, so a silent socket fails the
    // check instead of stalling the test.
    SocketHidPort port(served.dir.path(), 500);
    return port.open(RecorderVendorId, served.recorder.productId) != nullptr;
}

// A drive shows no device, and says so at once rather than after the hello's time-out.
bool noDeviceAtOnce(const ServedRecorder &served)
{
    // Built with the port's default time-out, so the 500 ms bound below shows that open() failed
    // without waiting for any hello.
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
    // Drive mode means both drive files are present and the socket is absent, so a half-switched
    // recorder that shows both counts as neither.
    return hasDriveFiles(drivePath(served))
        && !QFileInfo::exists(SocketHidPort::socketPath(served.dir.path()));
}

bool isHid(const ServedRecorder &served)
{
    // HID mode is the reverse: no drive folder at all, and the socket file present.
    return !QFileInfo::exists(drivePath(served))
        && QFileInfo::exists(SocketHidPort::socketPath(served.dir.path()));
}

// One line from fd within a bounded wait; empty on time-out.
QByteArray readLine(int fd)
{
    QByteArray line;
    char c = 0;
    pollfd p { fd, POLLIN, 0 };
    // Each byte gets up to 2000 ms; the loop also stops on end of file or a read error, and the
    // newline itself is never appended.
    while (::poll(&p, 1, 2000) > 0 && ::read(fd, &c, 1) == 1 && c != '\n')
        line.append(c);
    return line;
}

// The recorder once it answers again after a restart; a link without a device
// when it stays away for longer than any restart takes.
// The recorder back after a restart: the bootloader answers on the socket at
// once; the firmware first shows its drive, as when it is plugged in, and is
// switched over as the program does it.
std::shared_ptr<DeviceLink> openWhenBack(SocketHidPort &port, const QString &folder)
{
    // The readme path is tested on each pass because a firmware restart first shows the drive, and
    // writing the HID request is what brings the socket back.
    const QString drive = folder + QStringLiteral("/drive");
    std::shared_ptr<DeviceLink> link;
    QElapsedTimer waited;
    waited.start();
    // A fresh link is opened on every pass; after 10000 ms the last attempt, which has no device,
    // is returned so callers can assert on it.
    while (!(link = openDeviceLink(port))->device && waited.elapsed() < 10000) {
        if (QFileInfo::exists(drive + QStringLiteral("/readme")))
            requestHidMode(drive);
        // qWait keeps the event loop running, which an in-process server needs in order to serve
        // the switch and the next open.
        QTest::qWait(20);
    }
    return link;
}

QString keptImage(const QString &folder)
{
    return SimulatorServer::writtenImagePath(folder);
}

QString keptFirmware(const QString &folder)
{
    return SimulatorServer::writtenFirmwarePath(folder);
}


// The simulator's command line with these options after its folder.
QString parseArguments(const QStringList &options, SimulatedRecorder &recorder, SimulatorOptions &parsed)
{
    // A program name and a folder are put in front because the parser reads the options after
    // those two leading arguments.
    return parseSimulatorOptions(
        QStringList { QStringLiteral("zegarnik-recorder-sim"), QStringLiteral("/tmp/rec") } + options, recorder,
        parsed);
}

// One block staged in pieces and committed, as the update writes them.
LinkResult writeBlock(DeviceLink &link, const QByteArray &block, uint32_t address)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(block.constData());
    // The block goes out in pieces of at most MaxStageBytes, the last piece holding the remainder;
    // for a block 2.5 pieces long that is three stageData calls.
    for (int at = 0; at < block.size(); at += MaxStageBytes) {
        if (const LinkResult staged
            = stageData(link, bytes + at, std::min<int>(MaxStageBytes, block.size() - at));
            staged != LinkResult::Ok)
            return staged;
    }
    return commitAddress(link, address);
}

// What writeFirmware and writeDiskImage need besides the link, and the files they read.
struct UpdateFiles {
    // The members are built in the order they are declared: the log needs the folder's path, and
    // the context refers to the view, prompter and log built before it.
    QTemporaryDir dir;
    FixedClock clock;
    ActivityLog log { dir.path(), clock };
    RecordingMainView view;
    RecordingPrompter prompter;
    RecorderUpdateContext context { view, prompter, log };

    // Writes bytes to a file of that name inside the temporary folder and returns its path for
    // writeFirmware or writeDiskImage to read.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeTestFile(path, bytes);
        return path;
    }
};

struct Pipe {
    int fd[2] = { -1, -1 };
    Pipe()
    {
        // O_CLOEXEC keeps both ends out of any child process started during the test; if the pipe
        // cannot be made, both descriptors stay at -1.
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
        // std::exchange sets the end to -1 as it closes it, so a call from the destructor after an
        // explicit closeWriteEnd() does not close it a second time.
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
        // Only a readme that starts with these exact 8 bytes asks for HID mode: text after them is
        // allowed, while a shorter, shifted or upper-case copy is not.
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
        // An empty result from show() is what these tests take as success, and a freshly shown
        // drive never carries a request.
        QVERIFY(drive.show().isEmpty());
        QVERIFY(hasDriveFiles(drive.path()));
        QVERIFY(!drive.hidRequested());
        QFile file(drive.path() + QStringLiteral("/readme"));
        // A null row removes the readme altogether, which must count as no request rather than as
        // a failure.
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
        // Drive is the start that models plugging the recorder in: no socket yet, and opening the
        // port fails at once.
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
        // A false result from startDriveMode is success here: the recorder acknowledges the
        // request and only then leaves the bus.
        QVERIFY(!startDriveMode(link)); // acknowledged before the recorder goes
        QTRY_VERIFY_WITH_TIMEOUT(isDrive(served), 3000);
        uint8_t out[3];
        // The link opened before the switch is dead after it, and a read through it reports
        // NoDevice.
        QCOMPARE(readMemory(link, VersionRegister, 2, out), LinkResult::NoDevice);
        QVERIFY(noDeviceAtOnce(served));

        QVERIFY(requestHidMode(drivePath(served)));
        QTRY_VERIFY_WITH_TIMEOUT(isHid(served), 3000);
        QVERIFY(socketAnswers(served));
        served.stop();
        // Going back to HID clears the recorder's drive-mode flag, which is still false once the
        // server is stopped.
        QVERIFY(!served.recorder.driveMode);
    }

    // After the acknowledgement the recorder restarts: the connection drops and
    // the recorder is off the bus for its restart time, then answers from the
    // bootloader or from the firmware it was told it would run.
    void restartKeepsTheRecorderAway_data()
    {
        // In the first row 0 leaves the server at its start value, and the test then measures
        // against 1000 ms.
        QTest::addColumn<int>("restartMs"); // 0: left at the 1000 it starts with
        QTest::addColumn<bool>("inBootloader");
        QTest::addColumn<int>("announcedMinor"); // -1: no change announced
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        // From running firmware, entering the bootloader always shows BootloaderMarker with minor
        // 5, whether or not a change to minor 7 was announced first.
        QTest::newRow("into the bootloader") << 0 << false << -1 << int(BootloaderMarker) << 5;
        QTest::newRow("into the bootloader after an announcement")
            << 400 << false << 7 << int(BootloaderMarker) << 5;
        // From the bootloader the recorder comes back as 1.7 when firmwareChange announces minor
        // 7, and as 1.5 when nothing was announced.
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
        // A recorder that starts in the bootloader cannot take an announcement over the link, so
        // it is set on the recorder before the start.
        if (announcedMinor >= 0 && inBootloader)
            served.recorder.firmwareChange = { 1, 5, uint8_t(announcedMinor) };
        QVERIFY(served.start());
        SocketHidPort port(served.dir.path());
        const auto link = openDeviceLink(port);
        QVERIFY(link->device);
        // Running firmware is told of the change over the link, as an update would do it, before
        // it is sent into the bootloader.
        if (announcedMinor >= 0 && !inBootloader)
            QVERIFY(!announceFirmwareChange(*link, uint8_t(announcedMinor)));

        QElapsedTimer sinceRestart; // started before the recorder's own
        sinceRestart.start();
        // The direction of the restart follows the start state: the bootloader is left, or running
        // firmware enters it.
        QVERIFY(!(inBootloader ? leaveBootloader(*link) : enterBootloader(*link)));
        uint8_t out[3];
        QCOMPARE(readMemory(*link, VersionRegister, 2, out), LinkResult::NoDevice);
        const bool socketThere = QFileInfo::exists(SocketHidPort::socketPath(served.dir.path()));
        const bool opened = openDeviceLink(port)->device != nullptr;
        // Only a test thread held up for the whole restart time may find it back already.
        QVERIFY((!socketThere && !opened) || sinceRestart.elapsed() >= restartMs);

        const auto back = openWhenBack(port, served.dir.path());
        QVERIFY(back->device);
        QVERIFY(sinceRestart.elapsed() >= restartMs);
        QCOMPARE(int(back->firmwareMajor), major);
        QCOMPARE(int(back->firmwareMinor), minor);
        back->device.reset();
        served.stop();
        QCOMPARE(served.recorder.bootCount(), 1);
        // Not even the folder that would hold kept files exists, since a restart with nothing
        // written keeps nothing.
        QVERIFY(!QFileInfo::exists(QFileInfo(keptImage(served.dir.path())).path())); // nothing was written
    }

    // The update's order: announce, into the bootloader, the blocks, back out.
    // The firmware area is kept whole, so the file written is its start and 0xFF follows.
    void firmwareUpdateIsKept_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty file, nothing to keep") << 0;
        QTest::newRow("part of a block") << 5000;
        QTest::newRow("whole blocks") << 8192;
        QTest::newRow("the whole area") << int(MaxFirmwareSize);
    }
    void firmwareUpdateIsKept()
    {
        QFETCH(int, size);
        ServedRecorder served;
        // A restart time of 100 ms keeps each row short, because the test goes through two
        // restarts.
        served.server.setRestartMs(100);
        QVERIFY(served.start());
        SocketHidPort port(served.dir.path());
        auto link = openDeviceLink(port);
        QVERIFY(link->device);
        QCOMPARE(link->firmwareMinor, uint8_t(5));
        QVERIFY(!announceFirmwareChange(*link, 6));
        QVERIFY(!enterBootloader(*link));
        link = openWhenBack(port, served.dir.path());
        QCOMPARE(link->firmwareMajor, BootloaderMarker);

        UpdateFiles update;
        // Each row seeds randomBytes with its own size, so every row gets the same bytes on every
        // run.
        const QByteArray firmware = randomBytes(size, quint32(size));
        // The firmware is written while the recorder runs the bootloader, which is reached through
        // the announce and enter steps above.
        QVERIFY(!writeFirmware(*link, update.file(QStringLiteral("firmware.bin"), firmware), update.context));
        const QString kept = keptFirmware(served.dir.path());
        QVERIFY(!QFileInfo::exists(kept)); // kept when the recorder restarts, not block by block
        QVERIFY(!leaveBootloader(*link));
        if (size == 0)
            QVERIFY(!QFileInfo::exists(kept));
        else
            QCOMPARE(readTestFile(kept), firmware + QByteArray(MaxFirmwareSize - size, char(0xFF)));
        // A firmware update leaves no image file, since it writes no block into the image area.
        QVERIFY(!QFileInfo::exists(keptImage(served.dir.path())));

        link = openWhenBack(port, served.dir.path());
        QCOMPARE(link->firmwareMajor, uint8_t(1));
        // Leaving the bootloader brings up the minor 6 that was announced before the update, in
        // place of the 5 it started with.
        QCOMPARE(link->firmwareMinor, uint8_t(6));
    }

    // After the image the program puts the recorder into drive mode to run the installer.
    void imageUpdateEndsOnTheInstallersDrive()
    {
        ServedRecorder served;
        QVERIFY(served.start());
        SocketHidPort port(served.dir.path());
        const auto link = openDeviceLink(port);
        QVERIFY(link->device);
        UpdateFiles update;
        const QByteArray image = randomBytes(qsizetype(ImageSize), 11);
        QVERIFY(!writeDiskImage(*link, update.file(QStringLiteral("app.img"), image), update.context));
        // The image is not kept while the firmware still runs; it is kept only once the drive-mode
        // request is acknowledged.
        QVERIFY(!QFileInfo::exists(keptImage(served.dir.path())));

        QVERIFY(!startDriveMode(*link));
        QCOMPARE(readTestFile(keptImage(served.dir.path())), image);
        QVERIFY(!QFileInfo::exists(keptFirmware(served.dir.path())));
        QTRY_VERIFY_WITH_TIMEOUT(isDrive(served), 3000);
        // The recorder is now a drive, so the socket gives no device.
        QVERIFY(!openDeviceLink(port)->device);
    }

    // Blocks written while the recorder runs on are kept when it stops; what an
    // earlier run kept in the folder is gone from the start.
    void keptWhenStopped_data()
    {
        QTest::addColumn<bool>("inBootloader");
        QTest::addColumn<qint64>("address"); // -1: nothing written
        QTest::addColumn<bool>("accepted");
        QTest::newRow("nothing written") << false << qint64(-1) << false;
        // Image blocks are taken only while the firmware runs, and firmware blocks only in the
        // bootloader; each other pairing is refused.
        QTest::newRow("an image block") << false << qint64(ImageArea + 3 * BlockSize) << true;
        QTest::newRow("a firmware block") << true << qint64(FirmwareArea + BlockSize) << true;
        QTest::newRow("a firmware block while the firmware runs") << false << qint64(FirmwareArea) << false;
        QTest::newRow("an image block in the bootloader") << true << qint64(ImageArea) << false;
    }
    void keptWhenStopped()
    {
        QFETCH(bool, inBootloader);
        QFETCH(qint64, address);
        QFETCH(bool, accepted);
        ServedRecorder served;
        served.recorder.inBootloader = inBootloader;
        const QString image = keptImage(served.dir.path());
        const QString firmware = keptFirmware(served.dir.path());
        // The kept image's folder is made by hand so that stale files from an earlier run can be
        // planted; start() must remove both files.
        QVERIFY(QDir().mkpath(QFileInfo(image).path()));
        writeTestFile(image, "an earlier run");
        writeTestFile(firmware, "an earlier run");
        QVERIFY(served.start());
        QVERIFY(!QFileInfo::exists(image));
        QVERIFY(!QFileInfo::exists(firmware));

        const QByteArray block = randomBytes(qsizetype(BlockSize), 5);
        if (address >= 0) {
            SocketHidPort port(served.dir.path());
            const auto link = openDeviceLink(port);
            QCOMPARE(
                writeBlock(*link, block, uint32_t(address)), accepted ? LinkResult::Ok : LinkResult::Refused);
            link->device.reset();
        }
        // Blocks written while the recorder keeps running are not yet on disk; they are kept only
        // by the stop below.
        QVERIFY(!QFileInfo::exists(image));
        QVERIFY(!QFileInfo::exists(firmware));
        served.stop();

        // Where a kept block lands: an accepted image block at ImageArea + 3 × BlockSize replaces
        // bytes 3 × BlockSize to 4 × BlockSize of an image otherwise all 0xFF.
        const bool intoImage
            = accepted && address >= qint64(ImageArea) && address < qint64(ImageArea + ImageSize);
        // The firmware check needs no upper bound, because any firmware address the recorder
        // accepts falls inside its area.
        const bool intoFirmware = accepted && address >= qint64(FirmwareArea);
        QByteArray expectedImage(qsizetype(ImageSize), char(0xFF));
        QByteArray expectedFirmware(qsizetype(MaxFirmwareSize), char(0xFF));
        if (intoImage)
            expectedImage.replace(qsizetype(address - ImageArea), block.size(), block);
        if (intoFirmware)
            expectedFirmware.replace(qsizetype(address - FirmwareArea), block.size(), block);
        // A file that should not be kept is compared with the text readTestFile gives for an
        // absent file.
        QCOMPARE(readTestFile(image), intoImage ? expectedImage : QByteArray("<missing>"));
        QCOMPARE(readTestFile(firmware), intoFirmware ? expectedFirmware : QByteArray("<missing>"));
    }

    // The program itself: its restart time from the command line, and what was
    // written kept when it is stopped the way the user stops it.
    void processKeepsWhatWasWritten()
    {
        QTemporaryDir dir;
        QProcess simulator;
        // The simulator's error output goes to the test's own, so a failed start shows its
        // message.
        simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simulator.start(QStringLiteral(ZEGARNIK_RECORDER_SIM),
            { dir.path(), QStringLiteral("--hid"), QStringLiteral("--bootloader"),
                QStringLiteral("--restart-ms"), QStringLiteral("200") });
        QVERIFY(simulator.waitForStarted());
        // The guard stops the simulator if a check below fails early; after the normal stop at the
        // end, terminating it again does no harm.
        const auto stopSimulator = qScopeGuard([&] {
            simulator.terminate();
            simulator.waitForFinished(10000);
        });
        SocketHidPort port(dir.path());
        // openWhenBack also waits for the new process to create its socket, so no separate wait
        // for startup is needed.
        auto link = openWhenBack(port, dir.path());
        QVERIFY(link->device);
        QCOMPARE(link->firmwareMajor, BootloaderMarker);
        UpdateFiles update;
        const QByteArray firmware = randomBytes(100, 17);
        QVERIFY(!writeFirmware(*link, update.file(QStringLiteral("firmware.bin"), firmware), update.context));

        QElapsedTimer sinceRestart;
        sinceRestart.start();
        QVERIFY(!leaveBootloader(*link));
        // Leaving the bootloader keeps the firmware at once, before the restart, but only its
        // first 100 bytes are compared here; the rest of the area follows them.
        QCOMPARE(readTestFile(keptFirmware(dir.path())).left(firmware.size()), firmware);
        link = openWhenBack(port, dir.path());
        QVERIFY(link->device);
        // The 200 ms from the command line holds the recorder away for at least that long after
        // the acknowledgement.
        QVERIFY(sinceRestart.elapsed() >= 200);
        QCOMPARE(link->firmwareMajor, uint8_t(1));

        const QByteArray block = randomBytes(qsizetype(BlockSize), 19);
        QCOMPARE(writeBlock(*link, block, ImageArea), LinkResult::Ok);
        link->device.reset();
        // On Unix terminate() sends SIGTERM; a clean exit with code 0 and the kept image show that
        // the simulator handles it as a normal stop.
        simulator.terminate();
        QVERIFY(simulator.waitForFinished(10000));
        QCOMPARE(simulator.exitStatus(), QProcess::NormalExit);
        QCOMPARE(simulator.exitCode(), 0);
        const QByteArray image = readTestFile(keptImage(dir.path()));
        QCOMPARE(image.size(), qsizetype(ImageSize));
        QCOMPARE(image.left(block.size()), block);
        // The stopped program removes its socket, as a recorder that is pulled out.
        QVERIFY(!QFileInfo::exists(SocketHidPort::socketPath(dir.path())));
    }

    void restartTimeOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("restartMs"); // -1: refused
        // With no option the restart time is 1000 ms; 0 through 60000 are accepted, in both the
        // "=value" form and the form with a separate argument.
        QTest::newRow("not given") << QStringList() << 1000;
        QTest::newRow("none") << QStringList { QStringLiteral("--restart-ms=0") } << 0;
        QTest::newRow("short") << QStringList { QStringLiteral("--restart-ms=250") } << 250;
        QTest::newRow("a minute") << QStringList { QStringLiteral("--restart-ms"), QStringLiteral("60000") }
                                  << 60000;
        // 60001, negative values and anything that is not a plain number are refused with an error
        // message.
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
        const QString error = parseArguments(arguments, recorder, options);
        QCOMPARE(error.isEmpty(), restartMs >= 0);
        if (restartMs >= 0)
            QCOMPARE(options.restartMs, restartMs);
    }

    void clockOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("drift"); // INT_MIN: refused
        QTest::addColumn<bool>("readable");
        // Splits a command line on spaces into separate arguments, so that forms with and without
        // "=" can both be tested.
        const auto args = [](const char *text) { return QString::fromUtf8(text).split(u' '); };
        QTest::newRow("not given") << QStringList() << 0 << true;
        QTest::newRow("fast") << args("--clock-drift 95") << 95 << true;
        QTest::newRow("with a plus") << args("--clock-drift=+95") << 95 << true;
        QTest::newRow("slow") << args("--clock-drift -3600") << -3600 << true;
        // The value is read as decimal, so 010 is ten and not an octal eight.
        QTest::newRow("a leading zero is decimal") << args("--clock-drift=010") << 10 << true;
        QTest::newRow("no clock read") << args("--no-clock-read") << 0 << false;
        QTest::newRow("both") << args("--clock-drift=-7500 --no-clock-read") << -7500 << false;
        QTest::newRow("a fraction") << args("--clock-drift=1.5") << INT_MIN << true;
        QTest::newRow("a unit") << args("--clock-drift=95s") << INT_MIN << true;
        // INT_MIN marks a refused row; its readable column is never looked at.
        QTest::newRow("beyond int") << args("--clock-drift=99999999999") << INT_MIN << true;
        // Here -2000000000 fits in an int yet is still refused.
        QTest::newRow("before 2000") << args("--clock-drift=-2000000000") << INT_MIN << true;
    }
    void clockOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, drift);
        QFETCH(bool, readable);
        SimulatedRecorder recorder;
        SimulatorOptions options;
        const QString error = parseArguments(arguments, recorder, options);
        QCOMPARE(error.isEmpty(), drift != INT_MIN);
        if (drift == INT_MIN)
            return;
        QCOMPARE(options.clockDriftSeconds, drift);
        QCOMPARE(recorder.clockReadable, readable);
    }

    // The drift holds from the start until the clock is set; from then on the
    // clock runs from the time set.
    void driftingClockUntilSet()
    {
        SimulatedRecorder recorder;
        // The recorder's clock starts 7500 seconds behind the host clock.
        runRecorderClock(recorder, -7500);
        SimulatedHidPort port(recorder);
        // An in-process port on the simulated recorder, opened with product id 4, with no server
        // or socket involved.
        DeviceLink link(port.open(RecorderVendorId, 4));
        const std::optional<QDateTime> before = readRecorderClock(link);
        QVERIFY(before);
        // A 2-second tolerance allows for the time between reads, while the -7500 offset must
        // still show.
        QVERIFY(qAbs(QDateTime::currentDateTime().secsTo(*before) + 7500) <= 2);
        QVERIFY(!sendRecorderClock(link, QDateTime::currentDateTime()));
        const std::optional<QDateTime> after = readRecorderClock(link);
        QVERIFY(after);
        // Once the clock has been set, the drift no longer shows.
        QVERIFY(qAbs(QDateTime::currentDateTime().secsTo(*after)) <= 2);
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
        // The folder does not exist yet, so start() must create it.
        const QString folder = dir.filePath(QStringLiteral("not yet there"));
        const QString drive = folder + QStringLiteral("/drive");
        const QString socket = SocketHidPort::socketPath(folder);
        {
            SimulatorServer server(recorder, folder);
            QVERIFY(server.start(asHid ? SimulatorServer::StartAs::Hid : SimulatorServer::StartAs::Drive)
                        .isEmpty());
            QVERIFY(QFileInfo::exists(asHid ? socket : drive));
            server.stop();
            // After stop(), run() returns at once with no error.
            QCOMPARE(server.run(), QString());
        }
        // Both the drive and the socket are gone once the server has been stopped and destroyed.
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
        // The command pipe is attached before start, and answers come back one line per card on
        // the other pipe.
        served.server.readCommands(commands.fd[0], answers.fd[1]);
        QVERIFY(served.start(SimulatorServer::StartAs::Drive));
        // The first write holds one whole line and the start of the next, so a command split
        // across writes must be joined.
        QCOMPARE(::write(commands.fd[1], "karta 0a1b2c3d4e\nkar", 20), ssize_t(20));
        QCOMPARE(readLine(answers.fd[0]), QByteArray("Karta 0a1b2c3d4e przyłożona."));
        QCOMPARE(::write(commands.fd[1], "ta 04a1b2c3d5", 13), ssize_t(13));
        commands.closeWriteEnd(); // a last line without its newline still counts
        // The answer names the card from the last command, which the test reads only after closing
        // the pipe.
        QCOMPARE(readLine(answers.fd[0]), QByteArray("Karta 04a1b2c3d5 przyłożona."));

        QVERIFY(requestHidMode(drivePath(served)));
        QTRY_VERIFY_WITH_TIMEOUT(isHid(served), 3000);
        SocketHidPort port(served.dir.path());
        DeviceLink link(openRecorderDevice(port));
        CardBytes card {};
        QVERIFY(!takeCardNumber(link, card));
        // The recorder holds the last card presented, its hex digits turned into five bytes.
        QCOMPARE(card, (CardBytes { 0x04, 0xa1, 0xb2, 0xc3, 0xd5 }));
        link.device.reset();
        served.stop();
        // Both cards presented over the pipe are counted as events, although the recorder was a
        // drive when they came.
        QCOMPARE(served.recorder.eventCount(), 2);
    }
};

ZEGARNIK_TEST(TestSimulator);
#include "tst_simulator.moc"
