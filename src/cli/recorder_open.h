#pragma once
// Opening the recorder for a device command. A freshly plugged recorder is
// only its drive: as the program's search does, the command writes the switch
// into the drive's readme and waits for the HID device. From cron nobody has
// mounted the drive, so it is mounted for the moment (UDisks2) and unmounted again.

#include "cli/cli.h"

#include <memory>

class DeviceLink;
class DriveFinder;
class HidPort;

// How long the HID device is waited for after the switch.
inline constexpr int HidSwitchWaitMs = 15000;

// The opened link. Null and status untouched when neither the device nor its
// drive is there (or the device did not come in time); null with status set
// and the reason on standard error when the drive could not be switched.
std::shared_ptr<DeviceLink> openRecorderForCommand(
    const CliContext &context, HidPort &port, DriveFinder &drives, int &status);
