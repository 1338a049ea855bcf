#pragma once
// Fetching one file of the update server into the data directory. The
// program fetches over Qt Network (update/network_downloader.h), blocking the
// update's worker thread; tests serve bytes from memory.

#include <QString>
#include <QUrl>
#include <functional>

// The four outcomes the update tells apart.
enum class FetchResult {
    Ok,
    OutOfMemory, // the local file could not be written (disk full, read-only folder)
    // An HTTP error status, a body shorter than announced, a refused size, a
    // compressed body, a text page where a binary file was asked for.
    DownloadFailure,
    OtherError, // refused connection, unknown host, time-out, invalid certificate
};

// The status numbers passed with the progress.
enum FetchStatus {
    FetchConnecting = 2,
    FetchBeginData = 4,
    FetchReceivingData = 5,
    FetchEndData = 6,
};

struct FetchRequest {
    QUrl url;
    QString file; // full path of the local file
    // The sizes the file may have; a response that announces or delivers
    // another size is refused as DownloadFailure as soon as that shows.
    qint64 maxBytes = -1; // -1: no limit
    qint64 exactBytes = -1; // -1: any size up to maxBytes
    // The file is binary (firmware, disk image): a text page served in its
    // place (a text/ Content-Type, or a body opening with "<") is refused as
    // DownloadFailure. A body in any Content-Encoding but identity is refused
    // whatever the file.
    bool binary = false;
    // Asked now and then while the transfer runs; true ends it with
    // OtherError (the program is shutting down).
    std::function<bool()> cancelled = {};
};

// True when a file of size bytes may be kept; complete says the transfer has
// ended (only then is a file smaller than exactBytes refused).
inline bool fetchSizeAllowed(const FetchRequest &request, qint64 size, bool complete)
{
    if (request.maxBytes >= 0 && size > request.maxBytes)
        return false;
    if (request.exactBytes >= 0 && (size > request.exactBytes || (complete && size != request.exactBytes)))
        return false;
    return true;
}

// Bytes so far, the total announced (0 when unknown) and a FetchStatus.
using FetchProgress = std::function<void(qint64 bytes, qint64 total, int status)>;

class Downloader {
public:
    virtual ~Downloader() = default;
    // Blocks until the transfer has ended. On Ok the whole body is in the
    // file; on any other result the file is as it was before (an earlier copy
    // stays, no part of this transfer is left under its name).
    virtual FetchResult fetch(const FetchRequest &request, const FetchProgress &progress) = 0;
};
