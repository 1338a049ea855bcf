#pragma once
// zegarnik-recorder-usb's own options, added to the simulated recorder's.

#include "sim/simulator_options.h"

#include <QString>
#include <sys/types.h>

struct UsbRecorderOptions {
    QString stick; // /sys/bus/usb/devices/<port> of the stick that stands for the drive
    bool mount = true;
    QString mountUser; // the drive shows at /media/<user>/<label>, owned by the user
    uid_t uid = 0;
    gid_t gid = 0;
};

// The extension fills options once the arguments are parsed.
SimulatorOptionsExtension usbRecorderOptions(UsbRecorderOptions &options);
