#pragma once
// Opening the recorder's HID device and closing it again, as the program and
// the command-line tool both do it.

#include <QString>
#include <memory>

class DeviceLink;
class HidDevice;
class HidPort;
class MainView;
struct RecorderSession;

// Product 4 first, then 165 .. 173; the first that opens. Null when none does.
std::unique_ptr<HidDevice> openRecorderDevice(HidPort &port);

// A new link with the device opened, its product string read and the version
// asked for. The link's device is null when no recorder opened. When the
// version cannot be read the link keeps 0.0 rather than undefined bytes.
std::shared_ptr<DeviceLink> openDeviceLink(HidPort &port);

// "Połączony - tryb bootloader" or "Połączony - wersja oprogramowania urządzenia: %i.%i".
QString connectedStatusText(const DeviceLink &link);

// A link whose device opened becomes the session's connection: its product
// string goes to messageBox, its version to the status bar.
void attachConnection(RecorderSession &session, MainView &view, const std::shared_ptr<DeviceLink> &link);

// When connected: shows "Rozłączony" and takes the link out of the session,
// leaving its device open for the caller to close where no exchange can be
// running on it. Then connectedLink is empty.
std::shared_ptr<DeviceLink> detachConnection(RecorderSession &session, MainView &view);

// detachConnection, and the device closed at once: for callers that know no
// other thread uses the link.
void closeConnection(RecorderSession &session, MainView &view);
