/*
 * Plays the recorder's side of the HID exchange in memory. handleOutputReport numbers each report,
 * applies the faults and parses a stage, commit or read frame. Stages fill m_staged, a commit
 * moves that into the firmware, the image or a register, and a read copies from the register file
 * or a memory area into the reply. Event memory fills slot by slot through appendRecord.
 */
#include "sim/simulated_recorder.h"

#include "store/event_table.h"
#include "store/event_types.h"

#include <cstring>

namespace {

constexpr uint32_t RegisterBase = VersionRegister;
constexpr uint32_t RegisterFileSize = 32;
constexpr uint32_t ClockBytes = 6;

// The four address bytes follow the report id, command and length bytes, most significant first:
// 01 00 20 00 gives 0x01002000.
uint32_t addressAt(const uint8_t *report)
{
    return uint32_t(report[3]) << 24 | uint32_t(report[4]) << 16 | uint32_t(report[5]) << 8 | report[6];
}

// Six clock bytes in the order records keep time (second, minute, hour, day, month, year - 2000);
// the last two stay zero.
std::array<uint8_t, 8> readingData(const QDateTime &other)
{
    const QDate d = other.date();
    const QTime t = other.time();
    return { uint8_t(t.second()), uint8_t(t.minute()), uint8_t(t.hour()), uint8_t(d.day()),
        uint8_t(d.month()), uint8_t(d.year() - 2000) };
}

} // namespace

SimulatedRecorder::SimulatedRecorder()
    : clock(QDate(2024, 1, 1), QTime(0, 0))
    , eventMemory(qsizetype(EventAreaSize), char(0xFF))
    , image(qsizetype(ImageSize), char(0xFF))
    , firmware(qsizetype(MaxFirmwareSize), char(0xFF))
{ }

// Layout: type at 0, second to year - 2000 at 1..6, the eight data bytes at 7..14, and
// deviceRecordChecksum's result at 15.
DeviceRecordBytes SimulatedRecorder::makeRecord(
    uint8_t type, const QDateTime &at, const std::array<uint8_t, 8> &data)
{
    const QDate d = at.date();
    const QTime t = at.time();
    DeviceRecordBytes record { type, uint8_t(t.second()), uint8_t(t.minute()), uint8_t(t.hour()),
        uint8_t(d.day()), uint8_t(d.month()), uint8_t(d.year() - 2000) };
    std::copy(data.begin(), data.end(), record.begin() + 7);
    record[15] = deviceRecordChecksum(record.data());
    return record;
}

// Slots fill strictly in order at slot * 16. Once all SlotCount are used, every append is refused
// and memory stays as it is.
bool SimulatedRecorder::appendRecord(const DeviceRecordBytes &record)
{
    if (m_eventCount >= SlotCount)
        return false;
    std::memcpy(eventMemory.data() + qsizetype(m_eventCount) * 16, record.data(), 16);
    ++m_eventCount;
    return true;
}

bool SimulatedRecorder::appendCardEvent(const QDateTime &at, const CardBytes &cardNumber)
{
    std::array<uint8_t, 8> data {};
    std::copy(cardNumber.begin(), cardNumber.end(), data.begin());
    return appendRecord(makeRecord(CardEvent, at, data));
}

bool SimulatedRecorder::appendPowerOn(const QDateTime &at)
{
    return appendRecord(makeRecord(PowerOn, at));
}

bool SimulatedRecorder::appendDateChange(const QDateTime &at, const QDateTime &other)
{
    return appendRecord(makeRecord(DateChange, at, readingData(other)));
}

bool SimulatedRecorder::appendSummerTime(const QDateTime &at, const QDateTime &other)
{
    return appendRecord(makeRecord(SummerTime, at, readingData(other)));
}

bool SimulatedRecorder::appendWinterTime(const QDateTime &at, const QDateTime &other)
{
    return appendRecord(makeRecord(WinterTime, at, readingData(other)));
}

bool SimulatedRecorder::appendFirmwareUpdate(const QDateTime &at, uint8_t from, uint8_t to)
{
    return appendRecord(makeRecord(FirmwareUpdate, at, { from, to }));
}

// made counts the power-on as the first record, and only Monday to Friday get events. With count 5
// and the three made-up cards on a weekday, the records are a power-on, entries at 07:50:10,
// 07:53:11 and 07:56:12, and one exit at 16:02:30. The date change goes only on the day after
// start, and only if that is a weekday.
void SimulatedRecorder::addDemoEvents(
    int count, const QDateTime &start, const std::vector<CardBytes> &givenCards)
{
    static const std::vector<CardBytes> madeUpCards = {
        { 0x04, 0xa1, 0x5c, 0x22, 0x90 },
        { 0x04, 0x7e, 0x31, 0x0b, 0x11 },
        { 0x04, 0x19, 0xd2, 0x6f, 0x3a },
    };
    const std::vector<CardBytes> &cards = givenCards.empty() ? madeUpCards : givenCards;
    const int cardCount = int(cards.size());
    if (count <= 0)
        return;
    appendPowerOn(start);
    QDate day = start.date();
    for (int made = 1; made < count;) {
        if (day.dayOfWeek() <= 5) {
            for (int c = 0; c < cardCount && made < count; ++c, ++made)
                appendCardEvent(QDateTime(day, QTime(7, 50, 10).addSecs(c * 181)), cards[c]);
            if (made < count && day == start.date().addDays(1)) {
                const QDateTime before(day, QTime(12, 0, 0));
                appendDateChange(before, before.addSecs(-65));
                ++made;
            }
            for (int c = 0; c < cardCount && made < count; ++c, ++made)
                appendCardEvent(QDateTime(day, QTime(16, 2, 30).addSecs(c * 241)), cards[c]);
        }
        day = day.addDays(1);
    }
}

// With a source, the time is the last set time plus the milliseconds elapsed on that source since
// then.
QDateTime SimulatedRecorder::currentTime() const
{
    if (!m_monotonicMs)
        return clock;
    return clock.addMSecs(m_monotonicMs() - m_clockSetAtMs);
}

void SimulatedRecorder::setClock(const QDateTime &time)
{
    clock = time;
    if (m_monotonicMs)
        m_clockSetAtMs = m_monotonicMs();
}

// The time is read under the old source before the swap, so the clock goes on from where it stood
// instead of jumping.
void SimulatedRecorder::runClock(std::function<qint64()> monotonicMs)
{
    const QDateTime now = currentTime();
    m_monotonicMs = std::move(monotonicMs);
    setClock(now);
}

bool SimulatedRecorder::presentCard(const CardBytes &number)
{
    card = number;
    return appendCardEvent(currentTime(), number);
}

// Each number carries i in its last three bytes: i = 300 gives 10 20 00 01 2C. The loop stops at
// the first refused append.
void SimulatedRecorder::fillWithCardEvents(int count, const QDateTime &start)
{
    for (int i = 0; i < count; ++i) {
        const CardBytes number { 0x10, 0x20, uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i) };
        if (!appendCardEvent(start.addSecs(i), number))
            return;
    }
}

// XOR with 0x5A changes the checksum byte so the record no longer matches it; doing it twice
// restores the byte.
void SimulatedRecorder::corruptChecksum(int slot)
{
    eventMemory[qsizetype(slot) * 16 + 15] = char(eventMemory[qsizetype(slot) * 16 + 15] ^ 0x5A);
}

void SimulatedRecorder::handleOutputReport(const uint8_t *report, int size, std::vector<InputReport> &replies)
{
    // The number is taken before any check, so ignored and refused reports also advance the count
    // that stopAnsweringAfter and unplugged() compare against.
    const int exchange = m_exchanges++;
    if (recordReports)
        receivedReports.append(QByteArray(reinterpret_cast<const char *>(report), size));
    // No reply at all, not even a refusal.
    if (faults.stopAnsweringAfter >= 0 && exchange >= faults.stopAnsweringAfter)
        return;

    InputReport reply {};
    reply[0] = RefusalStatus;
    bool restartAfterReply = false;
    const bool wasInBootloader = inBootloader;
    if (!faults.refusedExchanges.count(exchange) && size == OutputReportSize && report[0] == 0x00) {
        const uint8_t *frame = report + 1;
        // The length byte counts the whole frame, command and length included. A commit is 6 (two
        // plus a four-byte address), a read is 7 (plus a byte count), and a stage carries length -
        // 2 data bytes.
        const int length = frame[1];
        bool accepted = false;
        switch (frame[0]) {
        case StageFrame:
            accepted = length >= 3 && length <= MaxStageBytes + 2 && handleStage(frame + 2, length - 2);
            break;
        case CommitFrame:
            accepted = length == 6 && handleCommit(addressAt(report));
            // A commit restarts the recorder only if it actually changed inBootloader.
            restartAfterReply = accepted && inBootloader != wasInBootloader;
            break;
        case ReadFrame:
            accepted = length == 7 && handleRead(addressAt(report), report[7], reply);
            break;
        default:
            break;
        }
        if (accepted)
            reply[0] = ReplyAck;
    }
    // The all-zero filler reports come before every reply, refusals included.
    for (int i = 0; i < faults.pendingReportsBeforeReply; ++i)
        replies.push_back(InputReport {});
    replies.push_back(reply);
    // The reply is already queued, so the acknowledgement goes out before the new boot count ends
    // open connections.
    if (restartAfterReply)
        restart(inBootloader);
}

bool SimulatedRecorder::handleStage(const uint8_t *data, int n)
{
    // A stage that would go past one block is refused, appends nothing and keeps what was staged
    // before.
    if (m_staged.size() + n > qsizetype(BlockSize))
        return false;
    m_staged.append(reinterpret_cast<const char *>(data), n);
    return true;
}

bool SimulatedRecorder::handleCommit(uint32_t address)
{
    const QByteArray staged = std::exchange(m_staged, QByteArray());
    const auto *bytes = reinterpret_cast<const uint8_t *>(staged.constData());
    const auto stagedIs = [&](qsizetype n) { return staged.size() == n; };

    // The firmware area and the bootloader register are tested before the inBootloader gate below.
    // They are the only commits the bootloader takes, and firmware blocks require it.
    if (address >= FirmwareArea && address < FirmwareArea + MaxFirmwareSize) {
        if (!inBootloader || (address - FirmwareArea) % BlockSize != 0 || !stagedIs(BlockSize))
            return false;
        firmware.replace(qsizetype(address - FirmwareArea), qsizetype(BlockSize), staged);
        ++m_firmwareBlocksCommitted;
        return true;
    }
    if (address == BootloaderRegister) {
        if (!stagedIs(1) || bytes[0] > 1)
            return false;
        inBootloader = bytes[0] == 1;
        return true;
    }
    if (inBootloader)
        return false;
    if (address >= ImageArea && address < ImageArea + ImageSize) {
        if ((address - ImageArea) % BlockSize != 0 || !stagedIs(BlockSize))
            return false;
        image.replace(qsizetype(address - ImageArea), qsizetype(BlockSize), staged);
        ++m_imageBlocksCommitted;
        return true;
    }
    switch (address) {
    case ClockRegister: {
        if (!stagedIs(6))
            return false;
        // For example, 00 1E 08 0F 03 18 gives day 15, month 3, year 2024 at 08:30:00. An
        // impossible day or hour is refused.
        const QDate date(2000 + bytes[5], bytes[4], bytes[3]);
        const QTime time(bytes[2], bytes[1], bytes[0]);
        if (!date.isValid() || !time.isValid())
            return false;
        setClock(QDateTime(date, time));
        return true;
    }
    case DriveModeRegister:
        if (!stagedIs(1))
            return false;
        driveMode = bytes[0] != 0;
        return true;
    case CardRegister:
        if (!stagedIs(5))
            return false;
        std::copy(bytes, bytes + 5, card.begin());
        return true;
    case FirmwareChangeRegister:
        if (!stagedIs(3))
            return false;
        std::copy(bytes, bytes + 3, firmwareChange.begin());
        return true;
    default:
        return false;
    }
}

// Byte 0 shows BootloaderMarker instead of the major version while the bootloader runs. The clock
// bytes come from currentTime() at the moment of the read.
std::array<uint8_t, 32> SimulatedRecorder::registerFile() const
{
    std::array<uint8_t, 32> file {};
    file[0] = inBootloader ? BootloaderMarker : firmwareMajor;
    file[1] = firmwareMinor;
    const QDateTime now = currentTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const uint8_t clockBytes[6] = { uint8_t(t.second()), uint8_t(t.minute()), uint8_t(t.hour()),
        uint8_t(d.day()), uint8_t(d.month()), uint8_t(d.year() - 2000) };
    std::copy(clockBytes, clockBytes + 6, file.begin() + (ClockRegister - RegisterBase));
    file[BootloaderRegister - RegisterBase] = inBootloader ? 1 : 0;
    file[DriveModeRegister - RegisterBase] = driveMode ? 1 : 0;
    std::copy(card.begin(), card.end(), file.begin() + (CardRegister - RegisterBase));
    std::copy(
        firmwareChange.begin(), firmwareChange.end(), file.begin() + (FirmwareChangeRegister - RegisterBase));
    return file;
}

bool SimulatedRecorder::handleRead(uint32_t address, int n, InputReport &reply) const
{
    if (n < 1 || n > MaxReadBytes)
        return false;
    const auto within = [&](uint32_t base, uint32_t size) {
        // n <= size is tested first so size - n cannot wrap, and comparing address - base avoids
        // adding address and n.
        return uint32_t(n) <= size && address >= base && address - base <= size - uint32_t(n);
    };
    const char *source = nullptr;
    std::array<uint8_t, 32> registers;
    // Only reads that stay within the two version bytes are served in the bootloader; longer ones
    // fall through to the checks below.
    if (within(RegisterBase, 2)) {
        registers = registerFile();
        source = reinterpret_cast<const char *>(registers.data()) + (address - RegisterBase);
    } else if (inBootloader) {
        return false;
    } else if (within(RegisterBase, RegisterFileSize)) {
        // True when [address, address + n) overlaps the six clock bytes, e.g. a 3-byte read
        // starting two bytes before ClockRegister.
        const bool touchesClock
            = address < ClockRegister + ClockBytes && address + uint32_t(n) > ClockRegister;
        if (touchesClock && !clockReadable)
            return false;
        registers = registerFile();
        source = reinterpret_cast<const char *>(registers.data()) + (address - RegisterBase);
    } else if (within(EventArea, EventAreaSize)) {
        source = eventMemory.constData() + address;
    } else if (within(ImageArea, ImageSize)) {
        source = image.constData() + (address - ImageArea);
    } else {
        return false;
    }
    std::memcpy(reply.data() + 1, source, size_t(n));
    return true;
}

// Each restart advances the boot count and drops anything staged. Entering the bootloader stops
// there.
void SimulatedRecorder::restart(bool intoBootloader)
{
    ++m_bootCount;
    m_staged.clear();
    if (intoBootloader || firmwareChange[0] != 1)
        return;
    // Back in the firmware after an announced change: the new version runs and says so.
    appendFirmwareUpdate(currentTime(), firmwareChange[1], firmwareChange[2]);
    // Only the minor version changes, and clearing the change keeps later restarts from logging it
    // again.
    firmwareMinor = firmwareChange[2];
    firmwareChange = {};
}
