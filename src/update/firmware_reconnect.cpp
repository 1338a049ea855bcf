#include "update/firmware_reconnect.h"

#include "device/connection.h"
#include "device/device_link.h"
#include "device/recorder_session.h"
#include "platform/main_view.h"
#include "platform/timers.h"
#include "update/update_context.h"
#include "update/update_steps.h"

namespace {

constexpr int RetryDelayMs = 2000;

// The open of the connect sequence: a recorder that answers becomes the
// connection, without the greeting (it runs its bootloader, or the update
// is pending).
std::shared_ptr<DeviceLink> reconnect(UpdateSteps &steps, HidPort &port)
{
    UpdateContext &c = steps.c;
    std::shared_ptr<DeviceLink> link;
    steps.recorder([&] { link = openDeviceLink(port); });
    if (!link)
        return nullptr;
    if (!link->device) {
        steps.gui([&] { c.view.setStatusText(QStringLiteral("Rozłączony")); });
        return nullptr;
    }
    steps.gui([&] {
        attachConnection(c.session, c.view, link);
        c.session.firmwareUpdatePending = false;
    });
    return link;
}

} // namespace

FirmwareReconnect reconnectAndWriteFirmware(UpdateContext &c, HidPort &port)
{
    UpdateSteps steps(c);
    steps.killTimer(FirmwareReconnectTimer);
    std::shared_ptr<DeviceLink> link = reconnect(steps, port);
    if (!link && !steps.interrupted()) {
        c.pause(RetryDelayMs);
        link = reconnect(steps, port);
    }
    // Nothing answers: the firmware is not written; firmwareUpdatePending
    // stays until the next connection.
    if (!link || steps.interrupted())
        return FirmwareReconnect::NoAnswer;

    const bool written = steps.writeFirmwareAndLeaveBootloader(link);
    bool installerFollows = false;
    steps.gui([&] { installerFollows = c.session.diskImagePending; });
    if (installerFollows) {
        steps.warnOfInstaller();
        steps.armTimer(InstallerTimer, InstallerFirstDelayMs);
    }
    return written ? FirmwareReconnect::Written : FirmwareReconnect::WriteFailed;
}
