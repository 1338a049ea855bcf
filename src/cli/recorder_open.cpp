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
    return link->device ? link : nullptr;
}

// False, with status set, when the recorder's drive is there but the switch
// could not be written; true also when there is no drive at all.
bool switchDriveToHid(const CliContext &context, DriveFinder &drives, bool &switched, int &status)
{
    switched = false;
    std::optional<QString> root = drives.findRecorderDrive();
    std::unique_ptr<TemporaryMount> mount;
    if (!root) {
        QString problem;
        mount = drives.mountRecorderDrive(problem);
        if (!problem.isEmpty()) {
            status = cliFail(context, CliDeviceError, problem);
            return false;
        }
        if (!mount)
            return true;
        root = mount->root();
    }
    if (!requestHidMode(*root)) {
        status = cliFail(context, CliDeviceError, QStringLiteral("Błąd wejścia w tryb HID"));
        return false;
    }
    // The word is on the drive already; the recorder leaves it by itself.
    mount.reset();
    switched = true;
    return true;
}

} // namespace

std::shared_ptr<DeviceLink> openRecorderForCommand(
    const CliContext &context, HidPort &port, DriveFinder &drives, int &status)
{
    if (auto link = tryOpen(port))
        return link;
    bool switched = false;
    if (!switchDriveToHid(context, drives, switched, status))
        return nullptr;
    if (switched) {
        context.err << "zegarnik-cli: Przełączono rejestrator w tryb HID, czekanie na urządzenie (do "
                    << HidSwitchWaitMs / 1000 << " s)...\n";
        context.err.flush();
        const QDeadlineTimer deadline(HidSwitchWaitMs);
        while (!deadline.hasExpired()) {
            QThread::msleep(RetryMs);
            if (auto link = tryOpen(port))
                return link;
        }
    }
    return nullptr;
}
