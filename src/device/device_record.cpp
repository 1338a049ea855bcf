#include "device/device_record.h"

#include "platform/main_view.h"
#include "store/cards.h"
#include "store/event_table.h"
#include "store/event_types.h"

namespace {

QString stamp(int hour, int minute, int second, int day, int month, int year)
{
    return QString::asprintf("%02d:%02d:%02d %02d-%02d-%d", hour, minute, second, day, month, year);
}

// DateChange, SummerTime and WinterTime carry the other clock reading of the change.
QString otherReading(const std::array<uint8_t, 8> &d)
{
    return stamp(d[2], d[1], d[0], d[3], d[4], FirstYear + d[5]);
}

} // namespace

std::optional<DeviceEventRow> deviceEventRow(const EventRecord &r)
{
    DeviceEventRow row;
    row.time = stamp(r.hour, r.minute, r.second, r.day, r.month, r.year);
    switch (r.type) {
    case CardEvent:
        row.label = QStringLiteral("RFID card");
        row.detail = cardToText(r.card());
        break;
    case DateChange:
        row.label = QStringLiteral("Zmiana daty");
        row.detail = otherReading(r.data);
        break;
    case PowerOn:
        row.label = QStringLiteral("Włączenie zasilania");
        break;
    case FirmwareUpdate:
        row.label = QStringLiteral("Akt. firmware");
        row.detail = QString::asprintf("Z wer. %d do %d", r.data[0], r.data[1]);
        break;
    case SummerTime:
        row.label = QStringLiteral("Czas letni");
        row.detail = otherReading(r.data);
        break;
    case WinterTime:
        row.label = QStringLiteral("Czas zimowy");
        row.detail = otherReading(r.data);
        break;
    default:
        return std::nullopt;
    }
    return row;
}

void decodeDeviceRecord(
    Database &db, uint32_t &newEventCount, MainView &view, const uint8_t *chunk, int offset)
{
    const uint8_t *bytes = chunk + offset;
    mergeDeviceRecord(db, bytes, newEventCount);
    if (const auto row = deviceEventRow(eventFromDeviceRecord(bytes)))
        view.addDeviceEventRow(row->label, row->time, row->detail);
}
