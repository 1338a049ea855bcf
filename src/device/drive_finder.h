#pragma once
// The recorder first shows up as a USB drive labelled "ZGR Disk"; writing
// "sdlncrlt" into the readme file at its root switches it to HID.

#include <QString>
#include <memory>
#include <optional>

inline constexpr char RecorderDriveLabel[] = "ZGR Disk";

class DriveFinder {
public:
    virtual ~DriveFinder() = default;
    // The root folder of the recorder's drive, or nothing when none is mounted.
    virtual std::optional<QString> findRecorderDrive() = 0;
};

// The mounted volume whose label is exactly "ZGR Disk"; with
// ZEGARNIK_SIMULATOR set, the simulator's folder "drive" when it exists.
std::unique_ptr<DriveFinder> createDriveFinder();

// The folder stands for the drive while it exists (the simulator; tests).
std::unique_ptr<DriveFinder> createFolderDriveFinder(const QString &folder);

// Writes the 8 bytes "sdlncrlt" at the start of the drive's existing readme
// (never creating or truncating it) and flushes them. False when that failed.
bool requestHidMode(const QString &driveRoot);
