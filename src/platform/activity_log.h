#pragma once
// The activity log: one-byte activity codes with a local time stamp, in the
// rotating files Log/log1.txt (this run) .. Log/log10.txt (the oldest run), so
// a service technician can reconstruct what the program did. It never shows
// anything and never fails loudly: a line that cannot be written is lost.

#include "platform/clock.h"

#include <QString>
#include <cstdint>

class ActivityLog {
public:
    // dir is the data directory; the files live in its sub-directory Log.
    explicit ActivityLog(const QString &dir, const Clock &clock = systemClock());

    // Once per program start: Log/log10.txt goes, log9 becomes log10 ... log1
    // becomes log2. The first line written afterwards starts a new log1.txt.
    void rotate();

    void logCode(uint8_t code);
    // With inBootloader the current version is not known and not printed.
    void logFirmwareChange(uint8_t currentVersion, uint8_t newVersion, bool inBootloader);

    QString currentFilePath() const;

    // The line forms, for a given moment.
    static QByteArray codeLine(const QDateTime &at, uint8_t code);
    static QByteArray firmwareLine(
        const QDateTime &at, uint8_t currentVersion, uint8_t newVersion, bool inBootloader);

private:
    void appendLine(const QByteArray &line);

    QString m_dir;
    const Clock &m_clock;
};

// Activity codes the core writes.
enum ActivityCode : uint8_t {
    ActivityAppStarted = 0,
    ActivityAppEnding = 1,
    ActivityDownloadStarted = 35,
    ActivityDownloadFinished = 36,
    ActivityDownloadReadError = 37,
    ActivityHidModeRequestFailed = 38,
    ActivityHidOpenFailed = 39,
    ActivityCardQuestion = 40,
    ActivityFirmwareWritePhase = 64,
    ActivityFirmwareFileUnreadable = 72,
    ActivityFirmwareFileTooLarge = 73,
    ActivityFirmwareDataWriteFailed = 74,
    ActivityFirmwareCommitFailed = 75,
    ActivityFirmwareUpdated = 79,
    ActivityMalformedUserLine = 80,
    ActivityCompanyWriteFailed = 81,
    ActivityUsersWriteFailed = 82,
    ActivityDataFileKept = 83, // a data file held what the reader skips: copied aside
    ActivityImageWritePhase = 96,
    ActivityImageAboutToWrite = 97,
    ActivityImageFileUnreadable = 98,
    ActivityImageFileWrongSize = 99,
    ActivityImageWriteFailed = 100,
    ActivityImageUpdated = 101,
    ActivityUpdateWithoutRecorder = 128,
    ActivityUpdateWithRecorder = 129,
    ActivityVersionCheck = 130, // also written when version.cnf has arrived
    ActivityVersionDownloadStarted = 132,
    ActivityVersionNoSpace = 133,
    ActivityVersionDownloadFailed = 134,
    ActivityVersionNetworkError = 135,
    ActivityVersionFileOpened = 136,
    ActivityVersionFileMissing = 137,
    ActivityVersionLine1Read = 138,
    ActivityVersionLine2Read = 139,
    ActivityVersionFileShort = 140,
    ActivityImageOffered = 141,
    ActivityFirmwareOffered = 142,
    ActivityImageDownloadPhase = 144,
    ActivityImageDownloaded = 145,
    ActivityImageDownloadStarted = 146,
    ActivityImageNoSpace = 147,
    ActivityImageDownloadFailed = 148,
    ActivityImageNetworkError = 149,
    ActivityImageDeclined = 150,
    ActivityFirmwareDownloadPhase = 151,
    ActivityFirmwareDownloaded = 152,
    ActivityFirmwareDownloadStarted = 153,
    ActivityFirmwareNoSpace = 154,
    ActivityFirmwareDownloadFailed = 155,
    ActivityFirmwareNetworkError = 156,
    ActivityFirmwareDeclined = 157,
};
