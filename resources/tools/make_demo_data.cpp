// Writes the demo data directory that `make demo` starts the program on: a few
// employees, two months of card events with some leave days and hand edits,
// and a few recorder events. Run: zegarnik-make-demo-data <directory>

#include "store/cards.h"
#include "store/data_files.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_types.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

namespace {

// Builds a Database in memory from a fixed list of employees, a company record and generated
// events. It then writes users.txt, company.txt and events.dat into the chosen directory through
// the store's format functions. Each Employee holds one row of the fixed list: card text, name and
// extra field. employeeEvent turns a date and time into an EventRecord for a card. main inserts
// records for weekdays only, giving some employees leave days or a hand-entered exit in place of
// card events, and write saves each file.
struct Employee {
    const char *card;
    QString name;
    QString extra;
};

// The date and time are narrowed to the record's byte-sized fields, so callers must keep hour,
// minute and second in range; the card text is converted by textToCard.
EventRecord employeeEvent(
    uint8_t type, const QDate &date, int hour, int minute, int second, const QString &card)
{
    EventRecord event;
    event.type = type;
    event.year = uint16_t(date.year());
    event.month = uint8_t(date.month());
    event.day = uint8_t(date.day());
    event.hour = uint8_t(hour);
    event.minute = uint8_t(minute);
    event.second = uint8_t(second);
    event.setCard(textToCard(card));
    return event;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only if the file opens and every byte is written; opening with WriteOnly truncates
    // an existing file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/demo");
    QDir().mkpath(dir);

    Database db;
    const QList<Employee> employees {
        { "04a1b2c3d4", QStringLiteral("Kowalski Jan"), QStringLiteral("K-001") },
        { "04a1b2c3d5", QStringLiteral("Nowak Anna"), QStringLiteral("K-002") },
        { "04a1b2c3d6", QStringLiteral("Wiśniewska Małgorzata"), QStringLiteral("K-003") },
        { "04a1b2c3d7", QStringLiteral("Żak Piotr"), QString() },
    };
    for (const Employee &e : employees)
        addOrUpdateUser(db, QLatin1String(e.card), e.extra, e.name);
    sortUsers(db);
    setCompany(db,
        { QStringLiteral("Stolarnia Dębowa Sp. z o.o."), QStringLiteral("ul. Leśna 12"),
            QStringLiteral("00-950"), QStringLiteral("Warszawa"), QStringLiteral("NIP 000-000-00-00"),
            QString() });

    // A recorder event before the first card of the period.
    EventRecord powerOn;
    powerOn.type = PowerOn;
    powerOn.year = 2024;
    powerOn.month = 2;
    powerOn.day = 1;
    powerOn.hour = 6;
    powerOn.minute = 30;
    insertEvent(db, powerOn);

    for (int month = 2; month <= 3; ++month) {
        const QDate first(2024, month, 1);
        for (QDate date = first; date.month() == month; date = date.addDays(1)) {
            // Qt numbers Monday as 1, so days 6 and 7 (the weekend) are skipped.
            if (date.dayOfWeek() >= 6)
                continue;
            for (int i = 0; i < employees.size(); ++i) {
                const QString card = QLatin1String(employees[i].card);
                // seed varies the times by day, employee and month. For day 5, employee index 1
                // and month 3, seed is 35 + 13 + 3 = 51. Entry is then 7:51:51 and exit is
                // 16:21:57 (51 is divisible by 3, which adds the hour). Since 51 % 5 is 1, there
                // is no lunch break.
                const int seed = date.day() * 7 + i * 13 + month;
                // Each leave day inserts a single event at midnight and skips that employee's card
                // events for the day.
                if (i == 1 && month == 3 && date.day() >= 11 && date.day() <= 15) {
                    insertEvent(db, employeeEvent(PlannedLeave, date, 0, 0, 0, card));
                    continue;
                }
                if (i == 2 && date == QDate(2024, 2, 20)) {
                    insertEvent(db, employeeEvent(HealthLeave, date, 0, 0, 0, card));
                    continue;
                }
                if (i == 3 && date == QDate(2024, 3, 8)) {
                    insertEvent(db, employeeEvent(LeaveOnDemand, date, 0, 0, 0, card));
                    continue;
                }
                insertEvent(db, employeeEvent(CardEvent, date, 7, 40 + seed % 20, seed % 60, card));
                // A forgotten exit, entered by hand.
                const uint8_t exitType = (i == 0 && date.day() == 14) ? ManualEvent : CardEvent;
                insertEvent(db,
                    employeeEvent(
                        exitType, date, 15 + (seed % 3 == 0), (seed * 11) % 60, (seed * 7) % 60, card));
                // A lunch break out and back in now and then.
                if ((seed % 5) == 0) {
                    insertEvent(db, employeeEvent(CardEvent, date, 12, 5 + seed % 10, 0, card));
                    insertEvent(db, employeeEvent(CardEvent, date, 12, 35 + seed % 10, 0, card));
                }
            }
        }
    }
    // A card nobody owns, and a clock setting of the recorder.
    insertEvent(db, employeeEvent(CardEvent, QDate(2024, 3, 4), 9, 12, 5, QStringLiteral("0badc0ffee")));
    EventRecord dateChange;
    dateChange.type = DateChange;
    dateChange.year = 2024;
    dateChange.month = 3;
    dateChange.day = 31;
    dateChange.hour = 3;
    dateChange.data = { 0, 0, 2, 31, 3, 24, 0, 0 };
    insertEvent(db, dateChange);

    // && stops at the first failed write and leaves the later files unwritten; the exit status is
    // then 1.
    const bool ok = write(dir + QStringLiteral("/users.txt"), formatUsersFile(db))
        && write(dir + QStringLiteral("/company.txt"), formatCompanyFile(db.company))
        && write(dir + QStringLiteral("/events.dat"), encodeEventFile(db));
    return ok ? 0 : 1;
}
