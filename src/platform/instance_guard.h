#pragma once
// One program at a time per machine and user: the program takes the guard at
// start-up and keeps it until it ends; the command-line tool takes it for the
// length of a command that writes the data directory.

#include <QString>
#include <memory>

class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;
    // True when this process now holds the guard; false when another holds it.
    virtual bool tryAcquire() = 0;
    virtual void release() = 0;
};

// The program's guard; zegarnik-cli's device commands wait behind the same one.
inline QString programInstanceName()
{
    return QStringLiteral("MY_APPLICATION");
}

// The real guard: a lock file named after name in the temporary folder. A
// lock left by a crashed process is taken over.
std::unique_ptr<InstanceGuard> createLockFileGuard(const QString &name = programInstanceName());
