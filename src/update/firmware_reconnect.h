#pragma once
// Timer 2: five seconds after the update sent the recorder into its
// bootloader, connect to it again (once more after 2 s if nothing answers),
// write firmware.bin, send it back to its firmware and disconnect. When the
// disk image was written before, the installer search follows (timer 7).

class HidPort;
struct UpdateContext;

enum class FirmwareReconnect {
    Written, // the firmware written, the recorder sent back to it
    WriteFailed, // the recorder answered, the write failed; it was sent back to its firmware all the same
    NoAnswer, // nothing answered: the recorder may still run its bootloader
};

FirmwareReconnect reconnectAndWriteFirmware(UpdateContext &context, HidPort &port);
