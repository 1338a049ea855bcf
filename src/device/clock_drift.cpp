/*
 * Measures and words how far the recorder's clock was off from the PC's. clockDriftSeconds cuts
 * both readings to whole seconds and subtracts them. clockDriftAmount writes the signed count as
 * s, as min and s, or as h and min. clockDriftLine wraps that amount in the Polish sentence and
 * adds which way the clock ran.
 */
#include "device/clock_drift.h"

#include <QTime>

namespace {

constexpr qint64 SecondsPerMinute = 60;
constexpr qint64 SecondsPerHour = 3600;

QDateTime wholeSeconds(const QDateTime &at)
{
    // Drops the millisecond part, so 12:00:05.830 becomes 12:00:05 and a PC reading late in a
    // second gains nothing.
    return at.addMSecs(-at.time().msec());
}

} // namespace

qint64 clockDriftSeconds(const QDateTime &recorder, const QDateTime &pc)
{
    return wholeSeconds(pc).secsTo(wholeSeconds(recorder));
}

QString clockDriftAmount(qint64 seconds)
{
    if (seconds == 0)
        return QStringLiteral("0 s");
    // A typographic minus, as the plus beside it: the line is read, not parsed.
    const QString sign = seconds > 0 ? QStringLiteral("+") : QStringLiteral("\u2212");
    const qint64 size = seconds > 0 ? seconds : -seconds;
    if (size < SecondsPerMinute)
        return sign + QStringLiteral("%1 s").arg(size);
    if (size < SecondsPerHour)
        return sign + QStringLiteral("%1 min %2 s").arg(size / SecondsPerMinute).arg(size % SecondsPerMinute);
    // From an hour on the seconds are dropped: 3725 s gives 3725 / 3600 = 1 h and 125 / 60 = 2
    // min, shown as "+1 h 2 min".
    return sign
        + QStringLiteral("%1 h %2 min")
              .arg(size / SecondsPerHour)
              .arg(size % SecondsPerHour / SecondsPerMinute);
}

QString clockDriftLine(qint64 seconds)
{
    QString line = QStringLiteral("Zegar urządzenia różnił się o ") + clockDriftAmount(seconds);
    if (seconds > 0)
        line += QStringLiteral(" (spieszył się)");
    else if (seconds < 0)
        line += QStringLiteral(" (spóźniał się)");
    return line;
}
