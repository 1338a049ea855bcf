// The day list's rows: entries and exits paired per day by their order.

#include "store/event_table.h"
#include "store/event_types.h"
#include "test_registry.h"
#include "ui/day_rows.h"
#include "ui_fixture.h"

#include <QTest>

namespace {
// Ten-character card texts; only Card's events are expected in the rows.
const QString Card = QStringLiteral("0102030405");
const QString OtherCard = QStringLiteral("0a0b0c0d0e");

// Builds QStrings from UTF-8 literals, since weekday names such as "Śr" are not ASCII.
QStringList texts(std::initializer_list<const char *> utf8)
{
    QStringList list;
    for (const char *text : utf8)
        list.append(QString::fromUtf8(text));
    return list;
}

QStringList rowTexts(const DayRow &row)
{
    // Flattens a row in display order: day, entry, exit, entry index and exit index.
    return { row.day, row.entry, row.exit, row.entryId, row.exitId };
}
} // namespace

class TestDayRows : public QObject {
    Q_OBJECT
private slots:
    void threeCardEventsGiveAPairAndAnOpenEntry()
    {
        Database db;
        // Insertion order gives the three events indexes 0, 1 and 2. Sorted by time, 07:58 (1)
        // pairs with 16:02 (0), and 18:00 (2) is left open with "xx:xx" and "---".
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 1, 16, 2, 0, Card));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 1, 7, 58, 30, Card));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 1, 18, 0, 0, Card));
        const QList<DayRow> rows = buildDayRows(db, Card, 2024, 3);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rowTexts(rows[0]), texts({ "01.03.2024 Pt", "07:58", "16:02", "1", "0" }));
        QCOMPARE(rowTexts(rows[1]), texts({ "01.03.2024 Pt", "18:00", "xx:xx", "2", "---" }));
        QCOMPARE(rows[0].itemParameter, 1);
    }

    void leaveComesFirstInItsDay()
    {
        Database db;
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 4, 8, 0, 0, Card));
        insertEvent(db, cardEvent(ManualEvent, 2024, 3, 4, 12, 0, 0, Card));
        // The leave, index 2 at midnight, gets a row of its own with no exit and comes first. The
        // manual 12:00 event (1) closes the card entry at 08:00 (0).
        insertEvent(db, cardEvent(PlannedLeave, 2024, 3, 4, 0, 0, 0, Card));
        const QList<DayRow> rows = buildDayRows(db, Card, 2024, 3);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rowTexts(rows[0]), texts({ "04.03.2024 Pon", "Ur. planowy", "---", "2", "---" }));
        QCOMPARE(rowTexts(rows[1]), texts({ "04.03.2024 Pon", "08:00", "12:00", "0", "1" }));
    }

    void leaveShortNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // Rows are named by the type values; each leave type alone in a day must show its short
        // name in the entry column.
        QTest::newRow("176") << int(HealthLeave) << QStringLiteral("Ur. zdrowotny");
        QTest::newRow("177") << int(LeaveOnDemand) << QStringLiteral("Wol. na żąd.");
        QTest::newRow("178") << int(PlannedLeave) << QStringLiteral("Ur. planowy");
        QTest::newRow("179") << int(UnexcusedAbsence) << QStringLiteral("Nieobecność");
    }
    void leaveShortNames()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        Database db;
        insertEvent(db, cardEvent(uint8_t(type), 2024, 3, 5, 0, 0, 0, Card));
        const QList<DayRow> rows = buildDayRows(db, Card, 2024, 3);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].entry, text);
    }

    void onlyTheCardsLiveEmployeeEventsCount()
    {
        Database db;
        // The other card, both deleted types and the April event are ignored. The one row shows
        // index 3, so indexes count every event in the month, ignored ones included.
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 6, 8, 0, 0, OtherCard));
        insertEvent(db, cardEvent(DeletedCardEvent, 2024, 3, 6, 9, 0, 0, Card));
        insertEvent(db, cardEvent(DeletedEvent, 2024, 3, 6, 10, 0, 0, Card));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 6, 11, 0, 0, Card));
        insertEvent(db, cardEvent(CardEvent, 2024, 4, 6, 12, 0, 0, Card));
        const QList<DayRow> rows = buildDayRows(db, Card, 2024, 3);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rowTexts(rows[0]), texts({ "06.03.2024 Śr", "11:00", "xx:xx", "3", "---" }));
        // An empty card text matches no events.
        QVERIFY(buildDayRows(db, QString(), 2024, 3).isEmpty());
    }

    void daysInOrderWithTheirWeekdays()
    {
        Database db;
        // Inserted out of order; the rows come out by day with their weekday names, 2 and 3 March
        // before 31 March.
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 31, 8, 0, 0, Card));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 2, 8, 0, 0, Card));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 3, 8, 0, 0, Card));
        const QList<DayRow> rows = buildDayRows(db, Card, 2024, 3);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].day, QStringLiteral("02.03.2024 Sob"));
        QCOMPARE(rows[1].day, QStringLiteral("03.03.2024 Nd"));
        QCOMPARE(rows[2].day, QStringLiteral("31.03.2024 Nd"));
    }

    // Each position takes the first of the smallest later keys strictly
    // below its own, so equal keys may change places.
    void selectionSortKeepsItsOwnOrderOfEqualTimes()
    {
        // Keys 9, 8, 9, 7 with indexes 0 to 3. Position 0 swaps with the 7, giving 7/3, 8/1, 9/2,
        // 9/0. No later key is strictly below 8, nor below the 9 at position 2, so the two 9s end
        // up swapped: 3, 1, 2, 0.
        QList<DayEntry> entries;
        for (const auto &[key, index] : { std::pair { 9u, 0u }, { 8u, 1u }, { 9u, 2u }, { 7u, 3u } }) {
            DayEntry entry;
            entry.timeKey = key;
            entry.eventIndex = index;
            entries.append(entry);
        }
        sortDayEntries(entries);
        QList<uint32_t> order;
        for (const DayEntry &entry : entries)
            order.append(entry.eventIndex);
        QCOMPARE(order, (QList<uint32_t> { 3, 1, 2, 0 }));
    }

    void sameSecondEventsPairInSortOrder()
    {
        Database db;
        // Same pattern as the sort test: indexes 0 to 3 sort to 3, 1, 2, 0, so 07:00 pairs with
        // 08:00 and the manual 09:00 (2) with the card 09:00 (0).
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 7, 9, 0, 0, Card));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 7, 8, 0, 0, Card));
        insertEvent(db, cardEvent(ManualEvent, 2024, 3, 7, 9, 0, 0, Card));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 7, 7, 0, 0, Card));
        const QList<DayRow> rows = buildDayRows(db, Card, 2024, 3);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rowTexts(rows[0]), texts({ "07.03.2024 Czw", "07:00", "08:00", "3", "1" }));
        QCOMPARE(rowTexts(rows[1]), texts({ "07.03.2024 Czw", "09:00", "09:00", "2", "0" }));
    }

    void manyEventsInOneDayAreAllShown()
    {
        Database db;
        // Three hundred events at distinct minutes from 0:00 to 4:59 make 150 pairs, with no cap
        // on rows per day.
        for (int i = 0; i < 300; ++i)
            insertEvent(db, cardEvent(CardEvent, 2024, 3, 8, i / 60 % 24, i % 60, 0, Card));
        QCOMPARE(buildDayRows(db, Card, 2024, 3).size(), 150);
    }
};

ZEGARNIK_TEST(TestDayRows);
#include "tst_day_rows.moc"
