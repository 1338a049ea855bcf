#pragma once
// The Downloader of the program: one HTTP or HTTPS request over Qt Network per
// fetch, run to its end on the calling thread.

#include "update/downloader.h"

#include <memory>

struct NetworkDownloaderOptions {
    // A transfer that receives nothing for this long (connecting included)
    // ends with OtherError; 0 waits for ever.
    int silenceTimeoutMs = 30000;
    // The progress is told again once this many more bytes have arrived; the
    // caller shows each notification for a while, so small chunks must not
    // each become one.
    qint64 progressStepBytes = 64 * 1024;
    // Redirects followed before the fetch gives up with OtherError.
    int maxRedirects = 5;
};

// Each fetch builds its own network access and event loop on the thread that
// calls it, so a thread without a running Qt event loop may call it, several
// threads may fetch at once, and the GUI thread may too (its other events are
// served meanwhile). Only http and https addresses are fetched; any other
// scheme is OtherError.
std::unique_ptr<Downloader> createNetworkDownloader(const NetworkDownloaderOptions &options = {});
