// zegarnik-cli download, set-clock and info: the recorder found as the program
// finds it (hidapi, or the simulator through ZEGARNIK_SIMULATOR).

#include "cli/device_commands.h"

#include "cli/device_cli_support.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/download.h"
#include "device/hid_port.h"
#include "device/recorder_clock.h"
#include "device/recorder_session.h"
#include "device/registers.h"
#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/instance_guard.h"
#include "store/data_files.h"
#include "store/event_file.h"
#include "store/records.h"

#include <QDir>
#include <optional>

namespace {

const QString NotConnected = QStringLiteral("Nie połączony");

// The program polls the recorder once a second while it runs; a second user
// of the link would take its replies. So every device command waits its turn
// behind the program's single-instance guard.
std::unique_ptr<InstanceGuard> takeGuard(const CliContext &context, int &status)
{
    auto guard = createLockFileGuard(context.instanceName);
    if (guard->tryAcquire())
        return guard;
    status = cliFail(context, CliDataError, QStringLiteral("Aplikacja Zegarnik jest już uruchomiona!"));
    return nullptr;
}

bool takesNoArguments(const CliContext &context, const QStringList &args, int &status)
{
    if (args.isEmpty())
        return true;
    status = cliFail(context, CliUsageError, QStringLiteral("nieoczekiwany argument: %1").arg(args.first()));
    return false;
}

std::shared_ptr<DeviceLink> openRecorder()
{
    auto port = createHidPort();
    auto link = openDeviceLink(*port);
    return link->device ? link : nullptr;
}

// The common start of the commands that only talk to the recorder: no
// arguments, the guard held for the command's length, an open recorder.
struct RecorderCommand {
    std::unique_ptr<InstanceGuard> guard;
    std::shared_ptr<DeviceLink> link;
};

std::optional<RecorderCommand> startRecorderCommand(
    const CliContext &context, const QStringList &args, int &status)
{
    if (!takesNoArguments(context, args, status))
        return std::nullopt;
    RecorderCommand session { takeGuard(context, status), nullptr };
    if (!session.guard)
        return std::nullopt;
    session.link = openRecorder();
    if (!session.link) {
        status = cliFail(context, CliDeviceError, NotConnected);
        return std::nullopt;
    }
    return session;
}

} // namespace

int runDownload(const CliContext &context, const QStringList &args)
{
    int status = CliOk;
    if (!takesNoArguments(context, args, status))
        return status;
    if (!QDir(context.dataDir).exists())
        return cliFail(context, CliDataError, QStringLiteral("brak katalogu %1").arg(context.dataDir));
    const auto guard = takeGuard(context, status);
    if (!guard)
        return status;

    Database db;
    // The program's log of this directory, appended to; rotating is the program's start-up.
    QDir(context.dataDir).mkdir(QStringLiteral("Log"));
    ActivityLog log(context.dataDir);
    loadDataFiles(db, context.dataDir, &log);
    RecorderSession session;
    session.connectedLink = openRecorder();
    CliMainView view(context);
    CliPrompter prompter(context);
    DownloadContext download { db, session, view, prompter, log };
    const DownloadResult result = downloadEvents(download);
    if (result.outcome == DownloadOutcome::NotConnected)
        return CliDeviceError;
    // Records merged before a read error are real events too: keep them.
    const bool saveFailed = saveEvents(db, prompter);
    if (result.outcome == DownloadOutcome::ReadError)
        return CliDeviceError;
    return saveFailed ? CliDataError : CliOk;
}

int runSetClock(const CliContext &context, const QStringList &args)
{
    int status = CliOk;
    const auto session = startRecorderCommand(context, args, status);
    if (!session)
        return status;
    const auto &link = session->link;
    CliMainView view(context);
    if (setRecorderClock(*link, systemClock(), view))
        return cliFail(context, CliDeviceError, QStringLiteral("Błąd komunikacji!"));
    return CliOk;
}

int runInfo(const CliContext &context, const QStringList &args)
{
    int status = CliOk;
    const auto session = startRecorderCommand(context, args, status);
    if (!session)
        return status;
    const auto &link = session->link;
    uint8_t version[2];
    if (queryVersion(*link, version))
        return cliFail(context, CliDeviceError, QStringLiteral("Błąd komunikacji!"));
    context.out << link->productString << '\n' << connectedStatusText(*link) << '\n';
    context.out.flush();
    return CliOk;
}
