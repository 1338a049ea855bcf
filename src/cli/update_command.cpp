// zegarnik-cli update [--check]: the update of the window's "Aktualizuj
// oprogramowanie", with every question answered Yes (or, with --check, No),
// the window's timers 2 and 7 waited for here. Where the recorder's installer
// could run (Windows), its path is printed instead of started; elsewhere the
// recorder's drive with it only confirms the update.

#include "cli/update_command.h"

#include "cli/data_folder_guard.h"
#include "cli/device_cli_support.h"
#include "cli/option_reader.h"
#include "cli/recorder_open.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/drive_finder.h"
#include "device/hid_port.h"
#include "device/recorder_session.h"
#include "platform/activity_log.h"
#include "platform/instance_guard.h"
#include "platform/launcher.h"
#include "platform/timers.h"
#include "update/firmware_reconnect.h"
#include "update/installer_search.h"
#include "update/network_downloader.h"
#include "update/update_check.h"
#include "update/update_context.h"
#include "update/update_files.h"
#include "update/update_leftovers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace {

// Printed by cliHelp on --help; readOptions returns before the data directory, guards or recorder
// are touched.
const char UpdateHelp[]
    = "Użycie: zegarnik-cli [--dir KATALOG] update [--check]\n"
      "\n"
      "Sprawdza wersje na serwerze aktualizacji i, gdy są nowsze, pobiera je i zapisuje\n"
      "w rejestratorze: obraz dysku z aplikacją, potem oprogramowanie urządzenia przez\n"
      "jego bootloader. Na każde pytanie odpowiada Tak. Po aktualizacji obrazu czeka\n"
      "(do minuty) na dysk rejestratora z instalatorem; instalator jest dla systemu\n"
      "Windows i nie jest uruchamiany, a ten program aktualizuje się razem ze swoim\n"
      "pakietem. Pliki pobierane trafiają do katalogu danych i są potem usuwane.\n"
      "Adres serwera: zmienna ZEGARNIK_UPDATE_URL. Nie działa, gdy program Zegarnik\n"
      "jest uruchomiony w tej sesji użytkownika. Na czas aktualizacji blokuje katalog\n"
      "danych (plik zegarnik.lock w nim); nie działa, gdy katalog jest używany przez\n"
      "program Zegarnik innego użytkownika, innego komputera lub inne polecenie.\n"
      "\n"
      "  --check             tylko wersje: na serwerze, rejestratora i co byłoby\n"
      "                      zaproponowane; nic nie jest pobierane ani zapisywane\n"
      "  --help              ta pomoc\n"
      "\n"
      "Kod wyjścia: 0 - gotowe, 1 - błąd wywołania, 2 - błąd pobierania lub pliku albo\n"
      "uruchomiony program Zegarnik, 3 - błąd rejestratora (brak połączenia, nieudany\n"
      "zapis, brak dysku z instalatorem), 4 - katalog danych używany przez inny program\n"
      "Zegarnik. Do rejestratora trafiają tylko pliki pobrane w całości i sprawdzone.\n"
      "Rejestrator wprowadzony w tryb bootloader dostaje oprogramowanie i wraca z tego\n"
      "trybu także wtedy, gdy obraz dysku się nie powiódł (kod 2 lub 3); jeśli nie\n"
      "odpowiada, komunikat mówi, że może w nim pozostawać.\n";

// Reported when the recorder stops answering after being sent into its bootloader.
const QString StuckInBootloaderText = QStringLiteral(
    "Rejestrator nie odpowiada po wejściu w tryb bootloader: oprogramowanie urządzenia nie zostało zapisane "
    "i rejestrator może pozostawać w trybie bootloader. Podłącz go ponownie i uruchom zegarnik-cli update.");

// How long the installer's drive is waited for after the update.
constexpr int InstallerWaitMs = 60000;

// The window's timers, taken in turn: the flows arm at most one at a time.
class CliTimers final : public Timers {
public:
    // Arming only records the period, and re-arming an id replaces it; nothing fires by itself:
    // finishOnTimers reads the armed ids and waits the period itself.
    void arm(int id, int periodMs) override { m_armed[id] = periodMs; }
    void kill(int id) override { m_armed.remove(id); }
    bool isArmed(int id) const { return m_armed.contains(id); }
    int period(int id) const { return m_armed.value(id); }

private:
    // Timer id to period in milliseconds, for the armed timers only.
    QMap<int, int> m_armed;
};

// Where the installer can run it is shown, not started: the user runs it when convenient.
class PrintingLauncher final : public Launcher {
public:
    explicit PrintingLauncher(const CliContext &context)
        : m_context(context)
    { }
    bool openFile(const QString &path) override
    {
        // A missing path or a directory is a failed launch; for an existing file only the path is
        // printed, and true tells the caller the installer was handled.
        if (!QFileInfo(path).isFile())
            return false;
        m_context.out << "Instalator: " << QDir::toNativeSeparators(path) << '\n';
        m_context.out.flush();
        return true;
    }

private:
    // Held by reference: the launcher is local to finishOnTimers, so the context outlives it.
    const CliContext &m_context;
};

struct Options {
    bool checkOnly = false;
};

// False when the command ends here; status says how.
bool readOptions(const CliContext &context, const QStringList &args, Options &options, int &status)
{
    // Neither option takes a value, so "--check=1" arrives with a value and is refused below.
    CliOptionReader reader({ QCommandLineOption(QStringLiteral("check")), QCommandLineOption(QStringLiteral("help")) }, args);
    while (!reader.atEnd()) {
        const CliOptionUse use = reader.next();
        if (use.name == u"help" && !use.value) {
            status = cliHelp(context, UpdateHelp);
            return false;
        }
        if (use.name == u"check" && !use.value) {
            options.checkOnly = true;
            continue;
        }
        // Unknown options, positional arguments and flags given a value all end here, reported as
        // written in full.
        status = cliFail(context, CliUsageError, QStringLiteral("nieoczekiwany argument: %1").arg(use.argument));
        return false;
    }
    return true;
}

void printOffer(const CliContext &context, const UpdateCheckResult &result)
{
    // Nothing is printed without a recorder or without the server's versions.
    if (!result.connected || !result.server)
        return;
    if (result.offered.image)
        context.out << "Do zaktualizowania: obraz dysku z aplikacją (1." << result.server->image << ")\n";
    if (result.offered.firmware)
        context.out << "Do zaktualizowania: oprogramowanie urządzenia (1." << result.server->firmware << ")\n";
    if (!result.offered.image && !result.offered.firmware)
        context.out << "Brak aktualizacji dla tego rejestratora.\n";
    context.out.flush();
}

bool fetchFailed(const std::optional<FetchResult> &result)
{
    // An empty result means the file was not fetched, which is not a failure; only an attempted
    // fetch that did not end in Ok counts.
    return result && *result != FetchResult::Ok;
}

// Timers 2 and 7 as the window would run them; the status of the command.
int finishOnTimers(
    const CliContext &context, UpdateContext &update, CliTimers &timers, HidPort &port, DriveFinder &drives)
{
    // Each pass runs the step of one armed timer after pausing for its period: the firmware
    // reconnect has precedence over the installer search. After Written the loop looks at the
    // timers again, so whatever the step left armed decides the next pass; the loop ends when none
    // is armed.
    PrintingLauncher launcher(context);
    // Forever marks the installer wait as not started; the first installer pass sets it to 60 s
    // from then, so the minute counts from the first search, not from the start of the command.
    QDeadlineTimer installerDeadline(QDeadlineTimer::Forever);
    for (;;) {
        if (timers.isArmed(FirmwareReconnectTimer)) {
            update.pause(timers.period(FirmwareReconnectTimer));
            switch (reconnectAndWriteFirmware(update, port)) {
            case FirmwareReconnect::Written:
                break;
            case FirmwareReconnect::WriteFailed:
                return cliFail(context, CliDeviceError,
                    QStringLiteral("Nie udało się zapisać oprogramowania urządzenia."));
            case FirmwareReconnect::NoAnswer:
                return cliFail(context, CliDeviceError, StuckInBootloaderText);
            }
        } else if (timers.isArmed(InstallerTimer)) {
            if (installerDeadline.isForever())
                installerDeadline.setRemainingTime(InstallerWaitMs);
            if (installerDeadline.hasExpired())
                return cliFail(context, CliDeviceError, QStringLiteral("Nie znaleziono dysku rejestratora z instalatorem."));
            update.pause(timers.period(InstallerTimer));
            // Any result other than NotYet ends the command with CliOk.
            if (runInstaller(update, drives, launcher) != InstallerSearch::NotYet)
                return CliOk;
        } else {
            return CliOk;
        }
    }
}

} // namespace

// Options first, then the data directory, the guard against a running program, the data folder
// lock and only then the recorder, so a refused command leaves the device untouched.
int runUpdate(const CliContext &context, const QStringList &args)
{
    int status = CliOk;
    Options options;
    if (!readOptions(context, args, options, status))
        return status;
    if (!QDir(context.dataDir).exists())
        return cliFail(context, CliDataError, QStringLiteral("brak katalogu %1").arg(context.dataDir));
    const auto guard = takeRecorderGuard(context, status);
    // On null, takeRecorderGuard has already set status.
    if (!guard)
        return status;
    // The update's files are downloaded into the data folder, and the
    // window's end deletes whatever it finds of them there.
    const auto folderLock = takeDataFolderLock(context, context.dataDir, status);
    if (!folderLock)
        return status;

    // ActivityLog writes into Log; the result of mkdir is ignored, so an existing directory is
    // fine.
    QDir(context.dataDir).mkdir(QStringLiteral("Log"));
    ActivityLog log(context.dataDir);
    const auto port = createHidPort();
    const auto drives = createDriveFinder();
    RecorderSession session;
    // A null link with status still CliOk means no recorder was found; the check still runs and
    // reports connected as false.
    session.connectedLink = openRecorderForCommand(context, *port, *drives, status);
    if (status != CliOk)
        return status;
    CliMainView view(context);
    // Every question is answered Yes, or No with --check, so --check never downloads or writes.
    CliPrompter prompter(context, options.checkOnly ? PromptAnswer::No : PromptAnswer::Yes);
    CliTimers timers;
    UpdateContext update { session, view, prompter, timers, log, QDir(context.dataDir).absolutePath() };
    if (session.connectedLink)
        view.appendMessage(connectedStatusText(*session.connectedLink));

    const auto downloader = createNetworkDownloader();
    const UpdateCheckResult result = checkForUpdates(update, *downloader, updateServerUrl());
    if (options.checkOnly)
        printOffer(context, result);
    // Failed when the version list did not arrive, gave no server versions, or an attempted image
    // or firmware download did not end in Ok.
    const bool downloadFailed = result.versionFetch != FetchResult::Ok || !result.server
        || fetchFailed(result.imageFetch) || fetchFailed(result.firmwareFetch);
    // A recorder sent into its bootloader gets its firmware and is sent back
    // to it whatever failed before, as in the window: leaving it there would
    // leave it without a working firmware.
    if (!result.bootloaderEntered) {
        // Without the bootloader every failure ends here after the leftovers are deleted; a failed
        // download returns CliDataError without a message of its own.
        if (downloadFailed) {
            deleteUpdateLeftovers(update.dataDir);
            return CliDataError;
        }
        // With --check a missing recorder is not an error; printOffer has then printed nothing.
        if (!result.connected && !options.checkOnly) {
            deleteUpdateLeftovers(update.dataDir);
            return cliFail(context, CliDeviceError, QStringLiteral("Nie połączony"));
        }
        if ((result.chosen.image && !result.imageWritten) || (result.chosen.firmware && !result.firmwareWritten)) {
            deleteUpdateLeftovers(update.dataDir);
            return cliFail(context, CliDeviceError, QStringLiteral("Błąd komunikacji!"));
        }
    }
    // Reached after the bootloader was entered even when something failed before, so the firmware
    // is written and the recorder leaves the bootloader.
    status = finishOnTimers(context, update, timers, *port, *drives);
    // As at the program's end: nothing of the update stays in the data directory.
    deleteUpdateLeftovers(update.dataDir);
    // Leftovers are deleted before the connection is closed, on every path that reaches here.
    closeConnection(session, view);
    // Reachable only after the bootloader was entered, since otherwise the checks above already
    // returned. Example: the image download failed, the firmware was written and the timers ended
    // with CliOk; the command then returns CliDataError with this message, or CliDeviceError when
    // the image failed while writing.
    if (status == CliOk && result.chosen.image && !result.imageWritten)
        return cliFail(context, downloadFailed ? CliDataError : CliDeviceError,
            QStringLiteral("Aktualizacja nieudana: obraz dysku z aplikacją nie został uaktualniony. Oprogramowanie "
                           "urządzenia zapisano, rejestrator wyszedł z trybu bootloader."));
    return status;
}
