/*
 * Tests how a month of clock events is gathered per employee and turned into daily work pairs,
 * leave days and monthly totals. Each test builds a small in-memory database for one card with
 * `dayOf`, or by direct `addUser`/`addEvent` calls. It then compares the several collection paths:
 * single employee, all employees hashed and linear, and each employee with event flags. Days are
 * checked through `describe`, which renders a `DayResult` as comparable text. The monthly report
 * checks read the total line that `monthlyBodyText` leaves in `builder.reportText`.
 * `weekdayOfDate` is checked on its own, including dates past the end of a month.
 */
#include "report_test_data.h"
#include "reports/monthly_report.h"
#include "reports/work_time.h"
#include "store/cards.h"
#include "test_registry.h"

#include <QRandomGenerator>
#include <QTest>

using namespace report_test;

namespace {

// The one employee's card text. `addUser` and every `addEvent` in `dayOf` use it, so all events
// belong to that user.
const QString Card = QStringLiteral("00a1b2c3d4");

// Splits on single spaces and drops empty pieces, so "C8:00 L178" gives two items and a doubled
// space adds none.
QStringList ev(const char *items)
{
    return QString::fromLatin1(items).split(u' ', Qt::SkipEmptyParts);
}

// Minutes since midnight as h:mm, with the hour unpadded and the minutes padded to two digits: 482
// gives "8:02".
QString clock(uint32_t minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// "L178" for a leave, else the pairs as "7:58-12:00=4:02 16:02-?".
QString describe(const DayResult &result)
{
    // A non-zero leave is printed alone, so a leave day's expected text never shows its clock
    // pairs.
    if (result.leave)
        return QStringLiteral("L%1").arg(result.leave);
    QStringList parts;
    for (const WorkPair &pair : result.pairs) {
        // A pair without an exit is open. Its duration is read only when the exit exists.
        if (pair.exit)
            parts << clock(pair.entry) + u'-' + clock(*pair.exit) + u'=' + clock(*pair.duration);
        else
            parts << clock(pair.entry) + QStringLiteral("-?");
    }
    return parts.join(u' ');
}

// Compares only `times` and `leave` of every slot up to `MonthDaySlots`. Other `DaySlot` fields
// are not part of the check.
bool sameDays(const MonthDays &a, const MonthDays &b)
{
    for (uint32_t d = 0; d < MonthDaySlots; ++d) {
        if (a[d].times != b[d].times || a[d].leave != b[d].leave)
            return false;
    }
    return true;
}

// Events of one employee on 1 March from a compact list: "C8:05:30" a card
// event, "M12:00" a manual one, "L178" a leave, "T0" any other type.
Database dayOf(const QStringList &events)
{
    Database db;
    // The database holds exactly this one user, so the events below are matched to it.
    addUser(db, Card, QStringLiteral("Kowalski Jan"), QStringLiteral("K-17"));
    for (const QString &item : events) {
        const QChar kind = item.front();
        const QStringList time = item.mid(1).split(u':');
        // "L" and "T" both store the number after the letter as the event type at 0:00 on day 1.
        // "L178" is stored as type 178.
        if (kind == u'L' || kind == u'T') {
            addEvent(db, uint8_t(item.mid(1).toUInt()), Card, 1, 0, 0);
        } else {
            // Missing parts of the time read as 0 through `QStringList::value`, so "C8:00" is
            // stored as 8:00:00.
            addEvent(db, kind == u'C' ? CardEvent : ManualEvent, Card, 1, uint8_t(time.value(0).toUInt()),
                uint8_t(time.value(1).toUInt()), uint8_t(time.value(2).toUInt()));
        }
    }
    return db;
}

} // namespace

class TestWorkTime : public QObject {
    Q_OBJECT
private slots:
    // Events are given in arbitrary order. An empty expected string means the day has neither
    // pairs nor a leave.
    void collectAndEvaluateDay_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("expected");
        // The times are sorted before pairing: 7:58 pairs with 12:00, and 16:02 is left open.
        QTest::newRow("three times, odd one open")
            << ev("C16:02 C7:58 M12:00") << QStringLiteral("7:58-12:00=4:02 16:02-?");
        // Both events fall in minute 485, so the pair lasts 0 minutes.
        QTest::newRow("same minute") << ev("C8:05:00 C8:05:30") << QStringLiteral("8:05-8:05=0:00");
        // 8:00:59 counts as minute 480 and 16:30 as 990, giving 510 minutes, shown as 8:30.
        QTest::newRow("seconds dropped") << ev("C8:00:59 C16:30:00") << QStringLiteral("8:00-16:30=8:30");
        QTest::newRow("manual and card alike") << ev("M16:00 C8:00") << QStringLiteral("8:00-16:00=8:00");
        QTest::newRow("single open entry") << ev("C22:00") << QStringLiteral("22:00-?");
        QTest::newRow("four times two pairs")
            << ev("C13:00 C8:00 C17:00 C12:00") << QStringLiteral("8:00-12:00=4:00 13:00-17:00=4:00");
        // Wherever the leave stands among the clock times, it replaces them.
        QTest::newRow("leave first") << ev("L178 C8:00 C16:00") << QStringLiteral("L178");
        QTest::newRow("leave between") << ev("C8:00 L178 C16:00") << QStringLiteral("L178");
        QTest::newRow("leave last") << ev("C8:00 C16:00 L178") << QStringLiteral("L178");
        // With several leaves, the one stored later wins whatever its number: 176 then 179 gives
        // 179, and 179 then 176 gives 176.
        QTest::newRow("later leave replaces earlier") << ev("L176 C9:00 L179") << QStringLiteral("L179");
        QTest::newRow("later leave replaces, other order") << ev("L179 L176") << QStringLiteral("L176");
        // Types 0 and 1 produce neither a pair nor a leave.
        QTest::newRow("deleted card and deleted leave") << ev("T0 T1") << QString();
        QTest::newRow("recorder events") << ev("T252 T253 T208 T192 T193") << QString();
        QTest::newRow("deleted among clock times")
            << ev("C8:00 T0 C16:00") << QStringLiteral("8:00-16:00=8:00");
    }
    // All events are on day 1, which is slot 0. Every other slot must stay empty.
    void collectAndEvaluateDay()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, expected);
        const Database db = dayOf(events);
        // `request()` is the shared test request for the test year and month.
        const MonthDays single = collectEmployeeMonth(db, request());
        QCOMPARE(describe(evaluateDay(single[0])), expected);
        // The all-employees collection must agree with the single one.
        const std::vector<MonthDays> all = collectAllEmployees(db, request());
        QCOMPARE(describe(evaluateDay(all[0][0])), expected);
        for (uint32_t d = 1; d < MonthDaySlots; ++d)
            QVERIFY(evaluateDay(single[d]).isEmpty());
    }

    // Day 1 has 8 hours of clock time plus a leave. Day 2 has 8:00 to 9:30. The total of 1:30
    // shows that only day 2 counts.
    void leaveDayAddsNothingToTheTotal()
    {
        Database db = dayOf(ev("C8:00 C16:00 L178"));
        addEvent(db, CardEvent, Card, 2, 8, 0);
        addEvent(db, CardEvent, Card, 2, 9, 30);
        ReportBuilder builder { db, request(), {} };
        // The returned count is 2 here: one for the leave day and one for day 2's single pair.
        QCOMPARE(monthlyBodyText(builder), 2u);
        QVERIFY2(
            builder.reportText.endsWith(QStringLiteral(" SUMA:\t\t1:30")), qPrintable(builder.reportText));
    }

    // A leave alone counts as an event of the month. Deleted types, the recorder type and an index
    // past the single user do not.
    void employeeHasMonthEvents_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<uint>("employeeIndex");
        QTest::addColumn<bool>("expected");
        QTest::newRow("card event") << ev("C8:00") << 0u << true;
        QTest::newRow("leave only") << ev("L177") << 0u << true;
        QTest::newRow("only deleted") << ev("T0 T1") << 0u << false;
        QTest::newRow("recorder event with the card bytes") << ev("T253") << 0u << false;
        QTest::newRow("index out of range") << ev("C8:00") << 1u << false;
    }
    void employeeHasMonthEvents()
    {
        QFETCH(QStringList, events);
        QFETCH(uint, employeeIndex);
        QFETCH(bool, expected);
        const Database db = dayOf(events);
        // The stand-alone check and the per-employee flag from `collectEachEmployeeMonth` must
        // give the same answer.
        QCOMPARE(::employeeHasMonthEvents(db, request(employeeIndex)), expected);
        const EmployeeMonths each = collectEachEmployeeMonth(db, request());
        // The index is checked against `hasEvents.size()` first, so the out-of-range row yields
        // false instead of reading past the vector.
        QCOMPARE(employeeIndex < each.hasEvents.size() && each.hasEvents[employeeIndex], expected);
    }

    // The same card has events on 1 of the next month and 31 of the previous one. Neither may be
    // seen, and a request for 1999 finds nothing either.
    void otherMonthsAreNotRead()
    {
        Database db = dayOf(QStringList());
        addEvent(db, CardEvent, Card, 1, 8, 0, 0, Month + 1);
        addEvent(db, CardEvent, Card, 31, 8, 0, 0, Month - 1);
        QVERIFY(!::employeeHasMonthEvents(db, request()));
        QVERIFY(evaluateDay(collectEmployeeMonth(db, request())[0]).isEmpty());
        ReportRequest noYear = request();
        noYear.year = 1999;
        QVERIFY(!::employeeHasMonthEvents(db, noYear));
    }

    // Day 0, day 32 and a leave on day 255 fall outside every slot. They are dropped from the days
    // but still count for `employeeHasMonthEvents`.
    void dayOutsideTheMonthIsPassedOver()
    {
        Database db = dayOf(QStringList());
        addEvent(db, CardEvent, Card, 0, 8, 0);
        addEvent(db, CardEvent, Card, 32, 9, 0);
        addEvent(db, PlannedLeave, Card, 255, 0, 0);
        const MonthDays days = collectEmployeeMonth(db, request());
        for (const DaySlot &slot : days)
            QVERIFY(evaluateDay(slot).isEmpty());
        QVERIFY(sameDays(collectAllEmployees(db, request())[0], days));
        // The events still count as the employee's events of the month.
        QVERIFY(::employeeHasMonthEvents(db, request()));
    }

    // 600 events every 2 minutes run from 0:00 to 19:58, and 23:59 is added last. Sorted, they
    // form 300 closed pairs of 2 minutes, 600 minutes in all, plus one open pair.
    void busyDayReportsEveryTime()
    {
        // More clock times than an 8-bit count holds: none may be lost or wrap.
        Database db = dayOf(QStringList());
        const int times = 600;
        for (int i = 0; i < times; ++i)
            addEvent(db, CardEvent, Card, 1, uint8_t((i * 2) / 60), uint8_t((i * 2) % 60));
        addEvent(db, CardEvent, Card, 1, 23, 59); // odd: the last one is open
        const DayResult result = evaluateDay(collectEmployeeMonth(db, request())[0]);
        // That is 600 / 2 + 1 = 301 pairs, the last one starting at minute 1439.
        QCOMPARE(result.pairs.size(), size_t(times / 2 + 1));
        QCOMPARE(result.pairs.back().entry, 23u * 60 + 59);
        QVERIFY(!result.pairs.back().exit);
        ReportBuilder builder { db, request(), {} };
        // The report count follows the pair count, 301 here.
        QCOMPARE(monthlyBodyText(builder), uint32_t(times / 2 + 1));
        QVERIFY(builder.reportText.endsWith(QStringLiteral("SUMA:\t\t10:00"))); // 300 pairs of 2 minutes
    }

    // Every collection path must agree per user when users share a card, differ only in case, have
    // a long card text or an empty one.
    void hashedCollectionMatchesLinear()
    {
        // Card texts that could trip a hashed look-up: a card held twice, a
        // capital-letter text, a text longer than a card, an empty one.
        Database db;
        addUser(db, QStringLiteral("0000000001"), QStringLiteral("A"), QString());
        addUser(db, QStringLiteral("0000000002"), QStringLiteral("B"), QString());
        addUser(db, QStringLiteral("0000000001"), QStringLiteral("C twin of A"), QString());
        addUser(db, QStringLiteral("00000000AB"), QStringLiteral("D capital"), QString());
        addUser(db, QStringLiteral("00000000ab1"), QStringLiteral("E long"), QString());
        addUser(db, QString(), QStringLiteral("F empty"), QString());
        addUser(db, QStringLiteral("0000000000"), QStringLiteral("G zero"), QString());
        // "0000000003" belongs to no user, so its events must be matched by no path.
        const QStringList cards = ev("0000000001 0000000002 00000000ab 0000000000 0000000003");
        const uint8_t types[] = { CardEvent, ManualEvent, PlannedLeave, UnexcusedAbsence, DeletedCardEvent,
            DeletedEvent, PowerOn, DateChange };
        // The fixed seed 7 makes the 3000 random events the same on every run.
        QRandomGenerator random(7);
        for (int i = 0; i < 3000; ++i) {
            // `bounded(33)` yields days 0 to 32, so out-of-month days are mixed in.
            addEvent(db, types[random.bounded(8)], cards[random.bounded(cards.size())],
                uint8_t(random.bounded(33)), uint8_t(random.bounded(24)), uint8_t(random.bounded(60)),
                uint8_t(random.bounded(60)));
        }
        const std::vector<MonthDays> hashed = collectAllEmployees(db, request());
        const std::vector<MonthDays> linear = collectAllEmployeesLinear(db, request());
        // One `MonthDays` per user, duplicates and the empty card included.
        QCOMPARE(hashed.size(), size_t(db.userCount()));
        for (uint32_t i = 0; i < db.userCount(); ++i)
            QVERIFY2(sameDays(hashed[i], linear[i]), qPrintable(db.users[i].fullName));
        QVERIFY(evaluateDay(hashed[2][4]).isEmpty()); // the twin gets nothing in the daily report

        const EmployeeMonths each = collectEachEmployeeMonth(db, request());
        // Each user's slice and flag from the one-pass collection must equal the single-employee
        // collection and check for that user's index.
        for (uint32_t i = 0; i < db.userCount(); ++i) {
            QVERIFY2(sameDays(each.days[i], collectEmployeeMonth(db, request(i))),
                qPrintable(db.users[i].fullName));
            QCOMPARE(bool(each.hasEvents[i]), ::employeeHasMonthEvents(db, request(i)));
        }
        QVERIFY(each.hasEvents[2]); // the twin has A's month in the selected report
    }

    // Weekdays count from 0 for Sunday to 6 for Saturday. A day past the month's end rolls into
    // the next month: 30 February 2024 is 1 March, a Friday, 5. Month 13 and year 0 both expect 0.
    void weekdayOfDate_data()
    {
        QTest::addColumn<uint>("year");
        QTest::addColumn<uint>("month");
        QTest::addColumn<uint>("day");
        QTest::addColumn<int>("weekday");
        QTest::newRow("Friday 1 March 2024") << 2024u << 3u << 1u << 5;
        QTest::newRow("Sunday 31 March 2024") << 2024u << 3u << 31u << 0;
        QTest::newRow("Saturday 1 January 2000") << 2000u << 1u << 1u << 6;
        QTest::newRow("leap day 2024") << 2024u << 2u << 29u << 4;
        QTest::newRow("30 February 2024 is 1 March") << 2024u << 2u << 30u << 5;
        QTest::newRow("30 February 2023 is 2 March") << 2023u << 2u << 30u << 4;
        QTest::newRow("31 April 2024 is 1 May") << 2024u << 4u << 31u << 3;
        QTest::newRow("month 13") << 2024u << 13u << 1u << 0;
        QTest::newRow("year 0") << 0u << 3u << 1u << 0;
    }
    void weekdayOfDate()
    {
        QFETCH(uint, year);
        QFETCH(uint, month);
        QFETCH(uint, day);
        QFETCH(int, weekday);
        QCOMPARE(::weekdayOfDate(year, month, day), weekday);
    }
};

ZEGARNIK_TEST(TestWorkTime);
#include "tst_work_time.moc"
