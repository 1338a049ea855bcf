#pragma once
// The recorder's side of the HID frames, for tests, benchmarks and
// zegarnik-recorder-sim. A test instrument, not a copy of any firmware: it
// keeps the registers and areas of the address map, refuses (status
// RefusalStatus) every frame it cannot make sense of, and can be told to
// misbehave (see Faults).
//
// Refused: an unknown command or a length byte that does not fit it; a read
// outside a readable area or of more than 63 bytes; a commit whose staged
// bytes do not match the size its address takes (4096 for a block, the
// register's width otherwise); a clock that is no valid date; a read of the
// clock register when clockReadable is off; a firmware block while the
// firmware runs; anything but the version read, staging and the firmware and
// bootloader commits while the bootloader runs.
// A commit, accepted or refused, empties the staging buffer. Entering or
// leaving the bootloader restarts the recorder: the connection drops after
// the acknowledgement and a new open is needed.

#include "device/recorder_map.h"
#include "store/records.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

using InputReport = std::array<uint8_t, InputReportSize>;
using DeviceRecordBytes = std::array<uint8_t, 16>;

class SimulatedRecorder {
public:
    static constexpr uint8_t RefusalStatus = 0xE0;
    static constexpr int SlotCount = int(EventAreaSize / 16);

    SimulatedRecorder();

    // Identity, as the HID open and the version register show it.
    uint16_t vendorId = RecorderVendorId;
    uint16_t productId = 4;
    // The product id its bootloader enumerates with; 0 for productId.
    uint16_t bootloaderProductId = 0;
    // What a HID open sees now.
    uint16_t enumeratedProductId() const
    {
        return inBootloader && bootloaderProductId ? bootloaderProductId : productId;
    }
    QString productString = QStringLiteral("Rejestrator czasu pracy RFID");
    uint8_t firmwareMajor = 1;
    uint8_t firmwareMinor = 5;
    bool inBootloader = false;
    // Off: a firmware that can set its clock but not read it out; a read that
    // touches the clock register is refused.
    bool clockReadable = true;

    // Registers and areas.
    bool driveMode = false;
    CardBytes card {}; // the last card held to the reader; zeros when none
    QDateTime clock; // the last time set through the clock register or setClock()
    std::array<uint8_t, 3> firmwareChange {};
    QByteArray eventMemory; // 1 MiB, 0xFF where never written
    QByteArray image; // 1 MiB disk image
    QByteArray firmware; // 28672 bytes, 0xFF where never written

    // The recorder's own "now": the clock register's readout and the time of
    // the events it stores itself. Once runClock() gave it a monotonic source
    // it runs on from the time last set; without one (in-process tests) it
    // stands still at clock.
    QDateTime currentTime() const;
    void setClock(const QDateTime &time);
    void runClock(std::function<qint64()> monotonicMs);

    // A card held to the reader: the card register keeps it until the program
    // takes it, and the memory stores its event, as for every card. False when
    // the memory is full (the register still holds the card).
    bool presentCard(const CardBytes &number);

    // Event memory helpers: each appends one well-formed record at the next
    // free slot; false when the memory is full.
    static DeviceRecordBytes makeRecord(
        uint8_t type, const QDateTime &at, const std::array<uint8_t, 8> &data = {});
    bool appendRecord(const DeviceRecordBytes &record);
    bool appendCardEvent(const QDateTime &at, const CardBytes &card);
    bool appendPowerOn(const QDateTime &at);
    bool appendDateChange(const QDateTime &at, const QDateTime &other);
    bool appendSummerTime(const QDateTime &at, const QDateTime &other);
    bool appendWinterTime(const QDateTime &at, const QDateTime &other);
    bool appendFirmwareUpdate(const QDateTime &at, uint8_t from, uint8_t to);
    // count records of a few working days: a power-on, then cards coming and
    // going, with one change of the date among them. Three made-up cards
    // unless others are given.
    void addDemoEvents(int count, const QDateTime &start, const std::vector<CardBytes> &cards = {});
    // count distinct card events, one second apart (a full memory is 65536).
    void fillWithCardEvents(int count, const QDateTime &start);
    int eventCount() const { return m_eventCount; }
    void corruptChecksum(int slot);

    // Faults. Exchanges are numbered from 0 over the recorder's life.
    struct Faults {
        std::set<int> refusedExchanges; // answered with RefusalStatus, nothing done
        int pendingReportsBeforeReply = 0; // status 0x00 reports in front of every reply
        int stopAnsweringAfter = -1; // later exchanges get no reply at all
        int disconnectAfter = -1; // later writes fail: the recorder was pulled out
    } faults;

    // One output report in; the input reports it causes are appended to replies.
    void handleOutputReport(const uint8_t *report, int size, std::vector<InputReport> &replies);

    int exchangeCount() const { return m_exchanges; }
    bool unplugged() const { return faults.disconnectAfter >= 0 && m_exchanges >= faults.disconnectAfter; }
    // Changes on every restart; a connection opened before it is dead.
    int bootCount() const { return m_bootCount; }
    // Blocks committed into image and firmware since the recorder was made.
    int imageBlocksCommitted() const { return m_imageBlocksCommitted; }
    int firmwareBlocksCommitted() const { return m_firmwareBlocksCommitted; }

    // Every output report received, when recording (off for long runs).
    bool recordReports = true;
    QList<QByteArray> receivedReports;

private:
    bool handleStage(const uint8_t *frame, int length);
    bool handleCommit(uint32_t address);
    bool handleRead(uint32_t address, int n, InputReport &reply) const;
    std::array<uint8_t, 32> registerFile() const;
    void restart(bool intoBootloader);

    std::function<qint64()> m_monotonicMs;
    qint64 m_clockSetAtMs = 0;
    QByteArray m_staged;
    int m_eventCount = 0;
    int m_exchanges = 0;
    int m_bootCount = 0;
    int m_imageBlocksCommitted = 0;
    int m_firmwareBlocksCommitted = 0;
};
