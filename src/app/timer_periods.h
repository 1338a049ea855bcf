#pragma once
// Periods of the main window's timers, in milliseconds.

constexpr int CardPollPeriodMs = 1000;
constexpr int FirmwareReconnectDelayMs = 5000;
constexpr int ConnectDelayMs = 3000;
constexpr int FirstDeviceSearchDelayMs = 500;
constexpr int DeviceSearchDelayMs = 3000;
constexpr int TooltipPeriodMs = 1000;
constexpr int HintPeriodMs = 3000;
constexpr int InstallerFirstDelayMs = 5000;
constexpr int InstallerRetryDelayMs = 3000;
