#pragma once
// Local date and time, behind a seam so tests can fix or step it.

#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The process's clock (the system clock unless a test replaced it).
const Clock &systemClock();
