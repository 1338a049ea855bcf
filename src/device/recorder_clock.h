#pragma once
// Sets the recorder's clock to the PC's local time.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

class Clock;
class DeviceLink;
class MainView;

// second, minute, hour, day, month, year byte: the low byte of the year plus
// 0x30, which is year - 2000 for 2000 .. 2255.
std::array<uint8_t, 6> clockBlock(const QDateTime &at);

// "Nowa data: 2024-3-12 8:30:05".
QString newDateLine(const QDateTime &at);

// The clock frames alone; true (failed) when the stage or the commit was not Ok.
bool sendRecorderClock(DeviceLink &link, const QDateTime &at);

// Shows "Nowa data: ..." before anything is sent, so also when sending fails.
// Returns true (failed) when the stage or the commit was not Ok.
bool setRecorderClock(DeviceLink &link, const Clock &clock, MainView &view);
