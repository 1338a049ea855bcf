// Finding the recorder's drive and asking it for HID mode.

#include "device/drive_finder.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Tests requestHidMode on a temporary folder standing in for the drive, and the simulator path of
// createDriveFinder.
class TestDriveFinder : public QObject {
    Q_OBJECT
private slots:
    void switchWritesTheCommandOverTheStartOfReadme_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The eight-byte command replaces the first eight bytes of the file; the bytes after them
        // stay, so the file keeps its length.
        QTest::newRow("longer file keeps its tail")
            << QByteArray("Rejestrator czasu pracy\r\n") << QByteArray("sdlncrlttor czasu pracy\r\n");
        // A file shorter than the command, whether empty or not, ends up holding exactly the
        // command.
        QTest::newRow("empty file") << QByteArray() << QByteArray("sdlncrlt");
        QTest::newRow("shorter file") << QByteArray("abc") << QByteArray("sdlncrlt");
    }
    void switchWritesTheCommandOverTheStartOfReadme()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir drive;
        writeTestFile(drive.filePath(QStringLiteral("readme")), before);
        QVERIFY(requestHidMode(drive.path()));
        QCOMPARE(readTestFile(drive.filePath(QStringLiteral("readme"))), after);
    }

    void switchNeverCreatesReadme()
    {
        QTemporaryDir drive;
        // Without a readme the request fails and no file is created.
        QVERIFY(!requestHidMode(drive.path()));
        QVERIFY(!QFile::exists(drive.filePath(QStringLiteral("readme"))));
    }

    void simulatorDriveIsItsFolderWhileItExists()
    {
        QTemporaryDir simulator;
        // With ZEGARNIK_SIMULATOR set, the drive is the folder's drive subfolder, and it is found
        // only once that subfolder exists; the variable is cleared at the end so later tests do
        // not see it.
        qputenv("ZEGARNIK_SIMULATOR", simulator.path().toLocal8Bit());
        const auto finder = createDriveFinder();
        QCOMPARE(finder->findRecorderDrive(), std::nullopt);
        QVERIFY(QDir(simulator.path()).mkdir(QStringLiteral("drive")));
        QCOMPARE(
            finder->findRecorderDrive(), std::optional<QString>(simulator.filePath(QStringLiteral("drive"))));
        qunsetenv("ZEGARNIK_SIMULATOR");
    }
};

ZEGARNIK_TEST(TestDriveFinder);
#include "tst_drive_finder.moc"
