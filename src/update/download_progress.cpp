/*
 * Turns byte counts into a percentage and a status text for the view.
 */
#include "update/download_progress.h"

#include "platform/main_view.h"

#include <algorithm>

QString downloadProgressText(qint64 bytes, qint64 total, int status)
{
    return QStringLiteral("Pobrano %1 kB z %2 kB, status = %3").arg(bytes / 1024).arg(total / 1024).arg(status);
}

int downloadPercent(qint64 bytes, qint64 total)
{
    // With 1023 of 1024 bytes: 1024 * 100 / 1024 = 100, so the +1 fills the bar one byte early.
    return int(std::min<quint64>(quint64(bytes + 1) * 100 / quint64(total), 100));
}

void showDownloadProgress(MainView &view, qint64 bytes, qint64 total, int status)
{
    if (total == 0)
        return;
    view.setProgress(downloadPercent(bytes, total));
    view.showTemporaryStatus(downloadProgressText(bytes, total, status));
}
