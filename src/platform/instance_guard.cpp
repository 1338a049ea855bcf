#include "platform/instance_guard.h"

#include <QDir>
#include <QLockFile>

namespace {

class LockFileGuard final : public InstanceGuard {
public:
    explicit LockFileGuard(const QString &name)
        : m_lock(QDir::temp().filePath(name + QStringLiteral(".lock")))
    {
        m_lock.setStaleLockTime(0); // only a dead owner's lock is stale
    }
    bool tryAcquire() override { return m_lock.isLocked() || m_lock.tryLock(0); }
    void release() override { m_lock.unlock(); }

private:
    QLockFile m_lock;
};

} // namespace

std::unique_ptr<InstanceGuard> createLockFileGuard(const QString &name)
{
    return std::make_unique<LockFileGuard>(name);
}
