// version.cnf from the update server: any bytes give two numbers from their
// first version lines and an offer for any recorder.

#include "device/recorder_map.h"
#include "fuzz_support.h"
#include "store/data_files.h"
#include "update/update_decisions.h"
#include "update/version_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char *>(data), qsizetype(size));
    const VersionFileReading reading = parseVersionFile(contents);
    FUZZ_CHECK(reading.linesRead >= 0 && reading.linesRead <= readTextLines(contents).size());
    // Three digits of any byte value: from (0 - '0') * 111 to (255 - '0') * 111.
    for (const int version : { reading.versions.firmware, reading.versions.image })
        FUZZ_CHECK(version >= -48 * 111 && version <= 207 * 111);
    if (reading.linesRead < 2)
        FUZZ_CHECK(reading.versions.image == 0);
    if (reading.linesRead < 1)
        FUZZ_CHECK(reading.versions.firmware == 0);

    for (const uint8_t major : { uint8_t(1), BootloaderMarker }) {
        for (const uint8_t minor : { uint8_t(0), uint8_t(5), uint8_t(255) }) {
            const UpdateChoice offer = offeredUpdates(reading.versions, major, minor);
            if (major == BootloaderMarker)
                FUZZ_CHECK(offer.firmware && !offer.image);
        }
    }
    return 0;
}
