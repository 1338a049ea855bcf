/*
 * Runs one online update check, start to end, on the calling worker thread: version.cnf is fetched
 * and read, its numbers are compared with the connected recorder's and the program's, the user is
 * asked about each offered update, the chosen files are downloaded and then written. Every GUI and
 * recorder touch goes through one UpdateSteps, so once a call is refused every later step does
 * nothing and finish() still records it. FetchReport values give each download its log codes and
 * texts, and report() turns a FetchResult into the matching pair. The connection is read again
 * before each write.
 */
#include "update/update_check.h"

#include "device/device_link.h"
#include "device/recorder_map.h"
#include "device/recorder_session.h"
#include "device/recorder_update.h"
#include "device/registers.h"
#include "platform/activity_log.h"
#include "platform/main_view.h"
#include "platform/timers.h"
#include "update/download_progress.h"
#include "update/update_context.h"
#include "update/update_files.h"
#include "update/update_steps.h"

#include <QFile>
#include <vector>

namespace {

// Milliseconds handed to c.pause: before each file download, after each progress notification so
// it stays on screen, and after the firmware change is announced to the recorder.
constexpr int PauseBeforeDownloadMs = 500;
constexpr int HoldAfterProgressMs = 100;
constexpr int PauseAfterAnnouncementMs = 500;

// What one download writes to the log and shows: before it, and for each of
// its outcomes.
struct FetchReport {
    // Empty for version.cnf, whose download never goes through downloadUpdateFile.
    QString startMessage;
    // Logged in this order just before the download; empty for version.cnf, whose start codes
    // checkForUpdates logs itself.
    std::vector<uint8_t> startCodes;
    uint8_t okCode;
    uint8_t noSpaceCode;
    uint8_t failureCode;
    uint8_t otherCode;
    // Shown as a plain message only when not empty; the three failure texts each go into an error
    // box.
    QString okMessage;
    QString noSpace;
    QString failure;
    QString other;
};

// The version fetch logs ActivityVersionCheck again on success, the same code checkForUpdates logs
// before it starts.
FetchReport versionReport()
{
    return { QString(), {}, ActivityVersionCheck, ActivityVersionNoSpace, ActivityVersionDownloadFailed,
        ActivityVersionNetworkError, QStringLiteral("Sprawdzanie wersji..."),
        QStringLiteral("Brak miejsca by zapisać dane o wersji..."),
        QStringLiteral("Błąd pobierania danych o wersji..."), QStringLiteral("Błąd sieciowy...") };
}

// The image and firmware reports differ only in their codes and texts; both show the same text for
// a network error.
FetchReport imageReport()
{
    return { QStringLiteral("Pobieranie pliku obrazu aplikacji..."),
        { ActivityImageDownloadPhase, ActivityImageDownloadStarted }, ActivityImageDownloaded, ActivityImageNoSpace,
        ActivityImageDownloadFailed, ActivityImageNetworkError, QStringLiteral("Pobrano plik obrazu aplikacji..."),
        QStringLiteral("Brak miejsca by zapisać plik aplikacji..."),
        QStringLiteral("Błąd pobierania pliku aplikacji..."), QStringLiteral("Błąd połączenia...") };
}

FetchReport firmwareReport()
{
    return { QStringLiteral("Pobieranie pliku oprogramowania urządzenia..."),
        { ActivityFirmwareDownloadPhase, ActivityFirmwareDownloadStarted }, ActivityFirmwareDownloaded,
        ActivityFirmwareNoSpace, ActivityFirmwareDownloadFailed, ActivityFirmwareNetworkError,
        QStringLiteral("Pobrano plik oprogramowania urządzenia..."),
        QStringLiteral("Brak miejsca by zapisać plik oprogramowania..."),
        QStringLiteral("Błąd pobierania pliku oprogramowania..."), QStringLiteral("Błąd połączenia...") };
}

// An error box with a single Ok button.
Prompt errorBox(const QString &text)
{
    return { text, QStringLiteral("Błąd"), PromptIcon::Error, PromptButtons::Ok, false, false };
}

// A Yes/No question; the callers treat any answer other than Yes, a refused call included, as a
// refusal.
Prompt question(const QString &text)
{
    return { text, QStringLiteral("Pytanie"), PromptIcon::Question, PromptButtons::YesNo, false, true };
}

// One download of file, run to its end on this thread; the lambdas capture by reference, which
// holds because the downloader returns only when the transfer is over.
FetchResult fetch(UpdateSteps &steps, Downloader &downloader, const QUrl &server, const UpdateFile &file)
{
    UpdateContext &c = steps.c;
    // Each notification is drawn on the GUI thread and then holds the transfer for
    // HoldAfterProgressMs before it goes on.
    const FetchProgress progress = [&](qint64 bytes, qint64 total, int status) {
        steps.gui([&] { showDownloadProgress(c.view, bytes, total, status); });
        c.pause(HoldAfterProgressMs);
    };
    FetchRequest request = fetchRequest(server, file, c.dataDir);
    // The transfer ends early once a GUI call was refused or the program is stopping;
    // stopRequested may be empty, hence the check before it is called.
    request.cancelled = [&] { return steps.interrupted() || (c.stopRequested && c.stopRequested()); };
    return downloader.fetch(request, progress);
}

// The log line and the message of an outcome; true for Ok.
bool report(UpdateSteps &steps, FetchResult result, const FetchReport &texts)
{
    ActivityLog &log = steps.c.log;
    // The log code is written first, then the text, for every outcome.
    switch (result) {
    case FetchResult::Ok:
        log.logCode(texts.okCode);
        if (!texts.okMessage.isEmpty())
            steps.message(texts.okMessage);
        return true;
    case FetchResult::OutOfMemory:
        log.logCode(texts.noSpaceCode);
        steps.show(errorBox(texts.noSpace));
        return false;
    case FetchResult::DownloadFailure:
        log.logCode(texts.failureCode);
        steps.show(errorBox(texts.failure));
        return false;
    case FetchResult::OtherError:
        log.logCode(texts.otherCode);
        steps.show(errorBox(texts.other));
        return false;
    }
    // Reached only by a value outside the four cases.
    return false;
}

// The disk image or the firmware: announced, fetched with the progress bar
// shown, the outcome reported. True when the file is complete.
bool downloadUpdateFile(UpdateSteps &steps, Downloader &downloader, const QUrl &server, const UpdateFile &file,
    const FetchReport &texts, std::optional<FetchResult> &result)
{
    // The start text is shown and the pause taken before the bar appears; the bar is hidden again
    // after the outcome is reported, whatever it was.
    steps.message(texts.startMessage);
    steps.c.pause(PauseBeforeDownloadMs);
    steps.showProgress(true);
    for (uint8_t code : texts.startCodes)
        steps.c.log.logCode(code);
    // result is filled before reporting, so the caller keeps the outcome even when false comes
    // back.
    result = fetch(steps, downloader, server, file);
    const bool ok = report(steps, *result, texts);
    steps.showProgress(false);
    return ok;
}

// version.cnf as far as it is read; empty when it cannot be opened.
std::optional<VersionFileReading> readVersionContents(const UpdateContext &c)
{
    QFile file(c.filePath(VersionFile.localName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // version.cnf is refused above 4 KiB when it is fetched; one left by
    // hand is read no further than that either.
    return parseVersionFile(file.read(VersionFile.maxBytes));
}

// A version.cnf that arrived but says nothing the update may act on is a
// failed download: it goes, so that no later step reads it.
FetchResult refuseUnreadableVersions(const UpdateContext &c, FetchResult fetched)
{
    // Other failures pass through untouched: a version.cnf left by an earlier check, if any, stays
    // for readVersionFile.
    if (fetched != FetchResult::Ok)
        return fetched;
    const std::optional<VersionFileReading> reading = readVersionContents(c);
    if (reading && reading->accepted())
        return fetched;
    // With the file gone, readVersionFile logs it as missing and the check ends there.
    QFile::remove(c.filePath(VersionFile.localName));
    return FetchResult::DownloadFailure;
}

// The server's versions, or nothing when version.cnf is missing or (a file an
// earlier check left) not a version file: the check ends there.
std::optional<ServerVersions> readVersionFile(UpdateContext &c)
{
    const std::optional<VersionFileReading> reading = readVersionContents(c);
    if (!reading) {
        c.log.logCode(ActivityVersionFileMissing);
        return std::nullopt;
    }
    c.log.logCode(ActivityVersionFileOpened);
    // With one line read, both ActivityVersionLine1Read and ActivityVersionFileShort are logged;
    // with none, only the latter.
    if (reading->linesRead >= 1)
        c.log.logCode(ActivityVersionLine1Read);
    if (reading->linesRead >= 2)
        c.log.logCode(ActivityVersionLine2Read);
    else
        c.log.logCode(ActivityVersionFileShort);
    // Whether the file may be acted on is left to VersionFileReading; a refused file ends the
    // check after its codes are logged.
    if (!reading->accepted())
        return std::nullopt;
    return reading->versions;
}

// The server's number is shown as 1.<n>, the recorder's as major.minor: server 7 against a
// recorder at 1.5 reads "1.7" and "1.5".
QString firmwareLine(int server, const DeviceLink *link)
{
    if (!link)
        return QStringLiteral("Wersja firmware na serwerze: 1.%1 Wersja na sprzęcie: nie wykryto").arg(server);
    return QStringLiteral("Wersja firmware na serwerze: 1.%1 Wersja na sprzęcie: %2.%3")
        .arg(server)
        .arg(link->firmwareMajor)
        .arg(link->firmwareMinor);
}

} // namespace

// finish() restores the status text and copies the interrupted flag; every exit goes through it,
// including those after a refused call.
UpdateCheckResult checkForUpdates(UpdateContext &c, Downloader &downloader, const QUrl &server)
{
    UpdateSteps steps(c);
    UpdateCheckResult result;
    const auto finish = [&] {
        steps.restoreStatusText();
        result.interrupted = steps.interrupted();
        return result;
    };

    // The connection as it was when the check began: its version is what the
    // server's is compared with.
    std::shared_ptr<DeviceLink> link;
    // The flag is cleared and the link taken in one GUI call, so both come from the same session
    // state.
    steps.gui([&] {
        c.session.diskImagePending = false;
        link = c.session.connectedLink;
    });
    result.connected = link != nullptr;
    if (!link) {
        c.log.logCode(ActivityUpdateWithoutRecorder);
        steps.show({ QStringLiteral("Urządzenie niepodłączone - wykonane zostanie jedynie sprawdzanie wersji na "
                                    "serwerze."),
            QStringLiteral("Ostrzeżenie"), PromptIcon::Warning, PromptButtons::Ok, false, false });
    } else {
        c.log.logCode(ActivityUpdateWithRecorder);
    }
    // Without a recorder the check still fetches and shows the versions, but nothing is offered:
    // result.offered stays all false.
    c.log.logCode(ActivityVersionCheck);
    c.log.logCode(ActivityVersionDownloadStarted);

    // A version.cnf left by an earlier check is read when this download fails.
    // One that arrived but holds no two version lines counts as failed.
    result.versionFetch = refuseUnreadableVersions(c, fetch(steps, downloader, server, VersionFile));
    report(steps, result.versionFetch, versionReport());
    // The bar is hidden whatever the version fetch gave.
    steps.showProgress(false);

    result.server = readVersionFile(c);
    if (!result.server)
        return finish();
    const ServerVersions versions = *result.server;
    steps.message(firmwareLine(versions.firmware, link.get()));
    steps.message(QStringLiteral("Wersja aplikacji na serwerze: 1.%1 Wersja uruchomiona: 1.%2")
                      .arg(versions.image)
                      .arg(RunningAppVersion));
    steps.setProgress(0);

    // Only a connected recorder is offered anything; the offer follows offeredUpdates.
    if (link) {
        result.offered = offeredUpdates(versions, link->firmwareMajor, link->firmwareMinor);
        if (result.offered.image)
            c.log.logCode(ActivityImageOffered);
        if (result.offered.firmware)
            c.log.logCode(ActivityFirmwareOffered);
    }
    UpdateChoice &chosen = result.chosen;
    // The choice starts as the offer; each answer other than Yes clears one part and logs the
    // refusal.
    chosen = result.offered;
    if (chosen.image
        && steps.show(question(QStringLiteral("Na serwerze wykryto nową wersję obrazu dysku z aplikacją. Czy chcesz "
                                              "dokonać aktualizacji?")))
            != PromptAnswer::Yes) {
        chosen.image = false;
        c.log.logCode(ActivityImageDeclined);
    }
    if (chosen.firmware
        && steps.show(question(QStringLiteral("Na serwerze wykryto nową wersję oprogramowania urządzenia. Czy chcesz "
                                              "dokonać aktualizacji?")))
            != PromptAnswer::Yes) {
        chosen.firmware = false;
        c.log.logCode(ActivityFirmwareDeclined);
    }
    // Ends without a download when nothing is left to do or a question could not be shown.
    if ((!chosen.image && !chosen.firmware) || steps.interrupted())
        return finish();

    steps.show({ QStringLiteral("Za chwilę rozpocznie się aktualizacja. Nie odłączaj urządzenia."),
        QStringLiteral("Ostrzeżenie"), PromptIcon::Warning, PromptButtons::Ok, false, false });

    bool imageReady = false;
    // diskImagePending is set only when the firmware follows the image; the check began by
    // clearing it.
    if (chosen.image && !steps.interrupted()) {
        if (chosen.firmware)
            steps.gui([&] { c.session.diskImagePending = true; });
        // imageFetch stays empty when the image was not chosen or a call was refused first.
        imageReady = downloadUpdateFile(steps, downloader, server, ImageFile, imageReport(), result.imageFetch);
        steps.setProgress(0);
    }

    bool firmwareReady = false;
    // The firmware is downloaded even when the image download failed; each has its own ready flag.
    if (chosen.firmware && !steps.interrupted()) {
        firmwareReady
            = downloadUpdateFile(steps, downloader, server, FirmwareFile, firmwareReport(), result.firmwareFetch);
        if (firmwareReady)
            steps.restoreStatusText();
    }

    // The writes, only while the recorder is still connected; the link may
    // have gone during the downloads (a failed poll, the disconnect command).
    link = steps.connectedLink();
    if (link && imageReady && !steps.interrupted()) {
        // The card poll timer is stopped for the write and not re-armed in this function.
        steps.killTimer(CardPollTimer);
        steps.message(QStringLiteral("Rozpoczęcie aktualizacji obrazu dysku..."));
        c.log.logCode(ActivityImageWritePhase);
        steps.setControlsEnabled(false);
        c.log.logCode(ActivityImageAboutToWrite);
        RecorderUpdateContext writing { c.view, c.prompter, c.log, c.onGuiThread };
        // Starts as failed, so a refused recorder call leaves the image unwritten.
        bool failed = true;
        steps.recorder([&] { failed = writeDiskImage(*link, c.filePath(ImageFile.localName), writing); });
        result.imageWritten = !failed && !steps.interrupted();
        steps.setControlsEnabled(true);
        // The image file is removed whether the write succeeded or not.
        QFile::remove(c.filePath(ImageFile.localName));
        // Drive mode and the installer search start only when no firmware was chosen, so a chosen
        // firmware whose download failed starts neither here.
        if (!chosen.firmware && !steps.interrupted()) {
            steps.warnOfInstaller();
            steps.recorder([&] { startDriveMode(*link); });
            steps.armTimer(InstallerTimer, InstallerFirstDelayMs);
        }
    }
    // Read again: the image write may have taken time during which the recorder went.
    link = steps.connectedLink();
    if (link && firmwareReady && !steps.interrupted()) {
        c.log.logCode(ActivityFirmwareWritePhase);
        const auto newMinor = uint8_t(versions.firmware);
        // A recorder already in its bootloader takes the firmware at once, logged as a change from
        // minor 0.
        if (link->firmwareMajor == BootloaderMarker) {
            c.log.logFirmwareChange(0, newMinor, true);
            result.firmwareWritten = steps.writeFirmwareAndLeaveBootloader(link);
        } else {
            // Otherwise the recorder is told of the change, sent into its bootloader and
            // disconnected; the firmware itself follows on FirmwareReconnectTimer.
            steps.killTimer(CardPollTimer);
            steps.recorder([&] { announceFirmwareChange(*link, newMinor); });
            c.pause(PauseAfterAnnouncementMs);
            // Set before the recorder restarts: a poll on its way fails silently.
            steps.gui([&] { c.session.firmwareUpdatePending = true; });
            c.log.logFirmwareChange(link->firmwareMinor, newMinor, false);
            steps.message(QStringLiteral("Wejście w tryb bootloader..."));
            steps.recorder([&] { enterBootloader(*link); });
            steps.disconnectRecorder();
            steps.armTimer(FirmwareReconnectTimer, FirmwareReconnectDelayMs);
            // True unless a GUI or recorder call was refused along the way.
            result.bootloaderEntered = !steps.interrupted();
        }
    }
    return finish();
}
