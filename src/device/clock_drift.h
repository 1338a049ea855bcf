#pragma once
// How far the recorder's clock was off when it was set. Every event the
// recorder stamped before was off by as much, so the person who pays by those
// times is told.

#include <QDateTime>
#include <QString>

// The recorder's reading minus the PC's, in seconds, as both clocks show
// them: the recorder has no milliseconds, so the PC's are dropped too.
// Positive when the recorder was ahead.
qint64 clockDriftSeconds(const QDateTime &recorder, const QDateTime &pc);

// The amount with its sign, in the units that fit it: "+45 s" under a
// minute, "−3 min 12 s" under an hour, "+2 h 5 min" from an hour on; "0 s".
QString clockDriftAmount(qint64 seconds);

// "Zegar urządzenia różnił się o +1 min 35 s (spieszył się)"; a clock that
// was right gets "… o 0 s" alone.
QString clockDriftLine(qint64 seconds);
