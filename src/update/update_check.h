#pragma once
// The online update, from the command of the window or zegarnik-cli update:
// the server's version file, the versions compared with the recorder's and
// the program's, the questions, the downloads, and the writes that follow —
// the disk image at once, the firmware through the recorder's bootloader
// (timer 2, firmware_reconnect.h), then the installer (timer 7,
// installer_search.h). Runs on a worker thread (see UpdateContext).

#include "update/downloader.h"
#include "update/update_decisions.h"
#include "update/version_file.h"

#include <QUrl>
#include <optional>

struct UpdateContext;

struct UpdateCheckResult {
    bool connected = false; // a recorder was connected when the check started
    FetchResult versionFetch = FetchResult::OtherError;
    // Empty when version.cnf could not be opened or held no two version
    // lines: the check ended there.
    std::optional<ServerVersions> server;
    UpdateChoice offered;
    UpdateChoice chosen;
    std::optional<FetchResult> imageFetch;
    std::optional<FetchResult> firmwareFetch;
    bool imageWritten = false;
    bool firmwareWritten = false; // written directly to a recorder found in its bootloader
    bool bootloaderEntered = false; // the firmware follows on timer 2
    // A GUI call was refused: the program is shutting down.
    bool interrupted = false;
};

UpdateCheckResult checkForUpdates(UpdateContext &context, Downloader &downloader, const QUrl &server);
