#pragma once
// Sets the recorder's clock to the PC's local time, and tells how far it was
// off before.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

class Clock;
class DeviceLink;
class MainView;

// second, minute, hour, day, month, year byte: the low byte of the year plus
// 0x30, which is year - 2000 for 2000 .. 2255.
std::array<uint8_t, 6> clockBlock(const QDateTime &at);

// "Nowa data: 2024-3-12 8:30:05".
QString newDateLine(const QDateTime &at);

// The recorder's clock as it reads now, in local time: the clock register read
// in the order the block is written. Nothing when the read failed or was
// refused (a firmware without the clock read refuses it) or gave no valid date.
std::optional<QDateTime> readRecorderClock(DeviceLink &link);

// The clock frames alone; true (failed) when the stage or the commit was not Ok.
bool sendRecorderClock(DeviceLink &link, const QDateTime &at);

// What one setting of the clock reads, shows and writes.
struct ClockSetting {
    std::optional<QDateTime> recorderTime; // the recorder's clock just before
    QDateTime newTime; // the PC's time right after that read: what is written
    // The drift line when the recorder's clock was read, then "Nowa data: ...".
    QStringList lines() const;
};

// Reads the recorder's clock, then takes the PC's time. The read's wait (at
// worst the reply time-out) is over before the time is taken, so the time
// written is not late by it.
ClockSetting prepareClockSetting(DeviceLink &link, const Clock &clock);

// Shows the setting's lines before anything is written, so also when writing
// fails. Returns true (failed) when the stage or the commit was not Ok; a
// failed read only leaves the drift line out.
bool setRecorderClock(DeviceLink &link, const Clock &clock, MainView &view);
