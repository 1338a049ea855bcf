// Lines typed to zegarnik-recorder-sim: any bytes on its standard input are
// read to the end, each line answered, and only a well-formed card command
// changes the card register.

#include "fuzz_support.h"
#include "sim/simulated_recorder.h"
#include "sim/simulator_console.h"

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const int answers = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    FUZZ_CHECK(answers >= 0);

    // A pipe holds what a terminal would have sent; beyond its buffer the
    // write would wait for a reader that is this thread.
    constexpr size_t PipeBytes = 60000;
    size = std::min(size, PipeBytes);
    int lines[2];
    FUZZ_CHECK(::pipe2(lines, O_CLOEXEC) == 0);
    FUZZ_CHECK(::write(lines[1], data, size) == ssize_t(size));
    ::close(lines[1]);

    // Its memory is shared with a fresh recorder until a card is stored.
    static const SimulatedRecorder fresh;
    SimulatedRecorder recorder = fresh;
    SimulatorConsole console(recorder, lines[0], answers);
    int reads = 0;
    while (console.readAvailable())
        FUZZ_CHECK(++reads <= int(size / 4096) + 2);
    ::close(lines[0]);

    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!text.contains("karta"))
        FUZZ_CHECK(recorder.card == CardBytes {} && recorder.eventCount() == 0);
    FUZZ_CHECK(recorder.eventCount() <= text.count('\n') + 1);
    return 0;
}
