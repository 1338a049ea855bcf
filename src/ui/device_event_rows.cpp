/*
 * Builds the texts of a device event row from one event: a label for its type, its own time stamp
 * and a value that depends on the type. Card events look up the user by card text. Date, summer
 * and winter time changes show the other clock time kept in the event's data, and types not listed
 * give no row.
 */
#include "ui/device_event_rows.h"

#include "store/cards.h"
#include "store/employees.h"
#include "store/event_types.h"

namespace {

QString stampText(int hour, int minute, int second, int day, int month, int year)
{
    return QString::asprintf("%02d:%02d:%02d %02d-%02d-%d", hour, minute, second, day, month, year);
}

QString otherClockText(const EventRecord &event)
{
    const auto &d = event.data;
    // The stored time runs seconds, minutes, hours, day, month and year through data[0] to
    // data[5].
    return stampText(d[2], d[1], d[0], d[3], d[4], d[5]);
}

} // namespace

QString cardEventValue(const QString &cardText, const QString &fullName, const QString &extraId)
{
    // A name of 15 or more characters keeps its first 12 plus "...", so a 16-character name shows
    // as 15; a 14-character one stays whole.
    const QString name = fullName.size() >= 15 ? fullName.left(12) + QStringLiteral("...") : fullName;
    QString value = cardText + QLatin1Char(' ') + name + QLatin1Char(' ');
    if (!extraId.isEmpty())
        value += extraId.at(0) + QLatin1Char('.');
    return value;
}

std::optional<QStringList> deviceEventRow(const Database &db, const EventRecord &event)
{
    const QString stamp
        = stampText(event.hour, event.minute, event.second, event.day, event.month, event.year);
    switch (event.type) {
    case CardEvent:
    case DeletedCardEvent: {
        const QString card = cardToText(event.card());
        const UserNames names = lookupUserNames(db, card);
        return QStringList { QStringLiteral("Przył. karty"), stamp,
            cardEventValue(card, names.fullName, names.extraId) };
    }
    case DateChange:
        return QStringList { QStringLiteral("Zmiana daty"), stamp, otherClockText(event) };
    case PowerOn:
        return QStringList { QStringLiteral("Wł. zasilania"), stamp, QString() };
    case FirmwareUpdate:
        return QStringList { QStringLiteral("Akt. firmware"), stamp,
            QString::asprintf("Z wer. %d do %d", event.data[0], event.data[1]) };
    case SummerTime:
        return QStringList { QStringLiteral("Czas letni"), stamp, otherClockText(event) };
    case WinterTime:
        return QStringList { QStringLiteral("Czas zimowy"), stamp, otherClockText(event) };
    default:
        return std::nullopt;
    }
}
