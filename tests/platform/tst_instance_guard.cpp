// The real single-instance guard: one per user session, found through the
// session's runtime folder, and a folder of the user's own without one.

#include "platform/instance_guard.h"
#include "scoped_runtime_dir.h"
#include "test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// TMPDIR pointed at a fresh folder, XDG_RUNTIME_DIR unset, as under cron.
class NoSessionFolder {
public:
    NoSessionFolder()
        : m_runtime(qgetenv("XDG_RUNTIME_DIR"))
        , m_tmp(qgetenv("TMPDIR"))
    {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~NoSessionFolder()
    {
        restore("XDG_RUNTIME_DIR", m_runtime);
        restore("TMPDIR", m_tmp);
    }
    QString path() const { return m_dir.path(); }
    QString privateFolder() const { return m_dir.filePath(QStringLiteral("zegarnik-%1").arg(::geteuid())); }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QTemporaryDir m_dir;
    QByteArray m_runtime;
    QByteArray m_tmp;
};

} // namespace

class TestInstanceGuard : public QObject {
    Q_OBJECT
private slots:
    void oneProgramPerSession()
    {
        const ScopedRuntimeDir first;
        const auto program = createLockFileGuard();
        QVERIFY(program->tryAcquire());
        QVERIFY(QFileInfo::exists(first.path() + QStringLiteral("/zegarnik.lock")));
        QVERIFY(!createLockFileGuard()->tryAcquire());

        {
            // Another user at the same computer: a session, and a guard, of their own.
            const ScopedRuntimeDir second;
            const auto other = createLockFileGuard();
            QVERIFY(other->tryAcquire());
            other->release();
        }
        program->release();
        QVERIFY(!QFileInfo::exists(first.path() + QStringLiteral("/zegarnik.lock")));
        QVERIFY(createLockFileGuard()->tryAcquire());
    }

    void withoutASessionFolderAFolderOfTheUsersOwn()
    {
        const NoSessionFolder tmp;
        QCOMPARE(sessionLockDirectory(), tmp.privateFolder());
        struct stat folder { };
        QCOMPARE(::lstat(QFile::encodeName(tmp.privateFolder()).constData(), &folder), 0);
        QVERIFY(S_ISDIR(folder.st_mode));
        QCOMPARE(folder.st_mode & 0777, mode_t(0700));
        QCOMPARE(folder.st_uid, ::geteuid());
        const auto program = createLockFileGuard();
        QVERIFY(program->tryAcquire());
        QVERIFY(QFileInfo::exists(tmp.privateFolder() + QStringLiteral("/zegarnik.lock")));
        QVERIFY(!createLockFileGuard()->tryAcquire());
    }

    // A folder of that name that others may enter could have been made by
    // anyone, to hold the guard or to watch it: it is passed over.
    void anOpenFolderOfThatNameIsNotUsed()
    {
        const NoSessionFolder tmp;
        QVERIFY(QDir().mkdir(tmp.privateFolder()));
        QVERIFY(::chmod(QFile::encodeName(tmp.privateFolder()).constData(), 0777) == 0);
        QCOMPARE(sessionLockDirectory(), tmp.path());
    }
};

ZEGARNIK_TEST(TestInstanceGuard);
#include "tst_instance_guard.moc"
