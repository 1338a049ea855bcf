/*
 * Opens the recorder over a HidPort and ties it to a RecorderSession and the window.
 * openDeviceLink tries the known product ids in turn, then reads the product string and firmware
 * version into a DeviceLink. attachConnection stores the link in the session and reports it.
 * detachConnection takes it out again, and closeConnection also closes its device.
 */
#include "device/connection.h"

#include "device/device_link.h"
#include "device/recorder_map.h"
#include "device/recorder_session.h"
#include "device/registers.h"
#include "platform/main_view.h"

#include <utility>

std::unique_ptr<HidDevice> openRecorderDevice(HidPort &port)
{
    for (const uint16_t product : RecorderProductIds) {
        if (auto device = port.open(RecorderVendorId, product))
            return device;
    }
    return nullptr;
}

std::shared_ptr<DeviceLink> openDeviceLink(HidPort &port)
{
    auto link = std::make_shared<DeviceLink>(openRecorderDevice(port));
    if (!link->device)
        return link;
    link->productString = link->device->productString();
    uint8_t version[2] = {};
    // The version bytes are copied only when queryVersion returns false; otherwise the link keeps
    // its 0.0 defaults.
    if (!queryVersion(*link, version)) {
        link->firmwareMajor = version[0];
        link->firmwareMinor = version[1];
    }
    return link;
}

QString connectedStatusText(const DeviceLink &link)
{
    if (link.firmwareMajor == BootloaderMarker)
        return QStringLiteral("Połączony - tryb bootloader");
    return QStringLiteral("Połączony - wersja oprogramowania urządzenia: %1.%2")
        .arg(link.firmwareMajor)
        .arg(link.firmwareMinor);
}

void attachConnection(RecorderSession &session, MainView &view, const std::shared_ptr<DeviceLink> &link)
{
    session.connectedLink = link;
    view.appendMessage(link->productString);
    view.setStatusText(connectedStatusText(*link));
}

std::shared_ptr<DeviceLink> detachConnection(RecorderSession &session, MainView &view)
{
    if (session.connectedLink)
        view.setStatusText(QStringLiteral("Rozłączony"));
    // std::exchange leaves connectedLink null and hands back the old link, so a second call
    // returns null and shows nothing.
    return std::exchange(session.connectedLink, nullptr);
}

void closeConnection(RecorderSession &session, MainView &view)
{
    if (const auto link = detachConnection(session, view))
        link->device.reset();
}
