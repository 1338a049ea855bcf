#include "platform/data_folder_lock.h"

#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// A holder that let go between our attempt and our look at its file is
// simply tried again; a few rounds settle any such race.
constexpr int TakeAttempts = 3;

QString currentUserName()
{
#ifdef Q_OS_UNIX
    // The account, not the environment: cron and su leave USER unset or stale.
    if (const passwd *account = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
#endif
    for (const char *name : { "USER", "USERNAME", "LOGNAME" }) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString orUnknown(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("(nieznany)") : text;
}

} // namespace

DataFolderLock::DataFolderLock(const QString &dataDir)
    : m_dataDir(QDir(dataDir).absolutePath())
    , m_lock(QDir(m_dataDir).filePath(dataFolderLockFileName()))
{
    // Only a dead owner's lock is stale, never an old one: a program may keep
    // its window open for weeks.
    m_lock.setStaleLockTime(0);
}

DataFolderLock::~DataFolderLock()
{
    release();
}

QString DataFolderLock::lockFilePath() const
{
    return QDir(m_dataDir).filePath(dataFolderLockFileName());
}

QString DataFolderLock::holderFilePath() const
{
    return QDir(m_dataDir).filePath(dataFolderHolderFileName());
}

DataFolderLock::Outcome DataFolderLock::tryTake()
{
    if (m_lock.isLocked())
        return m_outcome = Outcome::Taken;
    m_holder = {};
    m_failure.clear();
    if (!QFileInfo(m_dataDir).isDir()) {
        m_failure = QStringLiteral("katalog nie istnieje");
        return m_outcome = Outcome::Failed;
    }
    for (int attempt = 0; attempt < TakeAttempts; ++attempt) {
        // tryLock removes a lock whose owner died on this computer first.
        if (m_lock.tryLock(0)) {
            const QJsonObject holder { { QStringLiteral("user"), currentUserName() },
                { QStringLiteral("host"), QSysInfo::machineHostName() },
                { QStringLiteral("pid"), QCoreApplication::applicationPid() },
                // In UTC: the reader may be in another time zone.
                { QStringLiteral("since"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate) } };
            // Without this file the others still see host and pid, and the
            // lock file's owner and time, so a failed write is no reason to stop.
            writeFileAtomically(holderFilePath(), QJsonDocument(holder).toJson());
            return m_outcome = Outcome::Taken;
        }
        switch (m_lock.error()) {
        case QLockFile::LockFailedError:
            m_holder = readHolder();
            if (m_holder.pid != 0)
                return m_outcome = Outcome::Held;
            continue;
        case QLockFile::PermissionError:
            m_failure = QStringLiteral("brak uprawnień do zapisu w tym katalogu");
            return m_outcome = Outcome::Failed;
        case QLockFile::NoError:
        case QLockFile::UnknownError:
            break;
        }
        m_failure
            = QStringLiteral("nie można utworzyć pliku %1").arg(QDir::toNativeSeparators(lockFilePath()));
        return m_outcome = Outcome::Failed;
    }
    // A lock file nobody can read: held by someone we cannot name.
    return m_outcome = Outcome::Held;
}

DataFolderLockHolder DataFolderLock::readHolder() const
{
    DataFolderLockHolder holder;
    QString appName;
    if (!m_lock.getLockInfo(&holder.pid, &holder.host, &appName))
        return {};
    QFile file(holderFilePath());
    const QJsonObject info
        = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    // The file beside the lock may still be a crashed holder's, or not yet
    // written by the new one: it counts only when it names the same process.
    if (info.value(QStringLiteral("pid")).toInteger() == holder.pid
        && info.value(QStringLiteral("host")).toString() == holder.host) {
        holder.user = info.value(QStringLiteral("user")).toString();
        holder.since = QDateTime::fromString(info.value(QStringLiteral("since")).toString(), Qt::ISODate);
    }
    const QFileInfo lockFile(lockFilePath());
    if (holder.user.isEmpty())
        holder.user = lockFile.owner();
    if (!holder.since.isValid())
        holder.since = lockFile.lastModified();
    return holder;
}

DataFolderLockHolder DataFolderLock::holder() const
{
    return m_holder;
}

QString DataFolderLock::refusalText() const
{
    const QString folder = QDir::toNativeSeparators(m_dataDir);
    const QString lockFile = QDir::toNativeSeparators(lockFilePath());
    switch (m_outcome) {
    case Outcome::Taken:
        return {};
    case Outcome::Failed:
        return QStringLiteral("Nie można zablokować katalogu danych %1: %2.").arg(folder, m_failure);
    case Outcome::Held:
        break;
    }
    if (m_holder.pid == 0)
        return QStringLiteral(
            "Katalog danych %1 jest zablokowany przez program, którego nie udało się ustalić. "
            "Jeśli żaden program Zegarnik nie używa tego katalogu, usuń plik %2.")
            .arg(folder, lockFile);
    QString text = QStringLiteral("Katalog danych %1 jest używany przez program Zegarnik użytkownika %2 "
                                  "na komputerze %3 od %4 (proces %5).")
                       .arg(folder, orUnknown(m_holder.user), orUnknown(m_holder.host),
                           m_holder.since.isValid()
                               ? m_holder.since.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                               : QStringLiteral("(nieznany czas)"),
                           QString::number(m_holder.pid));
    // Here a dead holder's lock has already been taken over; a lock from
    // elsewhere only its own computer can judge.
    if (m_holder.host != QSysInfo::machineHostName())
        text += QStringLiteral(" Jeśli program na komputerze %1 na pewno nie działa, usuń plik %2.")
                    .arg(orUnknown(m_holder.host), lockFile);
    return text;
}

void DataFolderLock::release()
{
    if (!m_lock.isLocked())
        return;
    QFile::remove(holderFilePath());
    m_lock.unlock();
}
