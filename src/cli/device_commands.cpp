// zegarnik-cli download, set-clock and info: the recorder found as the program
// finds it (hidapi, or the simulator through ZEGARNIK_SIMULATOR).

#include "cli/device_commands.h"

#include "cli/data_folder_guard.h"
#include "cli/device_cli_support.h"
#include "cli/option_reader.h"
#include "cli/recorder_open.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/download.h"
#include "device/drive_finder.h"
#include "device/hid_port.h"
#include "device/recorder_clock.h"
#include "device/recorder_session.h"
#include "device/registers.h"
#include "platform/activity_log.h"
#include "platform/clock.h"
#include "store/daily_copies.h"
#include "store/data_files.h"
#include "store/event_file.h"
#include "store/kept_files.h"
#include "store/records.h"

#include <QDir>
#include <optional>

namespace {

// The help texts are printed verbatim by cliHelp; the exit codes they list are CliStatus values.
const char DownloadHelp[]
    = "Użycie: zegarnik-cli [--dir KATALOG] download\n"
      "\n"
      "Pobiera zdarzenia z rejestratora, dopisuje nowe do events.dat w katalogu danych\n"
      "i zapisuje plik; zdarzenia odczytane przed błędem odczytu też są zapisywane.\n"
      "Nie działa, gdy program Zegarnik jest uruchomiony w tej sesji użytkownika.\n"
      "Na czas pobierania blokuje katalog danych (plik zegarnik.lock w nim); nie działa,\n"
      "gdy katalog jest używany przez program Zegarnik innego użytkownika, innego\n"
      "komputera lub inne polecenie.\n"
      "\n"
      "  --help              ta pomoc\n"
      "\n"
      "Kod wyjścia: 0 - zdarzenia pobrane, 1 - błąd wywołania (nieoczekiwany argument),\n"
      "2 - błąd danych (brak katalogu, katalog bez prawa zapisu, nieudany zapis\n"
      "events.dat) lub uruchomiony program Zegarnik, 3 - błąd rejestratora (brak\n"
      "połączenia, błąd odczytu), 4 - katalog danych używany przez inny program Zegarnik.\n";

const char SetClockHelp[]
    = "Użycie: zegarnik-cli [--dir KATALOG] set-clock\n"
      "\n"
      "Ustawia zegar rejestratora na bieżący czas lokalny komputera i wypisuje nową datę.\n"
      "Przedtem odczytuje zegar rejestratora i wypisuje, o ile różnił się od czasu\n"
      "komputera, np. \"Zegar urządzenia różnił się o +1 min 35 s (spieszył się)\" albo\n"
      "\"... o −2 h 5 min (spóźniał się)\": o tyle przesunięte są czasy zdarzeń\n"
      "zapisanych dotąd przez rejestrator. Gdy zegara nie da się odczytać, tego wiersza\n"
      "nie ma, a zegar jest ustawiany tak samo.\n"
      "Nie działa, gdy program Zegarnik jest uruchomiony w tej sesji użytkownika.\n"
      "Katalogu danych nie używa.\n"
      "\n"
      "  --help              ta pomoc\n"
      "\n"
      "Kod wyjścia: 0 - zegar ustawiony, 1 - błąd wywołania (nieoczekiwany argument),\n"
      "2 - uruchomiony program Zegarnik, 3 - błąd rejestratora (brak połączenia,\n"
      "błąd komunikacji).\n";

const char InfoHelp[]
    = "Użycie: zegarnik-cli [--dir KATALOG] info\n"
      "\n"
      "Wypisuje nazwę produktu rejestratora i stan połączenia: wersję oprogramowania\n"
      "urządzenia albo tryb bootloader. Nie działa, gdy program Zegarnik jest uruchomiony\n"
      "w tej sesji użytkownika. Katalogu danych nie używa.\n"
      "\n"
      "  --help              ta pomoc\n"
      "\n"
      "Kod wyjścia: 0 - dane wypisane, 1 - błąd wywołania (nieoczekiwany argument),\n"
      "2 - uruchomiony program Zegarnik, 3 - błąd rejestratora (brak połączenia,\n"
      "błąd komunikacji).\n";

// True when the command goes on: it has no arguments. --help, as the first,
// is answered; anything else is a usage error. status says which.
bool readArguments(const CliContext &context, const QStringList &args, const char *help, int &status)
{
    // No arguments at all is the only way on. Otherwise only the first use the reader returns
    // decides: a --help there with no value prints the help and leaves status CliOk, anything else
    // is a usage error naming that argument, and in both cases the command stops.
    if (args.isEmpty())
        return true;
    CliOptionReader reader({ { QStringLiteral("help"), QString() } }, args);
    const CliOptionUse first = reader.next();
    if (first.name == u"help" && !first.value)
        status = cliHelp(context, help);
    else
        status = cliFail(
            context, CliUsageError, QStringLiteral("nieoczekiwany argument: %1").arg(first.argument));
    return false;
}

// Null, with status set and the reason shown, when no recorder answers.
std::shared_ptr<DeviceLink> openRecorder(const CliContext &context, int &status)
{
    const auto port = createHidPort();
    const auto drives = createDriveFinder();
    // Reset to CliOk so that a null link can be told apart: when openRecorderForCommand set no
    // status, the generic not-connected failure is reported here; otherwise the callee's status
    // stands.
    status = CliOk;
    auto link = openRecorderForCommand(context, *port, *drives, status);
    if (!link && status == CliOk)
        status = cliFail(context, CliDeviceError, QStringLiteral("Nie połączony"));
    return link;
}

// The common start of the commands that only talk to the recorder: no
// arguments, the guard held for the command's length, an open recorder.
struct RecorderCommand {
    // Declared before link, so on destruction the link is released first and the guard last.
    std::unique_ptr<InstanceGuard> guard;
    std::shared_ptr<DeviceLink> link;
};

std::optional<RecorderCommand> startRecorderCommand(
    const CliContext &context, const QStringList &args, const char *help, int &status)
{
    if (!readArguments(context, args, help, status))
        return std::nullopt;
    // The guard is taken before the recorder is opened; on any later failure the session is
    // dropped on return, which releases it.
    RecorderCommand session { takeRecorderGuard(context, status), nullptr };
    if (!session.guard)
        return std::nullopt;
    session.link = openRecorder(context, status);
    if (!session.link)
        return std::nullopt;
    return session;
}

} // namespace

int runDownload(const CliContext &context, const QStringList &args)
{
    int status = CliOk;
    if (!readArguments(context, args, DownloadHelp, status))
        return status;
    // A missing folder is refused here rather than created, unlike the window's data directory.
    if (!QDir(context.dataDir).exists())
        return cliFail(context, CliDataError, QStringLiteral("brak katalogu %1").arg(context.dataDir));
    // The session guard comes first and the folder lock second; both are held until return, which
    // covers the save.
    const auto guard = takeRecorderGuard(context, status);
    if (!guard)
        return status;
    // Before anything is read: the events merged into what another program
    // then overwrites would be lost.
    const auto folderLock = takeDataFolderLock(context, context.dataDir, status);
    if (!folderLock)
        return status;

    Database db;
    // The program's log of this directory, appended to; rotating is the program's start-up.
    QDir(context.dataDir).mkdir(QStringLiteral("Log"));
    ActivityLog log(context.dataDir);
    // Reads the data files into db; each file whose reading skipped something is then named twice,
    // on standard error and in the log.
    loadDataFiles(db, context.dataDir, &log);
    warnOfKeptFiles(context, db);
    logKeptFiles(db, log);
    RecorderSession session;
    // The recorder is opened only after the files are loaded, so when no recorder answers, nothing
    // is written and the locks go on return.
    session.connectedLink = openRecorder(context, status);
    if (!session.connectedLink)
        return status;
    CliMainView view(context);
    CliPrompter prompter(context);
    DownloadContext download { db, session, view, prompter, log };
    const DownloadResult result = downloadEvents(download);
    // NotConnected returns before the daily copy and the save, so events.dat stays as it was.
    if (result.outcome == DownloadOutcome::NotConnected)
        return CliDeviceError;
    // Records merged before a read error are real events too: keep them.
    copyBeforeFirstSaveOfDay(context.dataDir, systemClock(), prompter);
    // A true result from saveEvents is treated as a failed save; the daily copy of the folder is
    // made just before it.
    const bool saveFailed = saveEvents(db, prompter);
    // A read error outranks a failed save: the status is CliDeviceError even when the save failed
    // too.
    if (result.outcome == DownloadOutcome::ReadError)
        return CliDeviceError;
    return saveFailed ? CliDataError : CliOk;
}

int runSetClock(const CliContext &context, const QStringList &args)
{
    int status = CliOk;
    const auto session = startRecorderCommand(context, args, SetClockHelp, status);
    if (!session)
        return status;
    const auto &link = session->link;
    CliMainView view(context);
    // A true result is treated as failure, as with queryVersion below; the lines setRecorderClock
    // sends to the view appear on standard output through appendMessage.
    if (setRecorderClock(*link, systemClock(), view))
        return cliFail(context, CliDeviceError, QStringLiteral("Błąd komunikacji!"));
    return CliOk;
}

int runInfo(const CliContext &context, const QStringList &args)
{
    int status = CliOk;
    const auto session = startRecorderCommand(context, args, InfoHelp, status);
    if (!session)
        return status;
    const auto &link = session->link;
    uint8_t version[2];
    // The version bytes only show that the link answers; the state printed below comes from
    // connectedStatusText on the link, not from these bytes.
    if (queryVersion(*link, version))
        return cliFail(context, CliDeviceError, QStringLiteral("Błąd komunikacji!"));
    // Two lines on standard output: the product string, then the connection state.
    context.out << link->productString << '\n' << connectedStatusText(*link) << '\n';
    context.out.flush();
    return CliOk;
}
