#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go
// to a file beside the target, which replaces the target only when complete.

#include <QByteArray>
#include <QString>

// Returns an empty string on success, otherwise the system's reason.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

// Tests simulate a full disk: every later write stops after this many bytes
// and fails, as a full disk would. A negative limit restores normal writing.
void setAtomicWriteLimitForTesting(qint64 bytes);
