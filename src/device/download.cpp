/*
 * Reads the recorder's event area chunk by chunk on any thread. All window, database, prompt and
 * timer work goes through the context's onGuiThread. A first GUI call takes the session's link and
 * prepares the window. The loop then fills a batch that is merged every chunksPerGuiCall chunks. A
 * last GUI call reports the count, or after a failed read the error and the closed connection. A
 * GUI call that did not run ends the download as Interrupted.
 */
#include "device/download.h"

#include "device/connection.h"
#include "device/device_link.h"
#include "device/device_record.h"
#include "device/recorder_map.h"
#include "device/recorder_session.h"
#include "platform/activity_log.h"
#include "platform/main_view.h"
#include "platform/prompter.h"
#include "platform/timers.h"
#include "store/event_table.h"
#include "store/records.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

using Chunk = std::array<uint8_t, DownloadChunkSize + 1>; // readMemory adds one byte

// Start of the final record slot, which is read on its own when the chunks reach the end of the
// area.
constexpr uint32_t LastSlotAddress = EventAreaSize - DeviceRecordSize;

bool allEmpty(const uint8_t *bytes, int n)
{
    return std::all_of(bytes, bytes + n, [](uint8_t b) { return b == 0xFF; });
}

// Asks again for a refused chunk; a refused reply is never decoded.
LinkResult readChunk(DeviceLink &link, uint32_t address, int n, uint8_t *out)
{
    LinkResult result = LinkResult::Refused;
    // result starts as Refused so that at least one read happens. The loop repeats only while the
    // reply is refused: at most DownloadChunkRetries + 1 reads, and NoDevice or Ok stops it.
    for (int attempt = 0; attempt <= DownloadChunkRetries && result == LinkResult::Refused; ++attempt)
        result = readMemory(link, address, n, out);
    return result;
}

QString countText(uint32_t count, uint32_t newEvents)
{
    return QStringLiteral("Liczba pobranych zdarzeń: %1, w tym %2 nowe").arg(count).arg(newEvents);
}

} // namespace

uint32_t countRecordsAtEnd(uint32_t endAddress, const uint8_t *previousChunk)
{
    // With 16-byte records, an empty chunk at 96 gives 6 slots before it. The count is 4 when the
    // previous chunk's second record is empty, and 5 when only its third one is.
    uint32_t count = endAddress / DeviceRecordSize;
    // At address 0 there is no previous chunk, so the count is 0.
    if (endAddress == 0)
        return count;
    if (allEmpty(previousChunk + 16, 16))
        return count - 2;
    if (allEmpty(previousChunk + 32, 16))
        return count - 1;
    return count;
}

DownloadResult downloadEvents(DownloadContext &c)
{
    DownloadResult result;
    // The program is shutting down: what was merged stays, nothing more is read.
    const auto interrupted = [&] {
        result.outcome = DownloadOutcome::Interrupted;
        return result;
    };
    std::shared_ptr<DeviceLink> link;
    const bool started = c.onGuiThread([&] {
        // Reset first so that the reported new-event count covers this download alone.
        c.session.newEventCount = 0;
        link = c.session.connectedLink;
        if (!link) {
            c.prompter.show({ QStringLiteral("Nie połączony"), QStringLiteral("Błąd"), PromptIcon::Error });
            return;
        }
        c.view.setControlsEnabled(false);
        c.log.logCode(ActivityDownloadStarted);
        c.view.appendMessage(QStringLiteral("Rozpoczęcie pobierania zdarzeń. Proszę czekać..."));
        c.view.clearDeviceEventList();
        c.view.showProgress(true);
        if (c.timers)
            c.timers->kill(CardPollTimer);
    });
    // A false result from onGuiThread is treated as shutdown, here and at every later GUI call.
    if (!started)
        return interrupted();
    // Not connected: the error was already shown, and the result stays NotConnected.
    if (!link)
        return result;

    const auto readError = [&] {
        c.log.logCode(ActivityDownloadReadError);
        const bool shown = c.onGuiThread([&] {
            c.prompter.show({ QStringLiteral("Błąd odczytu!"), QStringLiteral("Błąd"), PromptIcon::Warning,
                PromptButtons::Ok, true });
            closeConnection(c.session, c.view);
            c.view.showProgress(false);
            c.view.setControlsEnabled(true);
            result.outcome = DownloadOutcome::ReadError;
            result.newEventCount = c.session.newEventCount;
        });
        return shown ? result : interrupted();
    };

    // Chunks read since the last GUI call, merged there together.
    struct ReadChunk {
        Chunk bytes;
        int recordCount;
        int percent; // the progress before the chunk was read; -1: none
    };
    std::vector<ReadChunk> batch;
    batch.reserve(size_t(std::max(c.chunksPerGuiCall, 1)));
    const auto mergeBatch = [&] {
        const bool merged = batch.empty() || c.onGuiThread([&] {
            for (const ReadChunk &read : batch) {
                if (read.percent >= 0)
                    c.view.setProgress(read.percent);
                decodeDeviceRecords(c.db, c.session.newEventCount, c.view, read.bytes.data(), read.recordCount);
            }
        });
        batch.clear();
        return merged;
    };

    Chunk chunk;
    Chunk previous;
    chunk.fill(0xFF);
    uint32_t address = 0;
    std::optional<uint32_t> count;
    bool readFailed = false;
    while (!count) {
        // Records read so far as a share of 65536: with 16-byte records, address 48000 gives 3000
        // * 100 / 65536 = 4 percent.
        const int percent = int((address / DeviceRecordSize) * 100 / 65536);
        // previous keeps the last chunk so that countRecordsAtEnd can inspect it once an empty
        // chunk follows.
        previous = chunk;
        if (readChunk(*link, address, DownloadChunkSize, chunk.data()) != LinkResult::Ok) {
            readFailed = true;
            break;
        }
        batch.push_back({ chunk, DownloadChunkSize / DeviceRecordSize, percent });
        if (allEmpty(chunk.data(), DownloadChunkSize)) {
            count = countRecordsAtEnd(address, previous.data());
            break;
        }
        address += DownloadChunkSize;
        // True when the next chunk would reach or pass the end of the area; only the last slot is
        // then read, and the loop stops.
        if (EventAreaSize - address <= uint32_t(DownloadChunkSize)) {
            // The memory is full up to its last slot, which no chunk covers.
            previous = chunk;
            if (readChunk(*link, LastSlotAddress, DeviceRecordSize, chunk.data()) != LinkResult::Ok) {
                readFailed = true;
                break;
            }
            batch.push_back({ chunk, 1, -1 });
            // A written last slot means every one of the EventAreaSize / DeviceRecordSize slots
            // holds a record.
            count = allEmpty(chunk.data(), DeviceRecordSize) ? countRecordsAtEnd(LastSlotAddress, previous.data())
                                                             : EventAreaSize / DeviceRecordSize;
            break;
        }
        // Merges once the batch is full; a GUI call that did not run ends the download as
        // Interrupted.
        if (int(batch.size()) >= c.chunksPerGuiCall && !mergeBatch())
            return interrupted();
    }
    // What arrived before a read error is merged all the same.
    if (!mergeBatch())
        return interrupted();
    if (readFailed)
        return readError();

    // Card polling is re-armed only here, so a read error leaves it stopped.
    const bool ended = c.onGuiThread([&] {
        c.view.showProgress(false);
        c.view.refreshAfterDownload();
        c.log.logCode(ActivityDownloadFinished);
        c.view.appendMessage(countText(*count, c.session.newEventCount));
        c.view.setControlsEnabled(true);
        if (c.timers)
            c.timers->arm(CardPollTimer, CardPollPeriodMs);
        result.outcome = DownloadOutcome::Finished;
        result.recordCount = *count;
        result.newEventCount = c.session.newEventCount;
    });
    return ended ? result : interrupted();
}
