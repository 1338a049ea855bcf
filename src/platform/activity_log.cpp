/*
 * Writes activity log lines, each a local time stamp prefix followed by a text, appended to
 * log1.txt under one process-wide mutex. rotate shifts the numbered files once, so a new run
 * starts a fresh log1.txt.
 */
#include "platform/activity_log.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace {

constexpr int LogFileCount = 10;
constexpr int MaxLineBytes = 127;

// The program's own threads take turns, so none of their lines is lost; the
// file is still opened per line, so other processes see it closed between lines.
QMutex &writerMutex()
{
    static QMutex mutex;
    return mutex;
}

QByteArray timePrefix(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    // For example, 12 March 2024 at 8:30:05 gives "12.03.2024 8:30:05 - ": the hour is not padded
    // and the year prints in full.
    return QString::asprintf(
        "%02d.%02d.%02d %d:%02d:%02d - ", d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second())
        .toLatin1();
}

} // namespace

ActivityLog::ActivityLog(const QString &dir, const Clock &clock)
    : m_dir(dir)
    , m_clock(clock)
{ }

void ActivityLog::rotate()
{
    QMutexLocker lock(&writerMutex());
    QDir(m_dir).mkdir(QStringLiteral("Log"));
    const auto path = [this](int n) { return m_dir + QStringLiteral("/Log/log%1.txt").arg(n); };
    // The oldest file is removed first and the renames go downward, so each rename's target has
    // just been vacated. A missing file only makes its rename fail, which is ignored.
    QFile::remove(path(LogFileCount));
    for (int n = LogFileCount - 1; n >= 1; --n)
        QFile::rename(path(n), path(n + 1));
}

QString ActivityLog::currentFilePath() const
{
    return m_dir + QStringLiteral("/Log/log1.txt");
}

QByteArray ActivityLog::codeLine(const QDateTime &at, uint8_t code)
{
    // Code 37 ends the line with "0x25\r\n".
    return timePrefix(at) + QString::asprintf("0x%02x\r\n", code).toLatin1();
}

QByteArray ActivityLog::firmwareLine(
    const QDateTime &at, uint8_t currentVersion, uint8_t newVersion, bool inBootloader)
{
    if (inBootloader)
        return timePrefix(at)
            + QString::asprintf("current firmware: BOOTLOADER, new firmware: %d\r\n", newVersion).toLatin1();
    return timePrefix(at)
        + QString::asprintf("current firmware: %d, new firmware: %d\r\n", currentVersion, newVersion)
              .toLatin1();
}

void ActivityLog::logCode(uint8_t code)
{
    appendLine(codeLine(m_clock.now(), code));
}

void ActivityLog::logFirmwareChange(uint8_t currentVersion, uint8_t newVersion, bool inBootloader)
{
    appendLine(firmwareLine(m_clock.now(), currentVersion, newVersion, inBootloader));
}

void ActivityLog::appendLine(const QByteArray &line)
{
    QMutexLocker lock(&writerMutex());
    // Appending needs an existing Log directory: when it is gone, the line is lost.
    QFile file(currentFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // A line longer than 127 bytes is cut, losing its line end too.
    file.write(line.left(MaxLineBytes));
}
