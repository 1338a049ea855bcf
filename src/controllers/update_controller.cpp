/*
 * The update commands and timer ticks go to one serial update worker, so they run one after
 * another. Each job builds a fresh UpdateContext carrying the session, window, log, a queued GUI
 * call and the recorder-thread call. The check is guarded by m_checking, which is cleared when its
 * job comes back. The firmware reconnect and the installer search are posted from timerTick after
 * their timer is killed. A started installer is reported through installerStarted once the search
 * result returns.
 */
#include "controllers/update_controller.h"

#include "platform/timers.h"
#include "update/firmware_reconnect.h"
#include "update/installer_search.h"
#include "update/update_check.h"
#include "update/update_context.h"

UpdateController::UpdateController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

UpdateController::~UpdateController()
{
    stopUpdateThread();
}

void UpdateController::stopUpdateThread()
{
    m_stopping = true;
    m_worker.stop();
    m_checking = false;
}

UpdateContext UpdateController::context()
{
    Services &s = m_services;
    UpdateContext c { s.session, s.view, s.prompter, s.timers, s.log, s.dataDir, queuedGuiCall(this),
        s.onRecorderThread };
    // Set by stopUpdateThread before the worker stops, so a flow running on the update thread can
    // see the shutdown and give up.
    c.stopRequested = [this] { return m_stopping.load(); };
    return c;
}

void UpdateController::checkForUpdates()
{
    // Two checks at once would download into the same files.
    if (m_checking)
        return;
    m_checking = true;
    m_worker.post(
        [this] {
            UpdateContext c = context();
            ::checkForUpdates(c, m_services.downloader, m_services.server);
        },
        [this] { m_checking = false; });
}

void UpdateController::timerTick(int id)
{
    // The tick's flow kills its timer first, on this thread: it is not run twice.
    m_services.timers.kill(id);
    if (id == FirmwareReconnectTimer) {
        m_worker.post([this] {
            UpdateContext c = context();
            reconnectAndWriteFirmware(c, m_services.port);
        });
    } else if (id == InstallerTimer) {
        m_worker.post<InstallerSearch>(
            [this] {
                UpdateContext c = context();
                return runInstaller(c, m_services.drives, m_services.launcher);
            },
            [this](const InstallerSearch &search) {
                if (search == InstallerSearch::Started)
                    emit installerStarted();
            });
    }
}
