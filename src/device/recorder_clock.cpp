#include "device/recorder_clock.h"

#include "device/device_link.h"
#include "device/recorder_map.h"
#include "platform/clock.h"
#include "platform/main_view.h"

std::array<uint8_t, 6> clockBlock(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return { uint8_t(t.second()), uint8_t(t.minute()), uint8_t(t.hour()), uint8_t(d.day()),
        uint8_t(d.month()), uint8_t((d.year() & 0xFF) + 0x30) };
}

QString newDateLine(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return QString::asprintf(
        "Nowa data: %d-%d-%d %d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

bool sendRecorderClock(DeviceLink &link, const QDateTime &at)
{
    const std::array<uint8_t, 6> block = clockBlock(at);
    return writeRegister(link, ClockRegister, block.data(), int(block.size()));
}

bool setRecorderClock(DeviceLink &link, const Clock &clock, MainView &view)
{
    const QDateTime now = clock.now();
    view.appendMessage(newDateLine(now));
    return sendRecorderClock(link, now);
}
