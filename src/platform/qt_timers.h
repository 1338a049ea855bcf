#pragma once
// The real Timers: one QTimer per id, each tick handed to onTick.

#include "platform/timers.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

class QtTimers final : public Timers {
public:
    QtTimers();

    std::function<void(int id)> onTick;

    void arm(int id, int periodMs) override;
    void kill(int id) override;
    bool isArmed(int id) const;

private:
    std::array<QTimer, 8> m_timers; // index = id; 0 unused
};
