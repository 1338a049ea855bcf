/*
 * Drives firmware and disk-image writes against a simulated recorder behind a simulated HID port.
 * Each test checks what reaches the device, the view, the prompter and the activity log. Each test
 * builds an UpdateFixture, whose fields are initialised in declaration order, so each can use the
 * ones above it: the log writes into the temporary directory, the port wraps the recorder, and the
 * update context bundles view, prompter and log. writeFirmware and writeDiskImage return false on
 * success. The recorder's receivedReports then holds every frame sent, which commits() narrows to
 * commit addresses, while progressValues pulls the percentages out of the view's recorded calls.
 */
#include "platform/activity_log.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/recorder_update.h"
#include "fixed_clock.h"
#include "recording_main_view.h"
#include "recording_prompter.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "test_files.h"
#include "test_registry.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct UpdateFixture {
    QTemporaryDir dir;
    FixedClock clock;
    ActivityLog log { dir.path(), clock };
    SimulatedRecorder recorder;
    SimulatedHidPort port { recorder };
    RecordingMainView view;
    RecordingPrompter prompter;
    RecorderUpdateContext context { view, prompter, log };
    DeviceLink link;

    // The log is rotated before any step of the test, and loggedCodes reads whichever file it then
    // names as current. inBootloader decides whether the recorder starts in its bootloader, which
    // firmware writes need (see firmwareNeedsTheBootloader).
    explicit UpdateFixture(bool inBootloader)
    {
        log.rotate();
        recorder.inBootloader = inBootloader;
        // The link holds the device opened on the simulated port; every test reaches the recorder
        // only through it.
        link.device = port.open(RecorderVendorId, 4);
    }
    // Inputs live in the temporary directory and vanish with the fixture; the full path is
    // returned for the write functions.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeTestFile(path, bytes);
        return path;
    }
    // The leading :: picks the free function rather than this member, which would otherwise call
    // itself.
    QStringList loggedCodes() const { return ::loggedCodes(log.currentFilePath()); }
    // The commit addresses received, in order.
    QList<uint32_t> commits() const
    {
        QList<uint32_t> addresses;
        for (const QByteArray &report : recorder.receivedReports) {
            // Byte 1 of each report is its frame type; a commit frame carries its address most
            // significant byte first in bytes 3 to 6, so 00 30 10 00 gives 0x301000.
            if (uint8_t(report[1]) == CommitFrame)
                addresses.append(uint32_t(uint8_t(report[3])) << 24 | uint32_t(uint8_t(report[4])) << 16
                    | uint32_t(uint8_t(report[5])) << 8 | uint8_t(report[6]));
        }
        return addresses;
    }
};

// Each matching call reads like "setProgress 81"; mid(12) drops the 12 characters of "setProgress
// " and leaves the number.
QList<int> progressValues(const RecordingMainView &view)
{
    QList<int> values;
    for (const QString &call : view.callsStartingWith(QStringLiteral("setProgress ")))
        values.append(call.mid(12).toInt());
    return values;
}

} // namespace

class TestRecorderUpdate : public QObject {
    Q_OBJECT
private slots:
    // 5000 bytes span two 4096-byte blocks, committed at 0x300000 and 0x301000, at 68 reports
    // each. The second block holds 904 file bytes, and the remaining 3192 reach the recorder as
    // 0xFF. Progress is set before each block from the bytes already sent, 4096 * 100 / 5000 = 81
    // rounded down, and put back to 0 at the end.
    void firmwareOf5000Bytes()
    {
        UpdateFixture f(true);
        const QByteArray file = randomBytes(5000, 1);
        QVERIFY(!writeFirmware(f.link, f.writeFile(QStringLiteral("firmware.bin"), file), f.context));
        QCOMPARE(f.commits(), (QList<uint32_t> { 0x300000, 0x301000 }));
        QCOMPARE(f.recorder.receivedReports.size(), 2 * 68);
        QCOMPARE(f.recorder.firmware.left(5000), file);
        QCOMPARE(f.recorder.firmware.mid(5000, 3192), QByteArray(3192, char(0xFF)));
        QCOMPARE(progressValues(f.view), (QList<int> { 0, 81, 0 }));
        QCOMPARE(f.view.calls(),
            (QStringList { QStringLiteral("appendMessage Uaktualnianie firmware, nie odłączaj urządzenia..."),
                QStringLiteral("showProgress 1"), QStringLiteral("setProgress 0"),
                QStringLiteral("setProgress 81"), QStringLiteral("setProgress 0"),
                QStringLiteral("showProgress 0"),
                QStringLiteral("appendMessage Uaktualniono firmware urządzenia") }));
        QCOMPARE(f.loggedCodes(), QStringList { QStringLiteral("0x4f") });
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    // 4096 = 66 * 62 + 4: each of the 66 full stage frames carries 62 bytes and has 64 in byte 2,
    // and the 67th carries 4 and has 6. Byte 2 is therefore the data count plus two; the 68th
    // report is the commit.
    void everyBlockIs66FullPiecesAndOneOfFour()
    {
        UpdateFixture f(true);
        QVERIFY(!writeFirmware(
            f.link, f.writeFile(QStringLiteral("firmware.bin"), randomBytes(4096, 2)), f.context));
        const QList<QByteArray> &reports = f.recorder.receivedReports;
        QCOMPARE(reports.size(), 68);
        for (int i = 0; i < 66; ++i)
            QCOMPARE(uint8_t(reports[i][2]), uint8_t(64));
        QCOMPARE(uint8_t(reports[66][1]), uint8_t(StageFrame));
        QCOMPARE(uint8_t(reports[66][2]), uint8_t(6));
        // After the last piece's four data bytes at indexes 3 to 6, the report is zero-filled to
        // its end.
        QCOMPARE(reports[66].mid(7), QByteArray(58, '\0'));
    }

    // 28672 is seven blocks of 4096 and is still accepted. One byte more is refused before any
    // exchange, with code 0x49 and an error prompt. An empty file succeeds without a single
    // commit.
    void firmwareSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << 0 << false << 0 << QStringLiteral("0x4f");
        QTest::newRow("28672") << 28672 << false << 7 << QStringLiteral("0x4f");
        QTest::newRow("28673") << 28673 << true << 0 << QStringLiteral("0x49");
    }
    void firmwareSizes()
    {
        QFETCH(int, size);
        QFETCH(bool, failed);
        QFETCH(int, blocks);
        QFETCH(QString, code);
        UpdateFixture f(true);
        const QByteArray file = randomBytes(size, 3);
        QCOMPARE(writeFirmware(f.link, f.writeFile(QStringLiteral("firmware.bin"), file), f.context), failed);
        QCOMPARE(f.commits().size(), blocks);
        QCOMPARE(f.loggedCodes(), QStringList { code });
        if (failed) {
            QCOMPARE(f.recorder.exchangeCount(), 0);
            QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Błąd w pliku") });
            QCOMPARE(f.prompter.prompts().first().icon, PromptIcon::Error);
            QCOMPARE(f.prompter.prompts().first().caption, QStringLiteral("Błąd"));
        } else {
            QCOMPARE(f.recorder.firmware.left(size), file);
        }
    }

    // A missing firmware file fails quietly: only 0x48 is logged, with no prompt, no view call and
    // no exchange. A missing image file, in contrast, prompts.
    void missingFirmwareFile()
    {
        UpdateFixture f(true);
        QVERIFY(writeFirmware(f.link, f.dir.filePath(QStringLiteral("firmware.bin")), f.context));
        QCOMPARE(f.loggedCodes(), QStringList { QStringLiteral("0x48") });
        QVERIFY(f.prompter.prompts().isEmpty());
        QVERIFY(f.view.calls().isEmpty());
        QCOMPARE(f.recorder.exchangeCount(), 0);
    }

    // Exchanges count from 0 and each block takes 68. Exchange 70 is the third stage frame of the
    // second block, so one commit got through. 135 = 2 * 68 - 1 is the second block's commit,
    // which commits() still counts because a refused frame is received all the same.
    void firmwareExchangeFailures_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("commits");
        QTest::newRow("a piece of the second block") << 70 << QStringLiteral("0x4a") << 1;
        QTest::newRow("the second commit") << 135 << QStringLiteral("0x4b") << 2;
    }
    void firmwareExchangeFailures()
    {
        QFETCH(int, refused);
        QFETCH(QString, code);
        QFETCH(int, commits);
        UpdateFixture f(true);
        f.recorder.faults.refusedExchanges = { refused };
        QVERIFY(writeFirmware(
            f.link, f.writeFile(QStringLiteral("firmware.bin"), randomBytes(12000, 4)), f.context));
        QCOMPARE(f.commits().size(), commits);
        // The write stops at the refused exchange, so nothing of the 12000-byte file's third block
        // goes out.
        QCOMPARE(f.recorder.exchangeCount(), refused + 1);
        QCOMPARE(f.loggedCodes(), QStringList { code });
        QVERIFY(f.prompter.prompts().isEmpty());
        // Even on failure, the last two view calls reset the progress to 0 and hide it.
        QCOMPARE(f.view.calls().mid(f.view.calls().size() - 2),
            (QStringList { QStringLiteral("setProgress 0"), QStringLiteral("showProgress 0") }));
    }

    // With the recorder out of its bootloader, the image goes out as 256 blocks of 4096, from
    // 0x100000 to 0x1FF000. Before block i, progress is set to i * 100 / 256 rounded down, so
    // block 3 shows 1 and block 255 shows 99. A final 0 makes 257 values.
    void diskImage()
    {
        UpdateFixture f(false);
        const QByteArray file = randomBytes(ImageSize, 5);
        QVERIFY(!writeDiskImage(f.link, f.writeFile(QStringLiteral("app.img"), file), f.context));
        QCOMPARE(f.recorder.image, file);
        const QList<uint32_t> commits = f.commits();
        QCOMPARE(commits.size(), 256);
        QCOMPARE(commits.first(), 0x100000u);
        QCOMPARE(commits.last(), 0x1FF000u);
        const QList<int> progress = progressValues(f.view);
        QCOMPARE(progress.size(), 257);
        QCOMPARE(progress.at(1), 0);
        QCOMPARE(progress.at(3), 1);
        QCOMPARE(progress.at(255), 99);
        QCOMPARE(progress.last(), 0);
        QCOMPARE(f.view.callsStartingWith(QStringLiteral("appendMessage")),
            (QStringList {
                QStringLiteral("appendMessage Uaktualnianie aplikacji, nie odłączaj urządzenia..."),
                QStringLiteral("appendMessage Uaktualniono aplikację.") }));
        QCOMPARE(f.loggedCodes(), QStringList { QStringLiteral("0x65") });
    }

    // One byte either side of ImageSize, 1048576 or 256 blocks of 4096, is refused before any
    // exchange. The refusal brings a prompt and code 0x63 but no view calls.
    void wrongImageSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("1048575") << 1048575;
        QTest::newRow("1048577") << 1048577;
    }
    void wrongImageSize()
    {
        QFETCH(int, size);
        UpdateFixture f(false);
        QVERIFY(
            writeDiskImage(f.link, f.writeFile(QStringLiteral("app.img"), QByteArray(size, 'x')), f.context));
        QCOMPARE(f.recorder.exchangeCount(), 0);
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Błąd w pliku aplikacji") });
        QCOMPARE(f.loggedCodes(), QStringList { QStringLiteral("0x63") });
        QVERIFY(f.view.calls().isEmpty());
    }

    void missingImageFile()
    {
        UpdateFixture f(false);
        QVERIFY(writeDiskImage(f.link, f.dir.filePath(QStringLiteral("app.img")), f.context));
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Błąd w pliku aplikacji") });
        QCOMPARE(f.loggedCodes(), QStringList { QStringLiteral("0x62") });
    }

    // 68 * 3 + 67 = 271 is the last exchange of the fourth block, so 272 exchanges happen and no
    // fifth block is begun. The failure logs 0x64 and brings no prompt.
    void refusedImageBlockStopsTheWrite()
    {
        UpdateFixture f(false);
        f.recorder.faults.refusedExchanges = { 68 * 3 + 67 }; // the fourth commit
        QVERIFY(writeDiskImage(
            f.link, f.writeFile(QStringLiteral("app.img"), randomBytes(ImageSize, 6)), f.context));
        QCOMPARE(f.commits().size(), 4);
        QCOMPARE(f.recorder.exchangeCount(), 68 * 4);
        QCOMPARE(f.loggedCodes(), QStringList { QStringLiteral("0x64") });
        QVERIFY(f.prompter.prompts().isEmpty());
        // No progress bar is left behind.
        QCOMPARE(f.view.calls().mid(f.view.calls().size() - 2),
            (QStringList { QStringLiteral("setProgress 0"), QStringLiteral("showProgress 0") }));
    }

    // Outside the bootloader a firmware write fails and logs 0x4b, the same code as a refused
    // commit.
    void firmwareNeedsTheBootloader()
    {
        UpdateFixture f(false);
        QVERIFY(writeFirmware(
            f.link, f.writeFile(QStringLiteral("firmware.bin"), randomBytes(100, 7)), f.context));
        QCOMPARE(f.loggedCodes(), QStringList { QStringLiteral("0x4b") });
    }
};

ZEGARNIK_TEST(TestRecorderUpdate);
#include "tst_recorder_update.moc"
