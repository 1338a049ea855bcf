#include "device/device_record.h"

#include "platform/main_view.h"
#include "store/event_table.h"
#include "store/event_texts.h"

void decodeDeviceRecord(
    Database &db, uint32_t &newEventCount, MainView &view, const uint8_t *chunk, int offset)
{
    const uint8_t *bytes = chunk + offset;
    mergeDeviceRecord(db, bytes, newEventCount);
    if (const auto row = deviceEventRow(db, eventFromDeviceRecord(bytes), DeviceEventForm::Download))
        view.addDeviceEventRow(row->label, row->time, row->detail);
}
