/*
 * Unit checks for the event table in Database, where events are addressed by year, month and
 * index. They cover insert, delete, merging raw device records, deleting all events of a card, and
 * finding an event by identity. Years sit in a vector indexed from 2000 that grows on insert, and
 * each year holds months only up to the latest one used. getEvent, deleteEvent and
 * mergeDeviceRecord return false on success and true on failure. The indexed findEvent is compared
 * against findEventLinear.
 */
#include "event_builders.h"
#include "store/cards.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "test_registry.h"

#include <QRandomGenerator>
#include <QTest>

class TestEventTable : public QObject {
    Q_OBJECT
private slots:
    void insertGrowsYearsAndMonths()
    {
        Database db;
        // Inserting into 2026 raises the end to 2027 and creates the years 2000 to 2026, 27
        // entries, with 2026 at index 26.
        QCOMPARE(db.yearEnd(), 2000u);
        insertEvent(db, makeEvent(CardEvent, 2026, 3, 10));
        QCOMPARE(db.yearEnd(), 2027u);
        QCOMPARE(db.years.size(), size_t(27));
        // January to March exist but only March holds the event, and year 2000 has no months.
        QCOMPARE(db.years[26].monthCount(), 3u);
        QCOMPARE(db.years[26].months[0].count(), 0u);
        QCOMPARE(db.years[26].months[1].count(), 0u);
        QCOMPARE(db.years[26].months[2].count(), 1u);
        QCOMPARE(db.years[0].monthCount(), 0u);
    }

    void insertIgnoresImpossibleDates_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("1999") << 1999 << 5;
        QTest::newRow("month 0") << 2024 << 0;
        QTest::newRow("month 13") << 2024 << 13;
    }
    void insertIgnoresImpossibleDates()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        Database db;
        insertEvent(db, makeEvent(CardEvent, year, month, 1));
        QCOMPARE(db.yearEnd(), 2000u);
    }

    void indexesStayWhileTheMonthGrows()
    {
        Database db;
        for (int i = 0; i < 40; ++i)
            insertEvent(db, makeEvent(CardEvent, 2024, 5, 1 + i % 28, i % 24, i));
        for (int i = 0; i < 40; ++i) {
            EventRecord e;
            QVERIFY(!getEvent(db, 2024, 5, i, e));
            QCOMPARE(int(e.minute), i);
        }
        EventRecord e;
        // Index 40 is one past the end, and the other calls use a missing month, a year before
        // 2000, month 0 and a negative index.
        QVERIFY(getEvent(db, 2024, 5, 40, e));
        QVERIFY(getEvent(db, 2024, 6, 0, e));
        QVERIFY(getEvent(db, 1999, 5, 0, e));
        QVERIFY(getEvent(db, 2024, 0, 0, e));
        QVERIFY(getEvent(db, 2024, 5, -1, e));
    }

    void findEventIgnoresTypeAndLastDataBytes()
    {
        Database db;
        EventRecord a = makeEvent(CardEvent, 2024, 3, 12, 8, 30, 5);
        insertEvent(db, a);
        EventRecord b = a;
        b.type = DeletedCardEvent;
        b.data[6] = 0x77; // beyond the identity
        b.data[7] = 0x88;
        // The type and data bytes 6 and 7 do not count toward the match, so b still finds a at 0.
        // A changed byte 5 or second gives -1.
        QCOMPARE(findEvent(db, b), 0);
        b.data[5] = 1;
        QCOMPARE(findEvent(db, b), -1);
        b = a;
        b.second = 6;
        QCOMPARE(findEvent(db, b), -1);
        QCOMPARE(findEvent(db, makeEvent(CardEvent, 2030, 1, 1)), -1);
    }

    // The identity index must answer exactly as the walk from index 0, also
    // with duplicates and events appended after earlier look-ups.
    void findEventMatchesTheLinearWalk()
    {
        Database db;
        QRandomGenerator random(7);
        // The tiny ranges allow only 2*3*2*3*3 = 108 identities, so 500 inserts must repeat some
        // and many probes hit. Seed 7 makes every run identical.
        auto randomEvent = [&] {
            return makeEvent(CardEvent, 2024, 1 + random.bounded(2), 1 + random.bounded(3), random.bounded(2),
                random.bounded(3), 0, { uint8_t(random.bounded(3)), 0, 0, 0, 0 });
        };
        for (int round = 0; round < 500; ++round) {
            insertEvent(db, randomEvent());
            const EventRecord probe = randomEvent();
            QCOMPARE(findEvent(db, probe), findEventLinear(db, probe));
        }
    }

    void mergeChecksOriginAndCounter()
    {
        Database db;
        uint32_t newEvents = 0;
        auto record = makeDeviceRecord(CardEvent, 2024, 3, 12, 8, 30, 5, { 1, 2, 3, 4, 5, 0, 0, 0 });
        QCOMPARE(int(record[15]), 0x09);

        // The first merge stores the event with origin 1 and counts it as new.
        QVERIFY(!mergeDeviceRecord(db, record.data(), newEvents));
        QCOMPARE(newEvents, 1u);
        EventRecord e;
        QVERIFY(!getEvent(db, 2024, 3, 0, e));
        QCOMPARE(int(e.origin), 1);
        QCOMPARE(int(e.type), int(CardEvent));
        QCOMPARE(int(e.hour), 8);
        QCOMPARE(cardToText(e.card()), QStringLiteral("0102030405"));

        // Merging the same record again adds nothing and leaves newEvents at 1, but the stored
        // origin becomes 2.
        QVERIFY(!mergeDeviceRecord(db, record.data(), newEvents));
        QCOMPARE(newEvents, 1u);
        QCOMPARE(db.monthSlot(2024, 3)->count(), 1u);
        QVERIFY(!getEvent(db, 2024, 3, 0, e));
        QCOMPARE(int(e.origin), 2);

        // With the low bit of byte 15 flipped, the record is refused, as is a record of all 0xFF
        // bytes.
        record[15] ^= 1;
        QVERIFY(mergeDeviceRecord(db, record.data(), newEvents));
        std::array<uint8_t, 16> empty;
        empty.fill(0xFF);
        QVERIFY(mergeDeviceRecord(db, empty.data(), newEvents));
        QCOMPARE(db.monthSlot(2024, 3)->count(), 1u);
    }

    void mergeKeepsDeletedEventsDeleted()
    {
        Database db;
        insertEvent(db, makeEvent(DeletedCardEvent, 2024, 3, 12, 8, 30, 5, { 1, 2, 3, 4, 5 }));
        uint32_t newEvents = 0;
        const auto record = makeDeviceRecord(CardEvent, 2024, 3, 12, 8, 30, 5, { 1, 2, 3, 4, 5, 0, 0, 0 });
        // A matching deleted event keeps its deleted type. The merge only sets origin 2, counts
        // nothing new and adds no entry.
        QVERIFY(!mergeDeviceRecord(db, record.data(), newEvents));
        QCOMPARE(newEvents, 0u);
        EventRecord e;
        QVERIFY(!getEvent(db, 2024, 3, 0, e));
        QCOMPARE(int(e.type), int(DeletedCardEvent));
        QCOMPARE(int(e.origin), 2);
        QVERIFY(getEvent(db, 2024, 3, 1, e));
    }

    void mergeCountsEventsItCannotStore()
    {
        Database db;
        uint32_t newEvents = 0;
        // Month 13 cannot be stored, yet the record still counts as new.
        const auto record = makeDeviceRecord(PowerOn, 2024, 13, 1, 0, 0, 0, {});
        QVERIFY(!mergeDeviceRecord(db, record.data(), newEvents));
        QCOMPARE(newEvents, 1u);
        QCOMPARE(db.yearEnd(), 2000u);
    }

    void deleteRules_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("deleted");
        // A card event becomes a deleted card event, and every other type listed becomes a plain
        // deleted event.
        QTest::newRow("card") << int(CardEvent) << int(DeletedCardEvent);
        QTest::newRow("manual") << int(ManualEvent) << int(DeletedEvent);
        QTest::newRow("leave") << int(PlannedLeave) << int(DeletedEvent);
        QTest::newRow("deleted card") << int(DeletedCardEvent) << int(DeletedEvent);
        QTest::newRow("deleted") << int(DeletedEvent) << int(DeletedEvent);
    }
    void deleteRules()
    {
        QFETCH(int, type);
        QFETCH(int, deleted);
        Database db;
        insertEvent(db, makeEvent(uint8_t(type), 2024, 3, 1));
        QVERIFY(!deleteEvent(db, 2024, 3, 0));
        EventRecord e;
        QVERIFY(!getEvent(db, 2024, 3, 0, e));
        QCOMPARE(int(e.type), deleted);
        // Deleting a missing index or month fails.
        QVERIFY(deleteEvent(db, 2024, 3, 1));
        QVERIFY(deleteEvent(db, 2024, 4, 0));
    }

    void deleteEventsOfCardVisitsEveryType()
    {
        Database db;
        const CardBytes mine { 0x00, 0xa1, 0xb2, 0xc3, 0xd4 };
        const CardBytes other { 0x00, 0xa1, 0xb2, 0xc3, 0xd5 };
        insertEvent(db, makeEvent(CardEvent, 2023, 12, 1, 8, 0, 0, mine));
        insertEvent(db, makeEvent(HealthLeave, 2024, 2, 1, 0, 0, 0, mine));
        insertEvent(db, makeEvent(CardEvent, 2024, 2, 1, 9, 0, 0, other));
        insertEvent(db, makeEvent(PowerOn, 2024, 2, 1, 9, 0, 0, mine)); // data spells the card too
        // The walk crosses from December 2023 into 2024. Each event whose data holds this card is
        // deleted by its own type rule, and the other card's event is left alone.
        deleteEventsOfCard(db, QStringLiteral("00a1b2c3d4"));
        EventRecord e;
        QVERIFY(!getEvent(db, 2023, 12, 0, e));
        QCOMPARE(int(e.type), int(DeletedCardEvent));
        QVERIFY(!getEvent(db, 2024, 2, 0, e));
        QCOMPARE(int(e.type), int(DeletedEvent));
        QVERIFY(!getEvent(db, 2024, 2, 1, e));
        QCOMPARE(int(e.type), int(CardEvent));
        QVERIFY(!getEvent(db, 2024, 2, 2, e));
        QCOMPARE(int(e.type), int(DeletedEvent));
    }
};

ZEGARNIK_TEST(TestEventTable);
#include "tst_event_table.moc"
