#pragma once
// One program at a time per user session: the program takes the guard at
// start-up and keeps it until it ends; the command-line tool's device
// commands take it for their length, as they share the recorder with the
// window. Other users of the computer have sessions, and guards, of their
// own; what keeps programs off each other's data is the data-folder lock
// (platform/data_folder_lock.h).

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
    return QStringLiteral("zegarnik");
}

// The folder of this user session's guards: $XDG_RUNTIME_DIR, or where it is
// unset (cron) a folder of the user's own under the temporary folder,
// zegarnik-UID, made with mode 0700.
QString sessionLockDirectory();

// The real guard: the lock file name.lock in sessionLockDirectory(). A lock
// left by a crashed process is taken over.
std::unique_ptr<InstanceGuard> createLockFileGuard(const QString &name = programInstanceName());
