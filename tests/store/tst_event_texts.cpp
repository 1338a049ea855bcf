/*
 * Checks the text rows built for events: deviceEventRow in download and month-list form,
 * cardEventValue for card-plus-user text, and leaveName in three forms. Each deviceEventRows row
 * builds a fresh Database with one user on the Anna card and an event at a fixed time. The row
 * then expects either no result or matching label, time and detail. eventOf and bytes turn plain
 * ints into the event and its data bytes.
 */
#include "store/employees.h"
#include "store/event_texts.h"
#include "store/event_types.h"
#include "test_registry.h"

#include <QTest>

namespace {

// Card text of the user registered in each row; data bytes {0,0,0,0,1} print as this text.
const QString Anna = QStringLiteral("0000000001");

// The fixed time 05:06:07 on 4 March 2024 gives the expected time column. Only the first
// data.size() data bytes are set.
EventRecord eventOf(int type, const QByteArray &data)
{
    EventRecord event;
    event.type = uint8_t(type);
    event.year = 2024;
    event.month = 3;
    event.day = 4;
    event.hour = 5;
    event.minute = 6;
    event.second = 7;
    for (int i = 0; i < data.size(); ++i)
        event.data[size_t(i)] = uint8_t(data[i]);
    return event;
}

// Each int is cast to char, so 0xff keeps its byte value.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace

class TestEventTexts : public QObject {
    Q_OBJECT
private slots:
    void deviceEventRows_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("row"); // empty: no row
        const int download = int(DeviceEventForm::Download);
        const int monthList = int(DeviceEventForm::MonthList);
        const QString at = QStringLiteral("05:06:07 04-03-2024");
        const QByteArray anna = bytes({ 0, 0, 0, 0, 1 });
        const QByteArray stranger = bytes({ 0, 0, 0, 0, 0xff });

        // Download shows only the card text. The month list adds the user's name and the first
        // character of the extra id with a dot, so "A-1" gives "A.".
        QTest::newRow("card, download")
            << download << int(CardEvent) << anna << QStringList { QStringLiteral("RFID card"), at, Anna };
        QTest::newRow("card, month list") << monthList << int(CardEvent) << anna
                                          << QStringList { QStringLiteral("Przył. karty"), at,
                                                 QStringLiteral("0000000001 Adamska Anna A.") };
        QTest::newRow("unknown card, download")
            << download << int(CardEvent) << stranger
            << QStringList { QStringLiteral("RFID card"), at, QStringLiteral("00000000ff") };
        // A card with no user gets the dash placeholders, and the extra part shrinks to "-.".
        QTest::newRow("unknown card, month list")
            << monthList << int(CardEvent) << stranger
            << QStringList { QStringLiteral("Przył. karty"), at, QStringLiteral("00000000ff ------ -.") };
        // A deleted card event has no download row but still shows in the month list like a live
        // card event.
        QTest::newRow("deleted card, download") << download << int(DeletedCardEvent) << anna << QStringList();
        QTest::newRow("deleted card, month list") << monthList << int(DeletedCardEvent) << anna
                                                  << QStringList { QStringLiteral("Przył. karty"), at,
                                                         QStringLiteral("0000000001 Adamska Anna A.") };
        // Data bytes run second, minute, hour, day, month, year, so {9,8,7,31,12,23} gives
        // 07:08:09 on 31-12. Download adds 2000 to the year byte, while the month list prints it
        // as is.
        QTest::newRow("date change, download")
            << download << int(DateChange) << bytes({ 9, 8, 7, 31, 12, 23 })
            << QStringList { QStringLiteral("Zmiana daty"), at, QStringLiteral("07:08:09 31-12-2023") };
        QTest::newRow("date change, month list")
            << monthList << int(DateChange) << bytes({ 9, 8, 7, 31, 12, 23 })
            << QStringList { QStringLiteral("Zmiana daty"), at, QStringLiteral("07:08:09 31-12-23") };
        QTest::newRow("power on, download")
            << download << int(PowerOn) << bytes({ 1, 2, 3 })
            << QStringList { QStringLiteral("Włączenie zasilania"), at, QString() };
        QTest::newRow("power on, month list")
            << monthList << int(PowerOn) << bytes({ 1, 2, 3 })
            << QStringList { QStringLiteral("Wł. zasilania"), at, QString() };
        // Bytes 4 and 12 appear in the detail in that order in both forms.
        QTest::newRow("firmware, download")
            << download << int(FirmwareUpdate) << bytes({ 4, 12 })
            << QStringList { QStringLiteral("Akt. firmware"), at, QStringLiteral("Z wer. 4 do 12") };
        QTest::newRow("firmware, month list")
            << monthList << int(FirmwareUpdate) << bytes({ 4, 12 })
            << QStringList { QStringLiteral("Akt. firmware"), at, QStringLiteral("Z wer. 4 do 12") };
        QTest::newRow("summer time, download")
            << download << int(SummerTime) << bytes({ 0, 0, 3, 31, 3, 24 })
            << QStringList { QStringLiteral("Czas letni"), at, QStringLiteral("03:00:00 31-03-2024") };
        QTest::newRow("summer time, month list")
            << monthList << int(SummerTime) << bytes({ 0, 0, 3, 31, 3, 24 })
            << QStringList { QStringLiteral("Czas letni"), at, QStringLiteral("03:00:00 31-03-24") };
        QTest::newRow("winter time, download")
            << download << int(WinterTime) << bytes({ 0, 0, 2, 27, 10, 5 })
            << QStringList { QStringLiteral("Czas zimowy"), at, QStringLiteral("02:00:00 27-10-2005") };
        // The unpadded year byte 5 gives "27-10-5" here, but "2005" in download.
        QTest::newRow("winter time, month list")
            << monthList << int(WinterTime) << bytes({ 0, 0, 2, 27, 10, 5 })
            << QStringList { QStringLiteral("Czas zimowy"), at, QStringLiteral("02:00:00 27-10-5") };
        // Manual, deleted and leave events and the unknown code 0x42 give no row in either form.
        for (const int form : { download, monthList }) {
            const char *name = form == download ? "download" : "month list";
            QTest::addRow("manual event, %s", name) << form << int(ManualEvent) << anna << QStringList();
            QTest::addRow("deleted event, %s", name) << form << int(DeletedEvent) << anna << QStringList();
            QTest::addRow("leave, %s", name) << form << int(HealthLeave) << anna << QStringList();
            QTest::addRow("unknown code, %s", name) << form << 0x42 << bytes({ 1 }) << QStringList();
        }
    }
    void deviceEventRows()
    {
        QFETCH(int, form);
        QFETCH(int, type);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, row);
        Database db;
        addOrUpdateUser(db, Anna, QStringLiteral("A-1"), QStringLiteral("Adamska Anna"));
        const auto texts = deviceEventRow(db, eventOf(type, data), DeviceEventForm(form));
        // An empty expected row means deviceEventRow must return an empty result.
        if (row.isEmpty()) {
            QVERIFY(!texts);
            return;
        }
        QVERIFY(texts);
        QCOMPARE((QStringList { texts->label, texts->time, texts->detail }), row);
    }

    // The value joins card text, name, and the extra id's first character plus a dot. Names longer
    // than 14 characters are cut.
    void cardEventValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("value");
        QTest::newRow("short") << QStringLiteral("Nowak Jan") << QStringLiteral("K-7")
                               << QStringLiteral("0102030405 Nowak Jan K.");
        QTest::newRow("14 characters kept") << QStringLiteral("Abcdefghijklmn") << QStringLiteral("x")
                                            << QStringLiteral("0102030405 Abcdefghijklmn x.");
        // Fifteen characters exceed the limit, so 12 are kept and "..." is added.
        QTest::newRow("15 characters cut") << QStringLiteral("Abcdefghijklmno") << QStringLiteral("x")
                                           << QStringLiteral("0102030405 Abcdefghijkl... x.");
        // With no extra id, the value ends in the name and a space, with no initial or dot.
        QTest::newRow("no extra id") << QStringLiteral("Nowak Jan") << QString()
                                     << QStringLiteral("0102030405 Nowak Jan ");
        QTest::newRow("unknown card")
            << QStringLiteral("------") << QStringLiteral("------") << QStringLiteral("0102030405 ------ -.");
    }
    void cardEventValue()
    {
        QFETCH(QString, name);
        QFETCH(QString, extra);
        QFETCH(QString, value);
        QCOMPARE(::cardEventValue(QStringLiteral("0102030405"), name, extra), value);
    }

    // The four leave types carry the codes 176 to 179 in the row names. CardEvent and the
    // neighbours 175 and 180 give an empty name in every form, checking both range ends.
    void leaveNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("name");
        const int dayList = int(LeaveNameForm::DayList);
        const int reportShort = int(LeaveNameForm::ReportShort);
        const int reportLong = int(LeaveNameForm::ReportLong);
        QTest::newRow("176, day list") << int(HealthLeave) << dayList << QStringLiteral("Ur. zdrowotny");
        QTest::newRow("177, day list") << int(LeaveOnDemand) << dayList << QStringLiteral("Wol. na żąd.");
        QTest::newRow("178, day list") << int(PlannedLeave) << dayList << QStringLiteral("Ur. planowy");
        QTest::newRow("179, day list") << int(UnexcusedAbsence) << dayList << QStringLiteral("Nieobecność");
        // The short and long report forms agree for 176 to 178; only 179 has a longer long form.
        QTest::newRow("176, report short")
            << int(HealthLeave) << reportShort << QStringLiteral("Urlop zdrowotny");
        QTest::newRow("176, report long")
            << int(HealthLeave) << reportLong << QStringLiteral("Urlop zdrowotny");
        QTest::newRow("177, report short")
            << int(LeaveOnDemand) << reportShort << QStringLiteral("Wolne na żądanie");
        QTest::newRow("177, report long")
            << int(LeaveOnDemand) << reportLong << QStringLiteral("Wolne na żądanie");
        QTest::newRow("178, report short")
            << int(PlannedLeave) << reportShort << QStringLiteral("Urlop planowy");
        QTest::newRow("178, report long")
            << int(PlannedLeave) << reportLong << QStringLiteral("Urlop planowy");
        QTest::newRow("179, report short")
            << int(UnexcusedAbsence) << reportShort << QStringLiteral("Nieobecność");
        QTest::newRow("179, report long")
            << int(UnexcusedAbsence) << reportLong << QStringLiteral("Nieobecność nieusprawiedliwiona");
        for (const int form : { dayList, reportShort, reportLong }) {
            QTest::addRow("card, form %d", form) << int(CardEvent) << form << QString();
            QTest::addRow("175, form %d", form) << 175 << form << QString();
            QTest::addRow("180, form %d", form) << 180 << form << QString();
        }
    }
    void leaveNames()
    {
        QFETCH(int, type);
        QFETCH(int, form);
        QFETCH(QString, name);
        QCOMPARE(leaveName(uint8_t(type), LeaveNameForm(form)), name);
    }
};

ZEGARNIK_TEST(TestEventTexts);
#include "tst_event_texts.moc"
