#pragma once
// Copies the recorder's whole event memory into the event table: 48-byte
// chunks from address 0, every record merged and listed, until the first
// empty chunk or the end of the memory.

#include "platform/gui_call.h"

#include <cstdint>

class ActivityLog;
class MainView;
class Prompter;
class Timers;
struct RecorderSession;
struct Database;

constexpr int DownloadChunkSize = 48;
// A refused chunk is asked for again this many times before the download
// gives up as if the recorder had gone.
constexpr int DownloadChunkRetries = 3;

// What the program's window takes in one GUI call while a download runs.
constexpr int WindowChunksPerGuiCall = 16;

struct DownloadContext {
    Database &db;
    RecorderSession &session; // connectedLink, newEventCount
    MainView &view;
    Prompter &prompter;
    ActivityLog &log;
    Timers *timers = nullptr; // the card poll is stopped while the download talks to the recorder
    GuiCall onGuiThread = directGuiCall();
    // Chunks read between two GUI calls. A hop to a GUI thread busy with its
    // event loop costs more than reading a chunk, so the program sends several.
    int chunksPerGuiCall = 1;
};

// Interrupted: the program began shutting down while the download ran; the
// records merged until then stay in the table.
enum class DownloadOutcome { NotConnected, Finished, ReadError, Interrupted };

struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::NotConnected;
    uint32_t recordCount = 0; // records the recorder holds (Finished only)
    uint32_t newEventCount = 0;
};

// May run on a worker thread: it touches the recorder itself and everything
// else only through context.onGuiThread.
DownloadResult downloadEvents(DownloadContext &context);

// The number of records when the empty chunk was met at endAddress, given the
// chunk read before it.
uint32_t countRecordsAtEnd(uint32_t endAddress, const uint8_t *previousChunk);
