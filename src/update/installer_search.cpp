/*
 * Looks on the recorder's drive for the installer, starts it on Windows, and decides whether timer
 * 7 must fire again. The drive is looked up in the recorder step and the launch runs in the GUI
 * step. An interruption returns NotYet at once.
 */
#include "update/installer_search.h"

#include "device/drive_finder.h"
#include "platform/launcher.h"
#include "platform/timers.h"
#include "update/update_context.h"
#include "update/update_leftovers.h"
#include "update/update_steps.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

#ifdef Q_OS_WIN
constexpr bool InstallerRunsHere = true;
#else
constexpr bool InstallerRunsHere = false;
#endif

} // namespace

InstallerSearch runInstaller(UpdateContext &c, DriveFinder &drives, Launcher &launcher)
{
    UpdateSteps steps(c);
    steps.killTimer(InstallerTimer);
    steps.message(QStringLiteral("Szukanie pliku instalatora..."));
    // The drive is looked at where the recorder's other I/O runs.
    std::optional<QString> installer;
    steps.recorder([&] {
        const std::optional<QString> drive = drives.findRecorderDrive();
        // Without a drive the path stays empty and the file test is skipped.
        const QString path = drive ? QDir(*drive).filePath(QLatin1String(InstallerFileName)) : QString();
        if (drive && QFileInfo(path).isFile())
            installer = path;
    });
    bool started = false;
    if (installer && InstallerRunsHere)
        steps.gui([&] { started = launcher.openFile(*installer); });
    if (steps.interrupted())
        return InstallerSearch::NotYet;
    if (!installer || (InstallerRunsHere && !started)) {
        steps.armTimer(InstallerTimer, InstallerRetryDelayMs);
        return InstallerSearch::NotYet;
    }
    // Reached only once the installer exists and, on Windows, has started.
    deleteUpdateLeftovers(c.dataDir);
    if (!InstallerRunsHere) {
        steps.message(RecorderUpdatedText);
        return InstallerSearch::RecorderUpdated;
    }
    // The card poll stops because the caller then shuts the program down.
    steps.killTimer(CardPollTimer);
    return InstallerSearch::Started;
}
