#include "controllers/recorder_controller.h"

#include "device/connection.h"
#include "device/download.h"
#include "device/recorder_clock.h"
#include "device/recorder_session.h"
#include "platform/gui_call.h"
#include "platform/prompter.h"
#include "platform/timers.h"
#include "store/data_files.h"

RecorderController::RecorderController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

RecorderController::~RecorderController()
{
    if (m_downloadThread.joinable()) {
        closeGuiCalls();
        m_downloadThread.join();
    }
}

void RecorderController::waitForDownload()
{
    if (m_downloadThread.joinable())
        m_downloadThread.join();
}

void RecorderController::connectRecorder()
{
    if (m_services.session.connectedLink) {
        m_services.prompter.warn(QStringLiteral("Już połączono!"), QStringLiteral("Błąd"), true);
        return;
    }
    // The search for the recorder is not built yet: nothing to connect to.
}

void RecorderController::disconnectRecorder()
{
    for (int id : { ConnectTimer, DeviceSearchTimer, CardPollTimer })
        m_services.timers.kill(id);
    closeConnection(m_services.session, m_services.view);
}

void RecorderController::download()
{
    // The working controls are disabled while a download runs; a second
    // request meanwhile has nothing to do.
    if (m_downloading)
        return;
    if (m_downloadThread.joinable())
        m_downloadThread.join();
    m_downloading = true;
    m_downloadThread = std::thread([this] {
        runDownload();
        m_downloading = false;
    });
}

void RecorderController::runDownload()
{
    Services &s = m_services;
    const GuiCall onGuiThread = queuedGuiCall(this);
    DownloadContext context { s.db, s.session, s.view, s.prompter, s.log, &s.timers, onGuiThread };
    const DownloadResult result = downloadEvents(context);
    // Records merged before a read error are real events too: keep them.
    if (result.outcome == DownloadOutcome::Finished || result.outcome == DownloadOutcome::ReadError)
        onGuiThread([&] { saveAll(s.db, s.prompter, s.log); });
}

void RecorderController::syncClock()
{
    const auto &link = m_services.session.connectedLink;
    if (!link) {
        m_services.prompter.show({ QStringLiteral("Nie połączony"), QStringLiteral("Błąd"), PromptIcon::Error,
            PromptButtons::Ok, true, false });
        return;
    }
    // Nobody is told of a failure: the line with the new date has been shown.
    setRecorderClock(*link, m_services.clock, m_services.view);
}

void RecorderController::timerTick(int id)
{
    // The search, connection, card poll and installer steps are not built
    // yet: a tick stops its timer.
    m_services.timers.kill(id);
}
