#pragma once
// The recorder's HID side: vendor and product ids, the three command frames,
// reply statuses and the address map. Addresses travel most significant byte first.

#include <array>
#include <cstdint>

constexpr uint16_t RecorderVendorId = 0x1FC9;
// An open tries the first id, then the others in order; the first that opens is used.
constexpr std::array<uint16_t, 10> RecorderProductIds { 4, 165, 166, 167, 168, 169, 170, 171, 172, 173 };

constexpr int OutputReportSize = 65; // report id 0x00 and 64 payload bytes
constexpr int InputReportSize = 64; // report id removed
constexpr int MaxStageBytes = 62;
constexpr int MaxReadBytes = 63;

enum FrameCommand : uint8_t {
    StageFrame = 0xFE,
    CommitFrame = 0xFD,
    ReadFrame = 0xFC,
};

enum ReplyStatus : uint8_t {
    ReplyPending = 0x00, // no answer yet: read the next report
    ReplyAck = 0xF0,
};

constexpr uint32_t EventArea = 0x000000;
constexpr uint32_t EventAreaSize = 0x100000;
constexpr uint32_t ImageArea = 0x100000;
constexpr uint32_t ImageSize = 0x100000;
constexpr uint32_t VersionRegister = 0x200000;
constexpr uint32_t ClockRegister = 0x200002;
constexpr uint32_t BootloaderRegister = 0x200008;
constexpr uint32_t DriveModeRegister = 0x200009;
constexpr uint32_t CardRegister = 0x20000B;
constexpr uint32_t FirmwareChangeRegister = 0x200010;
constexpr uint32_t FirmwareArea = 0x300000;
constexpr uint32_t MaxFirmwareSize = 7 * 4096;

constexpr uint32_t BlockSize = 4096;
constexpr uint8_t BootloaderMarker = 0xF1; // first version byte while the bootloader runs
