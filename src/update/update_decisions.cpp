/*
 * Compares the server's numbers with the program's and the recorder's: server image 4 against 3
 * offers the image; server firmware 5 against minor 5 offers no firmware.
 */
#include "update/update_decisions.h"

#include "device/recorder_map.h"

UpdateChoice offeredUpdates(const ServerVersions &server, uint8_t firmwareMajor, uint8_t firmwareMinor)
{
    const bool inBootloader = firmwareMajor == BootloaderMarker;
    UpdateChoice offer;
    offer.image = !inBootloader && (server.image > RunningAppVersion || server.image == 1);
    offer.firmware = server.firmware > firmwareMinor || server.firmware == 1 || inBootloader;
    return offer;
}
