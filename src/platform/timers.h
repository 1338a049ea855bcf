#pragma once
// The main window's timers 1..7 (card poll, firmware reconnect, connect,
// device search, tooltips, hints, installer). The program uses one QTimer per
// id; tests use a manual clock.

enum TimerId {
    CardPollTimer = 1,
    FirmwareReconnectTimer = 2,
    ConnectTimer = 3,
    DeviceSearchTimer = 4,
    TooltipTimer = 5,
    HintTimer = 6,
    InstallerTimer = 7,
};

class Timers {
public:
    virtual ~Timers() = default;
    // Arms (or re-arms) the timer with the period; a tick repeats until killed.
    virtual void arm(int id, int periodMs) = 0;
    virtual void kill(int id) = 0;
};

// Periods, in milliseconds.
constexpr int CardPollPeriodMs = 1000;
constexpr int FirmwareReconnectDelayMs = 5000;
constexpr int ConnectDelayMs = 3000;
constexpr int FirstDeviceSearchDelayMs = 500;
constexpr int DeviceSearchDelayMs = 3000;
constexpr int TooltipPeriodMs = 1000;
constexpr int HintPeriodMs = 3000;
constexpr int InstallerFirstDelayMs = 5000;
constexpr int InstallerRetryDelayMs = 3000;
