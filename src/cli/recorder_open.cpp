/*
 * Opens the recorder's HID link for a device command, falling back to switching its drive into HID
 * mode. The port is tried first; failing that, switchDriveToHid uses an already visible recorder
 * drive or mounts one, writes the switch request there, and only on Switched does the caller poll
 * the port until HidSwitchWaitMs runs out. Status is written only on the Failed path.
 */
#include "cli/recorder_open.h"

#include "device/connection.h"
#include "device/device_link.h"
#include "device/drive_finder.h"

#include <QDeadlineTimer>
#include <QThread>
#include <optional>

namespace {

constexpr int RetryMs = 500;

std::shared_ptr<DeviceLink> tryOpen(HidPort &port)
{
    auto link = openDeviceLink(port);
    // A link whose device is unset counts as not opened, so callers only ever get a link with a
    // device or null.
    return link->device ? link : nullptr;
}

enum class DriveSwitch { NoDrive, Switched, Failed };

// Failed has said why and set status.
DriveSwitch switchDriveToHid(const CliContext &context, DriveFinder &drives, int &status)
{
    std::optional<QString> root = drives.findRecorderDrive();
    std::unique_ptr<TemporaryMount> mount;
    if (!root) {
        QString problem;
        mount = drives.mountRecorderDrive(problem);
        // A non-empty problem is checked before a null mount, so a mount failure is reported
        // rather than being mistaken for "no drive".
        if (!problem.isEmpty()) {
            status = cliFail(context, CliDeviceError, problem);
            return DriveSwitch::Failed;
        }
        if (!mount)
            return DriveSwitch::NoDrive;
        root = mount->root();
    }
    if (!requestHidMode(*root)) {
        status = cliFail(context, CliDeviceError, QStringLiteral("Błąd wejścia w tryb HID"));
        return DriveSwitch::Failed;
    }
    // The word is on the drive already (the mount is undone as this returns);
    // the recorder leaves the drive by itself.
    return DriveSwitch::Switched;
}

} // namespace

std::shared_ptr<DeviceLink> openRecorderForCommand(
    const CliContext &context, HidPort &port, DriveFinder &drives, int &status)
{
    if (auto link = tryOpen(port))
        return link;
    if (switchDriveToHid(context, drives, status) != DriveSwitch::Switched)
        return nullptr;
    context.err << "zegarnik-cli: Przełączono rejestrator w tryb HID, czekanie na urządzenie (do "
                << HidSwitchWaitMs / 1000 << " s)...\n";
    context.err.flush();
    // The deadline starts after the message; each try is preceded by a 500 ms sleep, so with 15000
    // ms there are about 30 tries, the first half a second after the switch.
    const QDeadlineTimer deadline(HidSwitchWaitMs);
    while (!deadline.hasExpired()) {
        QThread::msleep(RetryMs);
        if (auto link = tryOpen(port))
            return link;
    }
    return nullptr;
}
