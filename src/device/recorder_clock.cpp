/*
 * Reads and sets the recorder's clock through its clock register. prepareClockSetting takes the
 * recorder's reading and the PC's time, and lines() words the drift and the new date from them.
 * setRecorderClock shows those lines before writing the same PC time, so the drift shown is
 * measured against the time actually sent.
 */
#include "device/recorder_clock.h"

#include "device/clock_drift.h"
#include "device/device_link.h"
#include "device/recorder_map.h"
#include "platform/clock.h"
#include "platform/main_view.h"

std::array<uint8_t, 6> clockBlock(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    // Second, minute, hour, day and month sit in bytes 0 to 4, the positions readRecorderClock
    // reads them from.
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

std::optional<QDateTime> readRecorderClock(DeviceLink &link)
{
    constexpr int ClockBytes = 6;
    uint8_t block[ClockBytes + 1] = {};
    if (readMemory(link, ClockRegister, ClockBytes, block) != LinkResult::Ok)
        return std::nullopt;
    // Out-of-range fields, such as month 0 or hour 25, give an invalid date or time, and that
    // reading is dropped.
    const QDate date(2000 + block[5], block[4], block[3]);
    const QTime time(block[2], block[1], block[0]);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // An hour that the local time skips (the spring change) is no reading either.
    const QDateTime reading(date, time);
    if (!reading.isValid())
        return std::nullopt;
    return reading;
}

bool sendRecorderClock(DeviceLink &link, const QDateTime &at)
{
    const std::array<uint8_t, 6> block = clockBlock(at);
    return writeRegister(link, ClockRegister, block.data(), int(block.size()));
}

QStringList ClockSetting::lines() const
{
    QStringList shown;
    // Without a recorder reading the drift line is left out, and only the new date is shown.
    if (recorderTime)
        shown << clockDriftLine(clockDriftSeconds(*recorderTime, newTime));
    shown << newDateLine(newTime);
    return shown;
}

ClockSetting prepareClockSetting(DeviceLink &link, const Clock &clock)
{
    ClockSetting setting;
    setting.recorderTime = readRecorderClock(link);
    setting.newTime = clock.now();
    return setting;
}

bool setRecorderClock(DeviceLink &link, const Clock &clock, MainView &view)
{
    const ClockSetting setting = prepareClockSetting(link, clock);
    for (const QString &line : setting.lines())
        view.appendMessage(line);
    // True means the write failed, as with writeRegister.
    return sendRecorderClock(link, setting.newTime);
}
