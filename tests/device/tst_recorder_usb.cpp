// zegarnik-recorder-usb's parts that run without a kernel to talk to: its
// options, the sector watch on an image file, the stick's block devices in a
// made-up sysfs, the uhid device it asks for, and the recorder's life cycle
// over a transport that records what it is told.

#include "sim/flash_sector_watch.h"
#include "sim/simulated_recorder.h"
#include "sim/simulator_options.h"
#include "sim/simulator_server.h"
#include "sim/uhid_device.h"
#include "sim/usb_recorder_options.h"
#include "sim/usb_stick.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/uhid.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// Tells the server's loop what happened, from the test's thread, and records
// what the loop did with it. The list is read only once the loop has ended.
class RecordingTransport final : public RecorderTransport {
public:
    // If the pipe cannot be made, both ends stay -1: hidFd then hands out -1 and
    // receiveOutputReport fails on every read.
    RecordingTransport()
    {
        if (::pipe2(m_wake, O_CLOEXEC) != 0)
            m_wake[0] = m_wake[1] = -1;
    }
    ~RecordingTransport() override
    {
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }

    QString showDrive() override { return record(QStringLiteral("showDrive")); }
    QString removeDrive() override { return record(QStringLiteral("removeDrive")); }
    // exchange(false) consumes the flag, so one switch from the test yields one true answer.
    // Thanks to &&, record runs only when the flag was set, and its empty result becomes true.
    bool hidRequested() override
    {
        return switchWord.exchange(false) && record(QStringLiteral("hidRequested")).isEmpty();
    }
    int driveWatchMs() const override { return 10; }
    QString showHid(const HidIdentity &identity) override
    {
        return record(QStringLiteral("showHid %1").arg(identity.productId));
    }
    void refuseOpens() override { record(QStringLiteral("refuseOpens")); }
    void removeHid() override { record(QStringLiteral("removeHid")); }
    void pullOut() override { record(QStringLiteral("pullOut")); }
    // The loop gets the wake pipe's read end as the HID descriptor, so it turns readable exactly
    // when push has queued a report and written its byte.
    int hidFd() const override { return m_wake[0]; }
    // One wake byte stands for one queued report, so front() has an entry after every successful
    // read. A failed read, as on a missing pipe, returns false and leaves the queue alone.
    bool receiveOutputReport(QByteArray &report) override
    {
        char byte;
        if (::read(m_wake[0], &byte, 1) != 1)
            return false;
        const std::lock_guard lock(m_mutex);
        report = m_reports.front();
        m_reports.pop_front();
        return true;
    }
    // Only the first byte is recorded, as two lower-case hex digits, so an answer shows up as a
    // line such as "send f0".
    bool sendInputReport(const InputReport &report) override
    {
        record(QStringLiteral("send %1").arg(report[0], 2, 16, QLatin1Char('0')));
        return true;
    }

    // The report is queued and the lock released before the wake byte is written, so the reader
    // never wakes to an empty queue.
    void push(const QByteArray &report)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_reports.push_back(report);
        }
        QCOMPARE(::write(m_wake[1], "r", 1), ssize_t(1));
    }

    // Set from the test's thread and read from the loop's, hence atomic.
    std::atomic<bool> switchWord = false;
    // callCount lets the test poll from its own thread while the loop is still appending. calls
    // itself is read only after the thread is joined.
    std::atomic<int> callCount = 0;
    QStringList calls;

private:
    // Returns an empty string every time; the QString overrides pass it on, and hidRequested turns
    // it into true.
    QString record(const QString &call)
    {
        calls.append(call);
        ++callCount;
        return QString();
    }

    int m_wake[2] = { -1, -1 };
    std::mutex m_mutex;
    std::deque<QByteArray> m_reports;
};

// Builds a stage frame with one data byte at index 3. Byte 2 holds 3, one byte plus two, the same
// rule as in the frames writeFirmware sends.
QByteArray stageReport(uint8_t byte)
{
    QByteArray report(OutputReportSize, 0);
    report[1] = char(StageFrame);
    report[2] = 3;
    report[3] = char(byte);
    return report;
}

// The address goes out most significant byte first into bytes 3 to 6, so 0x00300000 gives 00 30 00
// 00; byte 2 holds 6 for those four bytes.
QByteArray commitReport(uint32_t address)
{
    QByteArray report(OutputReportSize, 0);
    report[1] = char(CommitFrame);
    report[2] = 6;
    for (int i = 0; i < 4; ++i)
        report[3 + i] = char(address >> (24 - 8 * i));
    return report;
}

// Starts from a commit frame to VersionRegister for its address bytes. It then becomes a read
// frame, with 2 in byte 7 and byte 2 raised to 7 for that fifth byte.
QByteArray versionReport()
{
    QByteArray report = commitReport(VersionRegister);
    report[1] = char(ReadFrame);
    report[2] = 7;
    report[7] = 2;
    return report;
}

// A made-up sysfs: the block devices' class links pointing into the USB tree.
void addBlockDevice(
    const QDir &sys, const QString &usbPath, const QString &disk, const QString &partition = {})
{
    // The disk hangs below the given USB path under a fixed SCSI host and target; a partition adds
    // its own directory inside the disk's.
    QString entry
        = QStringLiteral("devices/pci0000:00/%1/host0/target0:0:0/0:0:0:0/block/%2").arg(usbPath, disk);
    QString name = disk;
    if (!partition.isEmpty()) {
        entry += QLatin1Char('/') + partition;
        name = partition;
    }
    QVERIFY(sys.mkpath(entry));
    // Only a partition gets a partition file, holding 1.
    if (!partition.isEmpty())
        writeTestFile(sys.filePath(entry + QStringLiteral("/partition")), "1\n");
    QVERIFY(sys.mkpath(QStringLiteral("class/block")));
    // class/block/<name> is made a symbolic link to that directory, the way sysfs lays out block
    // devices.
    QVERIFY(QFile::link(sys.filePath(entry), sys.filePath(QStringLiteral("class/block/") + name)));
}

} // namespace

class TestRecorderUsb : public QObject {
    Q_OBJECT
private slots:
    // Each row's arguments follow a fixed command line naming the recorder path, product id 170
    // and the stick. For rejected rows only the error is checked.
    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("mount");
        QTest::addColumn<QString>("user");
        // With no extra options the stick is mounted, for root.
        QTest::newRow("the stick alone") << QStringList() << true << true << QStringLiteral("root");
        QTest::newRow("for a user") << QStringList { QStringLiteral("--mount-as"), QStringLiteral("nobody") }
                                    << true << true << QStringLiteral("nobody");
        QTest::newRow("not mounted") << QStringList { QStringLiteral("--no-mount") } << true << false
                                     << QStringLiteral("root");
        // --no-mount and --mount-as contradict each other and are refused when given together.
        QTest::newRow("both") << QStringList { QStringLiteral("--no-mount"),
            QStringLiteral("--mount-as=root") }
                              << false << false << QString();
        QTest::newRow("no such user")
            << QStringList { QStringLiteral("--mount-as=no-such-user-here") } << false << false << QString();
        // A bad option shared with the other simulators is refused here too, as the common options
        // are parsed as well.
        QTest::newRow("a common option refused")
            << QStringList { QStringLiteral("--restart-ms=-1") } << false << false << QString();
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, accepted);
        QFETCH(bool, mount);
        QFETCH(QString, user);
        if (::geteuid() != 0 && user == QLatin1String("root"))
            QSKIP("the default user is the one running the test");
        // The temporary directory stands for the stick's USB device and holds an authorized file,
        // as a sysfs device directory does.
        QTemporaryDir stick;
        writeTestFile(stick.filePath(QStringLiteral("authorized")), "1\n");
        SimulatedRecorder recorder;
        SimulatorOptions options;
        UsbRecorderOptions usb;
        // Results land in recorder for the common options, and in usb through
        // usbRecorderOptions(usb).
        const QString error = parseSimulatorOptions(
            QStringList { QStringLiteral("zegarnik-recorder-usb"), QStringLiteral("/tmp/rec"),
                QStringLiteral("--product-id=170"), QStringLiteral("--stick"), stick.path() }
                + arguments,
            recorder, options, usbRecorderOptions(usb));
        QCOMPARE(error.isEmpty(), accepted);
        if (!accepted)
            return;
        QCOMPARE(usb.stick, stick.path());
        QCOMPARE(usb.mount, mount);
        QCOMPARE(usb.mountUser, user);
        QCOMPARE(recorder.productId, uint16_t(170)); // the common options still count
    }

    // The stick must be given and must exist: leaving it out or naming a missing path both fail
    // the parse.
    void stickIsRequired_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no --stick") << QStringList();
        QTest::newRow("no USB device there") << QStringList { QStringLiteral("--stick=/nonexistent/1-1") };
    }
    void stickIsRequired()
    {
        QFETCH(QStringList, arguments);
        SimulatedRecorder recorder;
        SimulatorOptions options;
        UsbRecorderOptions usb;
        QVERIFY(!parseSimulatorOptions(
            QStringList { QStringLiteral("zegarnik-recorder-usb"), QStringLiteral("/tmp/rec") } + arguments,
            recorder, options, usbRecorderOptions(usb))
                     .isEmpty());
    }

    // The sector is found wherever the readme's data lies, and read again from the device each time.
    void sectorWatch_data()
    {
        QTest::addColumn<int>("sector"); // -1: nowhere
        QTest::newRow("the first") << 0;
        QTest::newRow("within the first read") << 37;
        QTest::newRow("past the first read") << 300;
        QTest::newRow("the last") << 8191;
        QTest::newRow("nowhere") << -1;
    }
    void sectorWatch()
    {
        QFETCH(int, sector);
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("stick.img"));
        const QByteArray readme("Rejestrator czasu pracy (2026-12-13T11:50:00.123).\r\n");
        // An image of 8192 sectors of 512 bytes, all zero but for the readme text placed below.
        QByteArray bytes(8192 * 512, '\0');
        // The same text a byte off a sector's start does not count.
        bytes.replace(100 * 512 + 1, readme.size(), readme);
        // sector * 512 puts the text at a sector's very start, so sector 300 begins at byte
        // 153600.
        if (sector >= 0)
            bytes.replace(sector * 512, readme.size(), readme);
        writeTestFile(image, bytes);

        FlashSectorWatch watch;
        // start looks through the image for a sector that begins with the readme text, and it
        // returns an error when none does.
        const QString error = watch.start(image, readme);
        // Some file systems refuse O_DIRECT reads, which bypass the page cache; that case is
        // skipped rather than failed.
        if (error.contains(QStringLiteral("O_DIRECT")))
            QSKIP("the temporary folder's file system takes no O_DIRECT");
        QCOMPARE(error.isEmpty(), sector >= 0);
        if (sector < 0)
            return;
        QCOMPARE(watch.offset(), qint64(sector) * 512);
        // Before the write the sector still begins with the readme, so this probe must be false.
        QVERIFY(!watch.sectorStartsWith("sdlncrlt"));
        QFile file(image);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(qint64(sector) * 512));
        QCOMPARE(file.write("sdlncrlt"), qint64(8));
        QVERIFY(file.flush());
        // fsync puts the write on the device, where a read made past the page cache will find it.
        QCOMPARE(::fsync(file.handle()), 0);
        QVERIFY(watch.sectorStartsWith("sdlncrlt"));
    }

    void stickBlockDevices_data()
    {
        QTest::addColumn<bool>("partitioned");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a whole-disk volume") << false << QStringList { QStringLiteral("/dev/sdb") };
        QTest::newRow("a partitioned stick")
            << true << QStringList { QStringLiteral("/dev/sdb"), QStringLiteral("/dev/sdb1") };
    }
    void stickBlockDevices()
    {
        QFETCH(bool, partitioned);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QDir sys(dir.path());
        // The stick sits on port 1-1 of usb1.
        const QString usb = QStringLiteral("0000:00:02.0/usb1/1-1");
        // sda hangs off an ATA controller and must not be listed.
        addBlockDevice(sys, QStringLiteral("0000:00:01.0/ata1"), QStringLiteral("sda"));
        // sdb hangs under the stick's interface 1-1:1.0 and is listed, with sdb1 also listed when
        // partitioned.
        addBlockDevice(sys, usb + QStringLiteral("/1-1:1.0"), QStringLiteral("sdb"));
        if (partitioned)
            addBlockDevice(
                sys, usb + QStringLiteral("/1-1:1.0"), QStringLiteral("sdb"), QStringLiteral("sdb1"));
        // Another stick on a port whose name begins like ours.
        addBlockDevice(sys, QStringLiteral("0000:00:02.0/usb1/1-10/1-10:1.0"), QStringLiteral("sdc"));
        // The stick's own sysfs directory, whose authorized file setAuthorized rewrites.
        const QString stickPath = sys.filePath(QStringLiteral("devices/pci0000:00/") + usb);
        writeTestFile(stickPath + QStringLiteral("/authorized"), "1\n");

        // The other two arguments are the sysfs root to search and the directory the device names
        // are put in, which gives paths like /dev/sdb.
        const UsbStick stick(stickPath, dir.path(), QStringLiteral("/dev"));
        QCOMPARE(stick.blockDevices(), expected);
        // An empty result means success, and deauthorizing writes 0 and a newline.
        QVERIFY(stick.setAuthorized(false).isEmpty());
        QCOMPARE(readTestFile(stickPath + QStringLiteral("/authorized")), QByteArray("0\n"));
        // A stick path that does not exist lists no devices, and setAuthorized on it returns an
        // error text.
        QVERIFY(UsbStick(dir.filePath(QStringLiteral("nothing"))).blockDevices().isEmpty());
        QVERIFY(!UsbStick(dir.filePath(QStringLiteral("nothing"))).setAuthorized(true).isEmpty());
    }

    void uhidCreateEvent_data()
    {
        QTest::addColumn<QString>("productString");
        QTest::addColumn<QString>("name");
        const QString longName = QString(60, QChar(u'ż')) + QStringLiteral("abc"); // 123 bytes of UTF-8
        QTest::newRow("plain") << QStringLiteral("Rejestrator czasu pracy RFID")
                               << QStringLiteral("Rejestrator czasu pracy RFID");
        // Four more ASCII bytes bring the name to 127 bytes, which is kept whole.
        QTest::newRow("127 bytes fit")
            << longName + QStringLiteral("defg") << longName + QStringLiteral("defg");
        // "x" plus 64 ż is 129 bytes. The name keeps 127 of them, "x" and 63 ż, with no piece of a
        // character.
        QTest::newRow("cut to whole characters") << QStringLiteral("x") + QString(64, QChar(u'ż'))
                                                 << QStringLiteral("x") + QString(63, QChar(u'ż'));
    }
    void uhidCreateEvent()
    {
        QFETCH(QString, productString);
        QFETCH(QString, name);
        uhid_event event;
        // The identity passed is vendor id, product id and product string, the order the checks
        // below read them back in.
        UhidDevice::fillCreate(event, { 0x1FC9, 170, productString });
        QCOMPARE(event.type, uint32_t(UHID_CREATE2));
        const uhid_create2_req &create = event.u.create2;
        QCOMPARE(uint16_t(create.bus), uint16_t(BUS_USB));
        QCOMPARE(uint32_t(create.vendor), uint32_t(0x1FC9));
        QCOMPARE(uint32_t(create.product), uint32_t(170));
        // fromUtf8 on a char pointer reads up to the terminating zero, so this also checks the
        // name is terminated.
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char *>(create.name)), name);
        // One 64-byte input and one 64-byte output report, vendor-defined, no report ids.
        const QByteArray descriptor(reinterpret_cast<const char *>(create.rd_data), create.rd_size);
        QCOMPARE(descriptor.toHex(' '),
            QByteArray("06 00 ff 09 01 a1 01 15 00 26 ff 00 75 08 95 40 09 01 81 02 95 40 09 01 91 02 c0"));
    }

    // Every transport gets the same life cycle: what it is told, in order.
    void lifeCycleOverATransport_data()
    {
        QTest::addColumn<bool>("asHid");
        QTest::addColumn<int>("disconnectAfter");
        QTest::addColumn<QList<QByteArray>>("reports");
        QTest::addColumn<QStringList>("calls");
        // A recorder started as HID first drops the drive, then shows the HID device with product
        // id 4.
        const QStringList hidStart { QStringLiteral("removeDrive"), QStringLiteral("showHid 4") };
        // Started as a drive: removeHid and showDrive come first. Once the test sets switchWord,
        // hidRequested answers true, the drive goes and the HID device appears.
        QTest::newRow("switched from the drive")
            << false << -1 << QList<QByteArray>()
            << QStringList { QStringLiteral("removeHid"), QStringLiteral("showDrive"),
                   QStringLiteral("hidRequested"), QStringLiteral("removeDrive"),
                   QStringLiteral("showHid 4") };
        QTest::newRow("an exchange") << true << -1 << QList<QByteArray> { versionReport() }
                                     << hidStart + QStringList { QStringLiteral("send f0") };
        // A stage frame and then a commit to DriveModeRegister are each answered. Opens are
        // refused before the second answer goes out, and the HID device then gives way to the
        // drive.
        QTest::newRow("drive mode: the acknowledgement, then the drive")
            << true << -1 << QList<QByteArray> { stageReport(1), commitReport(DriveModeRegister) }
            << hidStart
                + QStringList { QStringLiteral("send f0"), QStringLiteral("refuseOpens"),
                      QStringLiteral("send f0"), QStringLiteral("removeHid"), QStringLiteral("showDrive") };
        // The same pair sent to BootloaderRegister ends with the HID device shown again instead of
        // the drive.
        QTest::newRow("a restart into the bootloader")
            << true << -1 << QList<QByteArray> { stageReport(1), commitReport(BootloaderRegister) }
            << hidStart
                + QStringList { QStringLiteral("send f0"), QStringLiteral("refuseOpens"),
                      QStringLiteral("send f0"), QStringLiteral("removeHid"), QStringLiteral("showHid 4") };
        // With disconnectAfter 2 the third version read is never answered; the stick is pulled out
        // instead.
        QTest::newRow("pulled out after two exchanges")
            << true << 2 << QList<QByteArray> { versionReport(), versionReport(), versionReport() }
            << hidStart
                + QStringList { QStringLiteral("send f0"), QStringLiteral("send f0"),
                      QStringLiteral("pullOut") };
        // disconnectAfter 0 pulls the stick out before any answer, and pullOut is recorded twice.
        QTest::newRow("pulled out from the start")
            << true << 0 << QList<QByteArray> { versionReport() }
            << hidStart + QStringList { QStringLiteral("pullOut"), QStringLiteral("pullOut") };
    }
    void lifeCycleOverATransport()
    {
        QFETCH(bool, asHid);
        QFETCH(int, disconnectAfter);
        QFETCH(QList<QByteArray>, reports);
        QFETCH(QStringList, calls);
        QTemporaryDir dir;
        SimulatedRecorder recorder;
        recorder.faults.disconnectAfter = disconnectAfter;
        // The server takes ownership of the transport. The reference stays valid as long as server
        // lives, which covers every use below.
        auto owned = std::make_unique<RecordingTransport>();
        RecordingTransport &transport = *owned;
        SimulatorServer server(recorder, dir.path(), std::move(owned));
        server.setRestartMs(0);
        QVERIFY(
            server.start(asHid ? SimulatorServer::StartAs::Hid : SimulatorServer::StartAs::Drive).isEmpty());
        // run() executes the server's loop on its own thread while this one feeds it.
        std::thread thread([&] { server.run(); });
        // A drive-started recorder moves to HID only once hidRequested finds this flag set.
        if (!asHid)
            transport.switchWord = true;
        // Each push queues a report and wakes the loop through the pipe.
        for (const QByteArray &report : reports)
            transport.push(report);
        // Waits up to 3000 ms for the expected number of calls. It reads only the atomic counter
        // while the loop may still be appending.
        QTRY_COMPARE_WITH_TIMEOUT(transport.callCount.load(), int(calls.size()), 3000);
        server.stop();
        thread.join();
        // The list is compared only after stop and join, once no other thread can touch it.
        QCOMPARE(transport.calls, calls);
    }
};

ZEGARNIK_TEST(TestRecorderUsb);
#include "tst_recorder_usb.moc"
