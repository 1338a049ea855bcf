/*
 * Checks, table by table, how parseVersionFile reads the two numbered lines of a version file, and
 * how offeredUpdates combines the server's firmware and image numbers with the recorder's major
 * and minor bytes into an update choice. Each *_data slot declares columns and rows. Qt Test then
 * runs the matching slot once per row, and that slot's QFETCH names and types must match the
 * declared columns. A separate slot pins down versionLineNumber's arithmetic on bytes that are not
 * digits.
 */
#include "test_registry.h"
#include "update/update_decisions.h"
#include "update/version_file.h"

#include <QTest>

class TestVersionFile : public QObject {
    Q_OBJECT
private slots:
    void reading_data()
    {
        // Expected firmware and image stay 0 for a line that was not read. linesRead counts the
        // lines taken as versions, and in these rows accepted() is true only when two or more
        // lines were read.
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("firmware");
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("linesRead");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("two lines") << QByteArray("005$\n003$\n") << 5 << 3 << 2 << true;
        QTest::newRow("CR LF, text after the dollar")
            << QByteArray("012$ firmware\r\n004$ obraz\r\n") << 12 << 4 << 2 << true;
        QTest::newRow("text between digits and dollar") << QByteArray("006 x$\n004abc$\n") << 6 << 4 << 2 << true;
        QTest::newRow("no line end at the end") << QByteArray("005$\n003$") << 5 << 3 << 2 << true;
        // A third well-formed line still counts in linesRead, giving 3, but both versions stay as
        // read from the first two lines.
        QTest::newRow("third line ignored") << QByteArray("005$\n003$\n999$\n") << 5 << 3 << 3 << true;
        QTest::newRow("third line not a version") << QByteArray("005$\n003$\n<html>\n") << 5 << 3 << 2 << true;
        // Reading stops at the first line that fails, so a later good line adds nothing.
        QTest::newRow("dollar first ends the reading") << QByteArray("$005\n003$\n") << 0 << 0 << 0 << false;
        QTest::newRow("line 2 starting with the dollar") << QByteArray("005$\n$003\n") << 5 << 0 << 1 << false;
        QTest::newRow("no dollar ends the reading") << QByteArray("005\n003$\n") << 0 << 0 << 0 << false;
        QTest::newRow("short file") << QByteArray("007$") << 7 << 0 << 1 << false;
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << 0 << false;
        // A page answered with success for every path: "<ht" is no number.
        QTest::newRow("HTML page") << QByteArray("<html><head><title>Portal</title></head>$\n<body>$</body>\n")
                                   << 0 << 0 << 0 << false;
        QTest::newRow("letter among the digits") << QByteArray("0a5$\n003$\n") << 0 << 0 << 0 << false;
        QTest::newRow("two digits") << QByteArray("05$\n003$\n") << 0 << 0 << 0 << false;
        QTest::newRow("dollar among the digits") << QByteArray("00$5\n003$\n") << 0 << 0 << 0 << false;
        QTest::newRow("leading space") << QByteArray(" 005$\n003$\n") << 0 << 0 << 0 << false;
        QTest::newRow("dotted version") << QByteArray("1.6$\n1.4$\n") << 0 << 0 << 0 << false;
        QTest::newRow("line 2 not a version") << QByteArray("006$\n<p>$\n") << 6 << 0 << 1 << false;
        QTest::newRow("empty line 2") << QByteArray("006$\n\n004$\n") << 6 << 0 << 1 << false;
        QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF" "006$\n004$\n") << 0 << 0 << 0 << false;
        // A line is read 127 bytes at a time: a dollar beyond them is not in the first piece.
        QTest::newRow("dollar past 127 bytes")
            << (QByteArray("006") + QByteArray(130, 'x') + "$\n") << 0 << 0 << 0 << false;
        // Worked numbers: three digits plus 120 'x' put the dollar at byte index 123, inside the
        // first 127 bytes. With 130 'x' it sits at index 133 and the line fails.
        QTest::newRow("dollar within 127 bytes")
            << (QByteArray("006") + QByteArray(120, 'x') + "$\n") << 6 << 0 << 1 << false;
    }
    void reading()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, firmware);
        QFETCH(int, image);
        QFETCH(int, linesRead);
        QFETCH(bool, accepted);
        const VersionFileReading reading = parseVersionFile(contents);
        QCOMPARE(reading.versions.firmware, firmware);
        QCOMPARE(reading.versions.image, image);
        QCOMPARE(reading.linesRead, linesRead);
        QCOMPARE(reading.accepted(), accepted);
    }

    // Each of the three bytes counts its distance from '0', whatever it is.
    void lineNumberOfOtherBytes()
    {
        // 'a' - '0' is 49 and '$' - '0' is -12, so "1a$" gives 100 + 490 - 12 = 578.
        QCOMPARE(versionLineNumber("1a$"), 100 + ('a' - '0') * 10 + ('$' - '0'));
        // With only two characters, the third byte read is the terminating zero, so the result is
        // 900 - 120 - 48 = 732.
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
        // major and minor are the recorder's version bytes. Against 1.4, server firmware 5 is
        // offered but 4 is not, and server image 4 is offered but 3 is not.
        QTest::newRow("005 003 against 1.4: firmware only") << 5 << 3 << 1 << 4 << false << true;
        QTest::newRow("005 004 against 1.4: both") << 5 << 4 << 1 << 4 << true << true;
        QTest::newRow("same versions: nothing") << 4 << 3 << 1 << 4 << false << false;
        QTest::newRow("older server: nothing") << 3 << 2 << 1 << 4 << false << false;
        QTest::newRow("firmware 1 against 1.7") << 1 << 0 << 1 << 7 << false << true;
        QTest::newRow("image 1 against the program's 3") << 0 << 1 << 1 << 7 << true << false;
        // In these rows major 0xF1 marks the bootloader. Firmware is offered even when the
        // server's firmware is 0, and the image is never offered.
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
        // The int columns are narrowed to uint8_t, and 0xF1 (241) still fits.
        const UpdateChoice offer = offeredUpdates({ serverFirmware, serverImage }, uint8_t(major), uint8_t(minor));
        QCOMPARE(offer.image, image);
        QCOMPARE(offer.firmware, firmware);
    }
};

ZEGARNIK_TEST(TestVersionFile);
#include "tst_version_file.moc"
