#pragma once
// The mutation of the targets that load events.dat bytes.
//
// events.dat may name any year up to 65535, and the table holds a slot for
// every year from 2000 to the last one it has, as the program does: an input
// naming the year 60000 costs such a target milliseconds where one of this
// century costs microseconds, and random bytes name such years nearly always.
// The recorder writes the years 2000 to 2255 and the dialogs fewer, so after
// libFuzzer's own mutation every year past 2255 is folded into that range,
// except in one mutant of FreeYearMutants, which keeps whatever years it got:
// every year stays reachable, and the run tries inputs a thousand times a
// second instead of a hundred.
//
// A target that includes this header defines eventsOffset. Only the libFuzzer
// build mutates; the replay build runs the inputs as they are.

#include "store/event_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

constexpr unsigned FreeYearMutants = 256;
constexpr unsigned LastRecorderYear = 2255;

// Where the events.dat bytes of an input begin.
size_t eventsOffset(const uint8_t *data, size_t size);

inline void foldEventYears(uint8_t *events, size_t size)
{
    for (size_t at = 0; at + EventFileRecordSize <= size; at += EventFileRecordSize) {
        uint8_t *year = events + at + 1; // little-endian, after the type
        const unsigned value = year[0] | year[1] << 8;
        if (value > LastRecorderYear) {
            const unsigned folded = 2000 + value % 256;
            year[0] = uint8_t(folded);
            year[1] = uint8_t(folded >> 8);
        }
    }
}

#ifdef ZEGARNIK_LIBFUZZER
extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % FreeYearMutants != 0) {
        const size_t at = std::min(eventsOffset(data, size), size);
        foldEventYears(data + at, size - at);
    }
    return size;
}
#endif
