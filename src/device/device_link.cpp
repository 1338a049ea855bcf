/*
 * Builds the recorder's stage, commit and read requests as fixed-size output reports and runs each
 * one as a single exchange. An exchange drops stale input, writes the report, then reads replies
 * under one deadline until a status other than ReplyPending arrives. writeRegister chains a stage
 * and a commit. readMemory strips the status byte from the reply. Every public call first checks
 * that a device is open.
 */
#include "device/device_link.h"

#include "device/recorder_map.h"

#include <QDeadlineTimer>
#include <array>
#include <cstring>

namespace {

using OutputReport = std::array<uint8_t, OutputReportSize>;

void putAddress(OutputReport &report, uint32_t address)
{
    // The address goes big-endian into bytes 3 to 6: 0x00012345 becomes 00 01 23 45.
    report[3] = uint8_t(address >> 24);
    report[4] = uint8_t(address >> 16);
    report[5] = uint8_t(address >> 8);
    report[6] = uint8_t(address);
}

// A reply that arrived after its exchange had timed out must not pass for the
// answer to the next one: whatever input already waits is dropped unread.
void dropStaleReplies(HidDevice &device)
{
    constexpr int MaxStaleReports = 64; // a babbling device cannot keep us here
    uint8_t stale[InputReportSize];
    // A zero timeout returns at once when nothing is queued, so this loop never waits.
    for (int i = 0; i < MaxStaleReports && device.read(stale, InputReportSize, 0) > 0; ++i) { }
}

// Writes the report and reads input reports until one carries a status. The
// whole wait is bounded: pending reports do not extend it.
LinkResult exchange(DeviceLink &link, const OutputReport &report, uint8_t *reply)
{
    dropStaleReplies(*link.device);
    if (link.device->write(report.data(), OutputReportSize) != OutputReportSize)
        return LinkResult::NoDevice;
    const QDeadlineTimer deadline(link.replyTimeoutMs);
    for (;;) {
        // Cleared each time so a short report cannot leave bytes of an earlier one in reply.
        std::memset(reply, 0, InputReportSize);
        const int got = link.device->read(reply, InputReportSize, int(deadline.remainingTime()));
        if (got <= 0)
            return LinkResult::NoDevice;
        if (reply[0] != ReplyPending)
            return reply[0] == ReplyAck ? LinkResult::Ok : LinkResult::Refused;
        if (deadline.hasExpired())
            return LinkResult::NoDevice;
    }
}

} // namespace

LinkResult stageData(DeviceLink &link, const uint8_t *data, int n)
{
    if (!link.device)
        return LinkResult::NoDevice;
    Q_ASSERT(n >= 1 && n <= MaxStageBytes);
    OutputReport report {};
    report[1] = StageFrame;
    // Byte 2 counts the payload plus two: staging 6 bytes sends 8.
    report[2] = uint8_t(n + 2);
    std::memcpy(report.data() + 3, data, size_t(n));
    uint8_t reply[InputReportSize];
    return exchange(link, report, reply);
}

LinkResult commitAddress(DeviceLink &link, uint32_t address)
{
    if (!link.device)
        return LinkResult::NoDevice;
    OutputReport report {};
    report[1] = CommitFrame;
    report[2] = 6;
    putAddress(report, address);
    uint8_t reply[InputReportSize];
    return exchange(link, report, reply);
}

LinkResult readMemory(DeviceLink &link, uint32_t address, int n, uint8_t *out)
{
    if (!link.device)
        return LinkResult::NoDevice;
    Q_ASSERT(n >= 1 && n <= MaxReadBytes);
    OutputReport report {};
    report[1] = ReadFrame;
    report[2] = 7;
    putAddress(report, address);
    report[7] = uint8_t(n);
    uint8_t reply[InputReportSize];
    const LinkResult result = exchange(link, report, reply);
    if (result == LinkResult::NoDevice)
        return result;
    if (result == LinkResult::Refused) {
        // On refusal the caller gets the status byte first, followed by n bytes of the reply.
        std::memcpy(out, reply, size_t(n + 1));
        return result;
    }
    std::memcpy(out, reply + 1, size_t(n));
    // This terminating zero is why out must have room for n + 1 bytes.
    out[n] = 0x00;
    return LinkResult::Ok;
}

bool writeRegister(DeviceLink &link, uint32_t address, const uint8_t *data, int n)
{
    if (stageData(link, data, n) != LinkResult::Ok)
        return true;
    return commitAddress(link, address) != LinkResult::Ok;
}
