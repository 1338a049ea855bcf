#pragma once
// A running download in the status bar and the progress bar.

#include <QString>

class MainView;

// "Pobrano %i kB z %i kB, status = %i".
QString downloadProgressText(qint64 bytes, qint64 total, int status);
// (bytes + 1) * 100 / total, at most 100.
int downloadPercent(qint64 bytes, qint64 total);

// With a known total: the percentage in the progress bar and the text in the
// status bar, leaving the kept status text for restoreStatusText.
void showDownloadProgress(MainView &view, qint64 bytes, qint64 total, int status);
