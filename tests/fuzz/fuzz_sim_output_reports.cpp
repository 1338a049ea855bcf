// The simulated recorder's side of the wire: output reports of any bytes and
// lengths. Each gets its reply (after the pending reports it was told to put
// in front), acknowledged or refused, and the recorder's areas keep their
// sizes whatever was staged and committed.
//
// Input: a byte of settings (bootloader, pending reports), then reports: a
// control byte below 0x80 brings a whole 65-byte report, any other one a
// report of its low seven bits' length.

#include "fuzz_support.h"
#include "sim/simulated_recorder.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Its memory and areas are shared with a fresh recorder until written:
    // no input pays for 2 MiB it never touches.
    static const SimulatedRecorder fresh = [] {
        SimulatedRecorder recorder;
        recorder.recordReports = false;
        return recorder;
    }();
    FuzzInput input(data, size);
    SimulatedRecorder recorder = fresh;
    const uint8_t settings = input.byte();
    recorder.inBootloader = settings & 1;
    recorder.faults.pendingReportsBeforeReply = (settings >> 1) % 3;

    while (!input.atEnd()) {
        const uint8_t control = input.byte();
        const QByteArray bytes = input.bytes(control < 0x80 ? OutputReportSize : control & 0x7F);
        // Exactly as long as the report, so a read past it is seen.
        const auto report = std::make_unique<uint8_t[]>(size_t(std::max<qsizetype>(bytes.size(), 1)));
        std::copy(bytes.begin(), bytes.end(), report.get());
        std::vector<InputReport> replies;
        recorder.handleOutputReport(report.get(), int(bytes.size()), replies);

        FUZZ_CHECK(int(replies.size()) == recorder.faults.pendingReportsBeforeReply + 1);
        for (size_t i = 0; i + 1 < replies.size(); ++i)
            FUZZ_CHECK(replies[i] == InputReport {});
        const uint8_t status = replies.back()[0];
        FUZZ_CHECK(status == ReplyAck || status == SimulatedRecorder::RefusalStatus);
        if (bytes.size() != OutputReportSize)
            FUZZ_CHECK(status == SimulatedRecorder::RefusalStatus);
        FUZZ_CHECK(recorder.eventMemory.size() == qsizetype(EventAreaSize));
        FUZZ_CHECK(recorder.image.size() == qsizetype(ImageSize));
        FUZZ_CHECK(recorder.firmware.size() == qsizetype(MaxFirmwareSize));
        FUZZ_CHECK(recorder.eventCount() <= SimulatedRecorder::SlotCount);
    }
    return 0;
}
