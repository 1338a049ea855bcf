#include "test_registry.h"
#include "update/update_decisions.h"
#include "update/version_file.h"

#include <QTest>

class TestVersionFile : public QObject {
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("firmware");
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("linesRead");
        QTest::newRow("two lines") << QByteArray("005$\n003$\n") << 5 << 3 << 2;
        QTest::newRow("CR LF, text after the dollar") << QByteArray("012$ firmware\r\n004$ obraz\r\n") << 12 << 4 << 2;
        QTest::newRow("third line ignored") << QByteArray("005$\n003$\n999$\n") << 5 << 3 << 3;
        QTest::newRow("dollar first ends the reading") << QByteArray("$005\n003$\n") << 0 << 0 << 0;
        QTest::newRow("line 2 starting with the dollar") << QByteArray("005$\n$003\n") << 5 << 0 << 1;
        QTest::newRow("no dollar ends the reading") << QByteArray("005\n003$\n") << 0 << 0 << 0;
        QTest::newRow("short file") << QByteArray("007$") << 7 << 0 << 1;
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << 0;
        // A line is read 127 bytes at a time: a dollar beyond them is not in the first piece.
        QTest::newRow("dollar past 127 bytes") << (QByteArray("006") + QByteArray(130, 'x') + "$\n") << 0 << 0 << 0;
        QTest::newRow("dollar within 127 bytes") << (QByteArray("006") + QByteArray(120, 'x') + "$\n") << 6 << 0 << 1;
    }
    void reading()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, firmware);
        QFETCH(int, image);
        QFETCH(int, linesRead);
        const VersionFileReading reading = parseVersionFile(contents);
        QCOMPARE(reading.versions.firmware, firmware);
        QCOMPARE(reading.versions.image, image);
        QCOMPARE(reading.linesRead, linesRead);
    }

    // Each of the three bytes counts its distance from '0', whatever it is.
    void lineNumberOfOtherBytes()
    {
        QCOMPARE(versionLineNumber("1a$"), 100 + ('a' - '0') * 10 + ('$' - '0'));
        QCOMPARE(versionLineNumber("9$"), 900 + ('$' - '0') * 10 - '0');
    }

    void offers_data()
    {
        QTest::addColumn<int>("serverFirmware");
        QTest::addColumn<int>("serverImage");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("firmware");
        QTest::newRow("005 003 against 1.4: firmware only") << 5 << 3 << 1 << 4 << false << true;
        QTest::newRow("005 004 against 1.4: both") << 5 << 4 << 1 << 4 << true << true;
        QTest::newRow("same versions: nothing") << 4 << 3 << 1 << 4 << false << false;
        QTest::newRow("older server: nothing") << 3 << 2 << 1 << 4 << false << false;
        QTest::newRow("firmware 1 against 1.7") << 1 << 0 << 1 << 7 << false << true;
        QTest::newRow("image 1 against the program's 3") << 0 << 1 << 1 << 7 << true << false;
        QTest::newRow("bootloader: firmware whatever line 1 says") << 0 << 9 << 0xF1 << 0 << false << true;
        QTest::newRow("bootloader never takes the image") << 1 << 1 << 0xF1 << 0 << false << true;
    }
    void offers()
    {
        QFETCH(int, serverFirmware);
        QFETCH(int, serverImage);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, image);
        QFETCH(bool, firmware);
        const UpdateChoice offer = offeredUpdates({ serverFirmware, serverImage }, uint8_t(major), uint8_t(minor));
        QCOMPARE(offer.image, image);
        QCOMPARE(offer.firmware, firmware);
    }
};

ZEGARNIK_TEST(TestVersionFile);
#include "tst_version_file.moc"
