/*
 * Writes through QSaveFile so the target changes only on commit. A process-wide test limit can
 * fake a full disk.
 */
#include "platform/atomic_file.h"

#include <QSaveFile>
#include <atomic>

namespace {
std::atomic<qint64> writeLimit { -1 };
}

void setAtomicWriteLimitForTesting(qint64 bytes)
{
    writeLimit = bytes;
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const qint64 limit = writeLimit;
    // A limit equal to the data size still writes everything; only larger data fails, after limit
    // bytes have been written.
    const bool diskFull = limit >= 0 && bytes.size() > limit;
    const QByteArray part = diskFull ? bytes.left(limit) : bytes;
    if (file.write(part) != part.size() || diskFull) {
        const QString reason = diskFull ? QStringLiteral("Brak miejsca na dysku") : file.errorString();
        // Cancelling discards the temporary file and leaves the target as it was.
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
