#pragma once
// Writes a firmware file or a disk image into the recorder block by block:
// 4096 bytes staged as 66 pieces of 62 bytes and one of 4, then one commit.

#include "platform/gui_call.h"

#include <QString>

class ActivityLog;
class DeviceLink;
class MainView;
class Prompter;

struct RecorderUpdateContext {
    MainView &view;
    Prompter &prompter;
    ActivityLog &log;
    GuiCall onGuiThread = directGuiCall();
};

// firmwarePath is firmware.bin of the data directory: 0 to 28672 bytes,
// written from FirmwareArea, the last block padded with 0xFF. Returns true (failed).
bool writeFirmware(DeviceLink &link, const QString &firmwarePath, RecorderUpdateContext &context);

// imagePath must hold exactly 1 MiB, written unchanged to ImageArea. Returns
// true (failed); a file that ends early fails the write, it never ends the process.
bool writeDiskImage(DeviceLink &link, const QString &imagePath, RecorderUpdateContext &context);
