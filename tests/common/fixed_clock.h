/*
 * Gives tests a clock that stays at one time until it is set or advanced. Every access takes the
 * mutex, so another thread may read the time while the test moves it.
 */
#pragma once
// Clock double: a fixed time that a test may move.

#include "platform/clock.h"

#include <QMutex>

class FixedClock final : public Clock {
public:
    explicit FixedClock(const QDateTime &at = QDateTime(QDate(2026, 12, 5), QTime(9, 5, 7)))
        : m_at(at)
    { }
    QDateTime now() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_at;
    }
    void set(const QDateTime &at)
    {
        QMutexLocker lock(&m_mutex);
        m_at = at;
    }
    void advanceSeconds(int seconds)
    {
        QMutexLocker lock(&m_mutex);
        m_at = m_at.addSecs(seconds);
    }

private:
    mutable QMutex m_mutex;
    QDateTime m_at;
};
