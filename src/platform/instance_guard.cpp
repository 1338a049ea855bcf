#include "platform/instance_guard.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

class LockFileGuard final : public InstanceGuard {
public:
    explicit LockFileGuard(const QString &path)
        : m_lock(path)
    {
        m_lock.setStaleLockTime(0); // only a dead owner's lock is stale
    }
    bool tryAcquire() override { return m_lock.isLocked() || m_lock.tryLock(0); }
    void release() override { m_lock.unlock(); }

private:
    QLockFile m_lock;
};

#ifdef Q_OS_UNIX
// Qt's own fallback says so on standard error at every start, which a cron
// job would mail each time; this one is quiet and as strict: a folder that
// someone else made, or opened to others, is not used.
QString privateTemporaryFolder()
{
    const QString path = QDir::temp().filePath(QStringLiteral("zegarnik-%1").arg(::geteuid()));
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
        return path;
    const QFileInfo folder(path);
    const auto othersMayEnter = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (folder.isDir() && !folder.isSymLink() && folder.ownerId() == ::geteuid()
        && !(folder.permissions() & othersMayEnter))
        return path;
    return {};
}
#endif

} // namespace

QString sessionLockDirectory()
{
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString folder = privateTemporaryFolder();
        // Last resort, the temporary folder itself, as this guard always used.
        return folder.isEmpty() ? QDir::tempPath() : folder;
    }
#endif
    // Qt checks that $XDG_RUNTIME_DIR is the user's own with mode 0700, and
    // falls back to such a folder when it is another user's (after su).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

std::unique_ptr<InstanceGuard> createLockFileGuard(const QString &name)
{
    return std::make_unique<LockFileGuard>(
        QDir(sessionLockDirectory()).filePath(name + QStringLiteral(".lock")));
}
