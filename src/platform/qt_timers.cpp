/*
 * Each timer id gets its own QTimer, and its timeout reports that id through onTick; ids outside
 * 1..7 are ignored.
 */
#include "platform/qt_timers.h"

QtTimers::QtTimers()
{
    for (int id = 1; id < int(m_timers.size()); ++id) {
        QObject::connect(&m_timers[id], &QTimer::timeout, [this, id] {
            // onTick may be set after construction; a tick that comes before then is dropped.
            if (onTick)
                onTick(id);
        });
    }
}

void QtTimers::arm(int id, int periodMs)
{
    if (id > 0 && id < int(m_timers.size()))
        m_timers[id].start(periodMs);
}

void QtTimers::kill(int id)
{
    if (id > 0 && id < int(m_timers.size()))
        m_timers[id].stop();
}

bool QtTimers::isArmed(int id) const
{
    return id > 0 && id < int(m_timers.size()) && m_timers[id].isActive();
}
