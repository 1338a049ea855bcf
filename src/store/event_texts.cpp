/*
 * Builds the texts that events are shown with: the rows of the device event list and the names of
 * the leave types. deviceEventRow formats the event's own timestamp, then chooses a label and a
 * detail by type and form. Card events in the month list take the holder's names from
 * lookupUserNames and pass them through cardEventValue. Clock-change events show their other clock
 * reading through otherClockText. leaveName reads a fixed table indexed from HealthLeave.
 */
#include "store/event_texts.h"

#include "store/cards.h"
#include "store/employees.h"
#include "store/event_types.h"

namespace {

QString stampText(int hour, int minute, int second, int day, int month, int year)
{
    // Every field except the year is padded to two digits, so 9, 5, 3, 1, 2, 2024 gives "09:05:03
    // 01-02-2024".
    return QString::asprintf("%02d:%02d:%02d %02d-%02d-%d", hour, minute, second, day, month, year);
}

// DateChange, SummerTime and WinterTime carry the other clock reading of the
// change. Its year is a byte: the download shows the full year, the month
// list the byte itself.
QString otherClockText(const EventRecord &event, DeviceEventForm form)
{
    const auto &d = event.data;
    // A stored byte of 24 shows as 2024 in a download but as 24 in the month list.
    const int year = form == DeviceEventForm::Download ? FirstYear + d[5] : d[5];
    // The data bytes are laid out as second, minute, hour, day, month, year.
    return stampText(d[2], d[1], d[0], d[3], d[4], year);
}

} // namespace

QString cardEventValue(const QString &cardText, const QString &fullName, const QString &extraId)
{
    // A name of 15 or more characters becomes its first 12 plus "...", which is 15 characters
    // again. A 14-character name stays whole.
    const QString name = fullName.size() >= 15 ? fullName.left(12) + QStringLiteral("...") : fullName;
    QString value = cardText + QLatin1Char(' ') + name + QLatin1Char(' ');
    // An empty extraId leaves the text ending in the space after the name.
    if (!extraId.isEmpty())
        value += extraId.at(0) + QLatin1Char('.');
    return value;
}

std::optional<DeviceEventRow> deviceEventRow(
    const Database &db, const EventRecord &event, DeviceEventForm form)
{
    const bool download = form == DeviceEventForm::Download;
    DeviceEventRow row;
    row.time = stampText(event.hour, event.minute, event.second, event.day, event.month, event.year);
    switch (event.type) {
    case DeletedCardEvent:
        // Deletion marks the table, the recorder has no such code: a download
        // does not list it.
        if (download)
            return std::nullopt;
        // In the month list a deleted card event gets the same label and detail as a live one.
        [[fallthrough]];
    case CardEvent: {
        const QString card = cardToText(event.card());
        if (download) {
            row.label = QStringLiteral("RFID card");
            row.detail = card;
        } else {
            const UserNames names = lookupUserNames(db, card);
            row.label = QStringLiteral("Przył. karty");
            row.detail = cardEventValue(card, names.fullName, names.extraId);
        }
        break;
    }
    case DateChange:
        row.label = QStringLiteral("Zmiana daty");
        row.detail = otherClockText(event, form);
        break;
    case PowerOn:
        row.label = download ? QStringLiteral("Włączenie zasilania") : QStringLiteral("Wł. zasilania");
        break;
    case FirmwareUpdate:
        row.label = QStringLiteral("Akt. firmware");
        // data[0] is shown as the version changed from, and data[1] as the version changed to.
        row.detail = QString::asprintf("Z wer. %d do %d", event.data[0], event.data[1]);
        break;
    case SummerTime:
        row.label = QStringLiteral("Czas letni");
        row.detail = otherClockText(event, form);
        break;
    case WinterTime:
        row.label = QStringLiteral("Czas zimowy");
        row.detail = otherClockText(event, form);
        break;
    // Every other type gives no row in either form, including ManualEvent, DeletedEvent and the
    // leave types.
    default:
        return std::nullopt;
    }
    return row;
}

QString leaveName(uint8_t type, LeaveNameForm form)
{
    struct Names {
        QStringView dayList;
        QStringView reportShort;
        QStringView reportLong;
    };
    // In type order from HealthLeave.
    static constexpr Names names[] = {
        { u"Ur. zdrowotny", u"Urlop zdrowotny", u"Urlop zdrowotny" },
        { u"Wol. na żąd.", u"Wolne na żądanie", u"Wolne na żądanie" },
        { u"Ur. planowy", u"Urlop planowy", u"Urlop planowy" },
        { u"Nieobecność", u"Nieobecność", u"Nieobecność nieusprawiedliwiona" },
    };
    // This guard keeps the index in 0..3. For example, type 178 minus 176 gives 2, which is
    // planned leave.
    if (!isLeaveType(type))
        return {};
    const Names &n = names[type - HealthLeave];
    switch (form) {
    case LeaveNameForm::DayList:
        return n.dayList.toString();
    case LeaveNameForm::ReportShort:
        return n.reportShort.toString();
    case LeaveNameForm::ReportLong:
        return n.reportLong.toString();
    }
    // Reached only for a form value outside the three enumerators.
    return {};
}
