// The program: the data directory is the working directory at start, or the
// XDG data folder for a start from the desktop menu (app/data_directory.h).

#include "device/drive_finder.h"
#include "device/hid_port.h"
#include "platform/clock.h"
#include "platform/instance_guard.h"
#include "ui/desktop_launcher.h"
#include "platform/qt_timers.h"
#include "platform/termination_signals.h"
#include "app/application.h"
#include "app/data_directory.h"
#include "app/program_help.h"
#include "ui/message_box_prompter.h"
#include "platform/qt_translation.h"
#include "update/network_downloader.h"
#include "update/update_files.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (asksForHelp(argc, argv)) {
        const QByteArray help = programHelpText();
        std::fwrite(help.constData(), 1, size_t(help.size()), stdout);
        return 0;
    }
    // A signal before the records are loaded ends the process at once.
    catchTerminationSignals();
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zegarnik"));
    installQtPolishTranslation();
    // The window's end runs the shutdown sequence, which quits.
    QApplication::setQuitOnLastWindowClosed(false);

    const std::unique_ptr<InstanceGuard> guard = createLockFileGuard();
    MessageBoxPrompter prompter;
    QtTimers timers;
    const std::unique_ptr<Launcher> launcher = createDesktopLauncher();
    const std::unique_ptr<HidPort> hidPort = createHidPort();
    const std::unique_ptr<DriveFinder> drives = createDriveFinder();

    const std::unique_ptr<Downloader> downloader = createNetworkDownloader();

    Application app(chooseDataDirectory(QCoreApplication::arguments(), QDir::currentPath()),
        { *guard, prompter, timers, *launcher, systemClock(), *hidPort, *drives, *downloader, updateServerUrl() });
    timers.onTick = [&app](int id) { app.timerTick(id); };
    app.onQuit = [] { QCoreApplication::exit(0); };
    if (!app.start())
        return 0;
    // A signal may come while a message box or dialog runs its own event loop
    // inside a controller's slot (the greeting after a connect, say): shutting
    // down there would destroy that controller under the slot still running.
    // So every loop ends first, and the shutdown runs once they have unwound.
    callOnTerminationSignal(&app, [] { QCoreApplication::exit(0); });
    const int status = QApplication::exec();
    app.shutdown();
    return status;
}
