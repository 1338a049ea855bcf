/*
 * Simulates periodic timers on a millisecond count that moves only when a test calls advance. arm
 * schedules a timer one period from the current count. advance fires due timers one at a time
 * through onTick and rearms each for its next period.
 */
#pragma once
// Timers double: a manual clock. advance(ms) fires every armed timer whose
// time has come, in time order, through the callback a test installs.

#include "platform/timers.h"

#include <QMap>
#include <functional>

class ManualTimers final : public Timers {
public:
    std::function<void(int id)> onTick;

    void arm(int id, int periodMs) override { m_armed[id] = { periodMs, m_now + periodMs }; }
    void kill(int id) override { m_armed.remove(id); }

    bool isArmed(int id) const { return m_armed.contains(id); }
    int period(int id) const { return m_armed.value(id).period; }

    void advance(qint64 ms)
    {
        const qint64 end = m_now + ms;
        for (;;) {
            int nextId = 0;
            // nextAt starts just past end, so only timers due at or before end are picked. Among
            // timers due at the same time, the lowest id wins: QMap iterates in key order, and
            // only a strictly earlier time replaces the pick.
            qint64 nextAt = end + 1;
            for (auto it = m_armed.cbegin(); it != m_armed.cend(); ++it) {
                if (it->due < nextAt) {
                    nextAt = it->due;
                    nextId = it.key();
                }
            }
            // nextId stays 0 when no timer is due before end.
            if (nextId == 0)
                break;
            m_now = nextAt;
            // The timer is rearmed before onTick runs, so a callback that kills or re-arms it has
            // the last word. For example, with a period of 100, advance(250) fires the timer at
            // 100 and at 200, then leaves the count at 250.
            m_armed[nextId].due = m_now + m_armed[nextId].period;
            if (onTick)
                onTick(nextId);
        }
        m_now = end;
    }

private:
    struct Armed {
        int period = 0;
        qint64 due = 0;
    };
    QMap<int, Armed> m_armed;
    qint64 m_now = 0;
};
