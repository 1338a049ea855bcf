#pragma once
// The recorder first shows up as a USB drive labelled "ZGR Disk"; writing
// "sdlncrlt" into the readme file at its root switches it to HID.

#include <QString>
#include <memory>
#include <optional>

inline constexpr char RecorderDriveLabel[] = "ZGR Disk";

// The recorder's drive mounted for the moment; unmounted when destroyed.
class TemporaryMount {
public:
    virtual ~TemporaryMount() = default;
    virtual QString root() const = 0;
};

class DriveFinder {
public:
    virtual ~DriveFinder() = default;
    // The root folder of the recorder's drive, or nothing when none is mounted.
    virtual std::optional<QString> findRecorderDrive() = 0;
    // Without a desktop session nobody mounts a freshly plugged recorder:
    // mounts its drive when it is there but not mounted. Null when there is no
    // such drive (problem stays empty) or it could not be mounted (problem
    // says, in Polish, what to do).
    virtual std::unique_ptr<TemporaryMount> mountRecorderDrive(QString &problem)
    {
        Q_UNUSED(problem);
        return nullptr;
    }
};

// The mounted volume whose label is exactly "ZGR Disk", mounted for the
// moment through UDisks2 when asked; with
// ZEGARNIK_SIMULATOR set, the simulator's folder "drive" when it exists.
std::unique_ptr<DriveFinder> createDriveFinder();

// The folder stands for the drive while it exists (the simulator; tests).
std::unique_ptr<DriveFinder> createFolderDriveFinder(const QString &folder);

// Writes the 8 bytes "sdlncrlt" at the start of the drive's existing readme
// (never creating or truncating it) and waits until the drive has them, not
// only the page cache. False when that failed.
bool requestHidMode(const QString &driveRoot);
