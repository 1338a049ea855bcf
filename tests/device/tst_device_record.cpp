/*
 * Tests decodeDeviceRecord. It takes one 16-byte record at an offset inside a chunk read from the
 * recorder and lists it as a row on the main view. When byte 15 matches deviceRecordChecksum, it
 * also merges the record into the Database and counts it in newEvents. As these tests build them,
 * byte 0 is the type and bytes 1 to 5 are the second, minute, hour, day and month. Byte 6 is the
 * year minus 2000, the type's data follows from byte 7, and a slot of sixteen 0xFF bytes is empty.
 */
#include "device/device_record.h"
#include "device_test_helpers.h"
#include "recording_main_view.h"
#include "store/event_table.h"
#include "test_registry.h"

#include <QTest>

namespace {

QByteArray exampleRecord()
{
    // Traced against the assertions below: type 0xFE (254) is an RFID card, 0x05 is the second,
    // 0x1E = 30 the minute, 0x08 the hour, 0x0C = 12 the day, 0x03 the month, 0x18 = 24 gives
    // 2024, bytes 1 to 5 are the card, and 0x09 is the checksum.
    return bytesOf({ 0xFE, 0x05, 0x1E, 0x08, 0x0C, 0x03, 0x18, 0x01, 0x02, 0x03, 0x04, 0x05, 0, 0, 0, 0x09 });
}

QByteArray withChecksum(QByteArray record)
{
    // Rewrites byte 15 so that records built by rowTexts_data pass the checksum and reach the
    // merge.
    record[15] = char(deviceRecordChecksum(reinterpret_cast<const uint8_t *>(record.constData())));
    return record;
}

int tableSize(const Database &db)
{
    int n = 0;
    // Counts every event in the table across all years and months.
    forEachEvent(db, [&](const EventRecord &) { ++n; });
    return n;
}

} // namespace

class TestDeviceRecord : public QObject {
    Q_OBJECT
private slots:
    void exampleRecordIsMergedAndListed()
    {
        const QByteArray record = exampleRecord();
        const auto *bytes = reinterpret_cast<const uint8_t *>(record.constData());
        QCOMPARE(deviceRecordChecksum(bytes), bytes[15]);
        Database db;
        uint32_t newEvents = 0;
        RecordingMainView view;
        decodeDeviceRecord(db, newEvents, view, bytes, 0);
        QCOMPARE(view.rows(),
            (QList<QStringList> { { QStringLiteral("RFID card"), QStringLiteral("08:30:05 12-03-2024"),
                QStringLiteral("0102030405") } }));
        QCOMPARE(newEvents, 1u);
        const MonthSlot *march = db.monthSlot(2024, 3);
        QVERIFY(march);
        QCOMPARE(march->count(), 1u);
        const EventRecord &event = march->events[0];
        QCOMPARE(event.type, uint8_t(254));
        QCOMPARE(event.day, uint8_t(12));
        QCOMPARE(event.hour, uint8_t(8));
        QCOMPARE(event.minute, uint8_t(30));
        QCOMPARE(event.second, uint8_t(5));
        // Events merged from the recorder carry origin 1.
        QCOMPARE(event.origin, uint8_t(1));
        QCOMPARE(event.card(), (CardBytes { 1, 2, 3, 4, 5 }));
    }

    void recordAtEveryOffsetOfAChunk()
    {
        QByteArray chunk(48, char(0xFF));
        // Only the third 16-byte slot holds a record; the first two stay all 0xFF.
        chunk.replace(32, 16, exampleRecord());
        Database db;
        uint32_t newEvents = 0;
        RecordingMainView view;
        for (int offset : { 0, 16, 32 })
            decodeDeviceRecord(
                db, newEvents, view, reinterpret_cast<const uint8_t *>(chunk.constData()), offset);
        // Decoding at offsets 0, 16 and 32 gives one row, because the two empty slots add nothing.
        QCOMPARE(view.rows().size(), 1);
        QCOMPARE(newEvents, 1u);
    }

    void badChecksumShowsTheRowButAddsNothing()
    {
        QByteArray record = exampleRecord();
        // 0x0A instead of the correct 0x09.
        record[15] = char(0x0A);
        Database db;
        uint32_t newEvents = 0;
        RecordingMainView view;
        decodeDeviceRecord(db, newEvents, view, reinterpret_cast<const uint8_t *>(record.constData()), 0);
        // A record with a bad checksum is still shown to the user but never reaches the table.
        QCOMPARE(view.rows().size(), 1);
        QCOMPARE(newEvents, 0u);
        QCOMPARE(tableSize(db), 0);
    }

    void emptySlotAddsNeitherRowNorEvent()
    {
        const QByteArray empty(16, char(0xFF));
        Database db;
        uint32_t newEvents = 0;
        RecordingMainView view;
        decodeDeviceRecord(db, newEvents, view, reinterpret_cast<const uint8_t *>(empty.constData()), 0);
        QVERIFY(view.rows().isEmpty());
        QCOMPARE(tableSize(db), 0);
    }

    void rowTexts_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("row"); // empty: no row
        // Bytes 1 to 5 are 7, 6, 5, 4, 3, which reads as 05:06:07 on 04-03. The year byte defaults
        // to 0x18, which gives 2024. The type's data starts at byte 7, zeros pad to 16 bytes, and
        // then the checksum is set.
        const auto rec = [](int type, std::initializer_list<int> data, int year = 0x18) {
            QByteArray r = bytesOf({ type, 7, 6, 5, 4, 3, year });
            for (int d : data)
                r.append(char(d));
            r.append(QByteArray(16 - r.size(), '\0'));
            return withChecksum(r);
        };
        const QString at = QStringLiteral("05:06:07 04-03-2024");
        // The data bytes follow the header's order, second to year: 9, 8, 7, 31, 12, 23 reads as
        // 07:08:09 31-12-2023.
        QTest::newRow("date change") << rec(0xFD, { 9, 8, 7, 31, 12, 23 })
                                     << QStringList { QStringLiteral("Zmiana daty"), at,
                                            QStringLiteral("07:08:09 31-12-2023") };
        QTest::newRow("power on") << rec(0xFC, { 1, 2, 3 })
                                  << QStringList { QStringLiteral("Włączenie zasilania"), at, QString() };
        // The two data bytes are the version before and after: 4 and 12.
        QTest::newRow("firmware") << rec(0xD0, { 4, 12 })
                                  << QStringList { QStringLiteral("Akt. firmware"), at,
                                         QStringLiteral("Z wer. 4 do 12") };
        QTest::newRow("summer time") << rec(0xC0, { 0, 0, 3, 31, 3, 24 })
                                     << QStringList { QStringLiteral("Czas letni"), at,
                                            QStringLiteral("03:00:00 31-03-2024") };
        QTest::newRow("winter time") << rec(0xC1, { 0, 0, 2, 27, 10, 24 })
                                     << QStringList { QStringLiteral("Czas zimowy"), at,
                                            QStringLiteral("02:00:00 27-10-2024") };
        // The year is 2000 plus the byte, with no range check: 0 gives 2000 and 255 gives 2255.
        QTest::newRow("year byte 0") << rec(0xFC, {}, 0)
                                     << QStringList { QStringLiteral("Włączenie zasilania"),
                                            QStringLiteral("05:06:07 04-03-2000"), QString() };
        QTest::newRow("year byte 255") << rec(0xFC, {}, 255)
                                       << QStringList { QStringLiteral("Włączenie zasilania"),
                                              QStringLiteral("05:06:07 04-03-2255"), QString() };
        // The 0xFB code and a code the decoder does not know give no row, yet they are still
        // merged and counted.
        QTest::newRow("manual event code") << rec(0xFB, { 1, 2, 3, 4, 5 }) << QStringList();
        QTest::newRow("unknown code") << rec(0x42, { 1 }) << QStringList();
    }
    void rowTexts()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, row);
        Database db;
        uint32_t newEvents = 0;
        RecordingMainView view;
        decodeDeviceRecord(db, newEvents, view, reinterpret_cast<const uint8_t *>(record.constData()), 0);
        QCOMPARE(view.rows(), row.isEmpty() ? QList<QStringList>() : QList<QStringList> { row });
        // Every record with a good checksum goes to the merge, listed or not.
        QCOMPARE(newEvents, 1u);
    }
};

ZEGARNIK_TEST(TestDeviceRecord);
#include "tst_device_record.moc"
