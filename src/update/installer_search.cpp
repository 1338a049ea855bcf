#include "update/installer_search.h"

#include "device/drive_finder.h"
#include "platform/launcher.h"
#include "platform/timers.h"
#include "update/update_context.h"
#include "update/update_leftovers.h"
#include "update/update_steps.h"

#include <QDir>
#include <optional>

bool runInstaller(UpdateContext &c, DriveFinder &drives, Launcher &launcher)
{
    UpdateSteps steps(c);
    steps.killTimer(InstallerTimer);
    steps.message(QStringLiteral("Szukanie pliku instalatora..."));
    // The drive is looked for where the recorder's other I/O runs.
    std::optional<QString> drive;
    steps.recorder([&] { drive = drives.findRecorderDrive(); });
    bool started = false;
    if (drive)
        steps.gui([&] { started = launcher.openFile(QDir(*drive).filePath(QLatin1String(InstallerFileName))); });
    if (steps.interrupted())
        return false;
    if (!started) {
        steps.armTimer(InstallerTimer, InstallerRetryDelayMs);
        return false;
    }
    deleteUpdateLeftovers(c.dataDir);
    steps.killTimer(CardPollTimer);
    return true;
}
