#pragma once
// Timer 2: five seconds after the update sent the recorder into its
// bootloader, connect to it again (once more after 2 s if nothing answers),
// write firmware.bin, send it back to its firmware and disconnect. When the
// disk image was written before, the installer search follows (timer 7).

class HidPort;
struct UpdateContext;

// True when the firmware was written.
bool reconnectAndWriteFirmware(UpdateContext &context, HidPort &port);
