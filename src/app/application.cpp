#include "app/application.h"

#include "platform/activity_log.h"
#include "app/single_instance.h"
#include "update/update_leftovers.h"
#include "platform/instance_guard.h"
#include "platform/timers.h"
#include "store/data_files.h"
#include "ui/dispatcher.h"
#include "ui/list_fills.h"
#include "ui/main_window.h"

#include <QDir>
#include <QTableWidget>

Application::Application(const QString &dataDir, const Services &services)
    : m_dataDir(QDir(dataDir).absolutePath())
    , m_services(services)
{ }

Application::~Application()
{
    shutdown();
}

bool Application::start()
{
    if (!claimSingleInstance(m_services.guard, m_services.prompter))
        return false;
    m_running = true;

    // The log object exists before loading only so that malformed lines of
    // users.txt land in the previous run's log1.txt, which the rotation below
    // then keeps as log2.txt.
    m_log = std::make_unique<ActivityLog>(m_dataDir, m_services.clock);
    m_db = std::make_unique<Database>();
    loadDataFiles(*m_db, m_dataDir, m_log.get());

    m_window = std::make_unique<MainWindow>(*m_db, m_dataDir);
    m_dispatcher = std::make_unique<Dispatcher>(Dispatcher::Services { *m_db, m_session, *m_window,
        m_services.prompter, m_services.timers, m_services.launcher, *m_log, m_dataDir });
    connect(m_window.get(), &MainWindow::closeRequested, this, &Application::shutdown, Qt::QueuedConnection);
    m_window->show();

    m_log->rotate();
    m_log->logCode(ActivityAppStarted);

    fillMonthTree(m_window->monthTree, *m_db);
    fillMonthCombo(m_window->monthCombo);
    fillYearCombo(m_window->yearCombo, *m_db);
    m_window->reportList.widget->show();
    m_services.timers.arm(TooltipTimer, TooltipPeriodMs);
    m_services.timers.arm(HintTimer, HintPeriodMs);
    fillReportList(m_window->reportList, *m_db);
    m_services.timers.arm(DeviceSearchTimer, FirstDeviceSearchDelayMs);
    return true;
}

void Application::timerTick(int id)
{
    if (m_dispatcher)
        m_dispatcher->timerTick(id);
}

void Application::shutdown()
{
    if (!m_running)
        return;
    m_running = false;

    deleteUpdateLeftovers(m_dataDir);
    m_services.timers.kill(CardPollTimer);
    // Nothing else ticks into a window that is going away.
    for (int id :
        { FirmwareReconnectTimer, ConnectTimer, DeviceSearchTimer, TooltipTimer, HintTimer, InstallerTimer })
        m_services.timers.kill(id);
    if (m_db) {
        saveAll(*m_db, m_services.prompter, *m_log);
    }
    if (m_session.connectedLink) {
        if (m_dispatcher && m_dispatcher->hooks.disconnectRecorder)
            m_dispatcher->hooks.disconnectRecorder();
        m_session.connectedLink.reset();
    }
    m_dispatcher.reset();
    m_window.reset();
    m_db.reset();
    m_log->logCode(ActivityAppEnding);
    m_log.reset();
    m_services.guard.release();
    if (onQuit)
        onQuit();
}
