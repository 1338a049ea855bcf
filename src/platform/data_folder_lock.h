#pragma once
// One program writes a data folder at a time: the window, and every command
// of zegarnik-cli that saves, hold a lock file inside the folder for as long
// as they may write it. Unlike the per-session instance guard it also keeps
// apart other users of this computer, other computers on a network share
// and scheduled jobs. A lock left by a crashed program on this computer is
// taken over; one from another computer stays until someone removes it, as
// only that computer could tell whether its program still runs.

#include <QDateTime>
#include <QLockFile>
#include <QString>

struct DataFolderLockHolder {
    QString user;
    QString host;
    QDateTime since;
    qint64 pid = 0;
};

class DataFolderLock {
public:
    explicit DataFolderLock(const QString &dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    enum class Outcome {
        Taken, // this program holds the folder now (or held it already)
        Held, // another program holds it: see holder()
        Failed, // no lock could be made here (a missing or read-only folder)
    };
    Outcome tryTake();

    // Who holds the folder, after Held; fields that could not be read stay empty.
    DataFolderLockHolder holder() const;

    // The Polish sentence for the user after Held (the holder, and for
    // another computer's lock how to clear it) or after Failed (why).
    QString refusalText() const;

    void release();

    // The lock file, and the file beside it that names user and start.
    QString lockFilePath() const;
    QString holderFilePath() const;

private:
    DataFolderLockHolder readHolder() const;

    QString m_dataDir;
    QLockFile m_lock;
    Outcome m_outcome = Outcome::Failed;
    DataFolderLockHolder m_holder;
    QString m_failure;
};

// The file names inside the data folder.
inline QString dataFolderLockFileName()
{
    return QStringLiteral("zegarnik.lock");
}
inline QString dataFolderHolderFileName()
{
    return QStringLiteral("zegarnik.lock.info");
}
