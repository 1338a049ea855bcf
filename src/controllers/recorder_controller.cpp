#include "controllers/recorder_controller.h"

#include "device/connection.h"
#include "device/device_link.h"
#include "device/download.h"
#include "device/drive_finder.h"
#include "device/recorder_clock.h"
#include "device/recorder_map.h"
#include "device/recorder_session.h"
#include "device/registers.h"
#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/gui_call.h"
#include "platform/main_view.h"
#include "platform/prompter.h"
#include "platform/timers.h"
#include "store/data_files.h"
#include "store/edit_prompts.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using LinkPtr = std::shared_ptr<DeviceLink>;

// The recorder needs a moment after the open before it takes the next frame.
constexpr auto SettleAfterOpen = std::chrono::milliseconds(100);

struct PollResult {
    bool failed = true;
    CardBytes card {};
};

struct AfterOpen {
    bool bootloader = false;
};

bool noCard(const CardBytes &card)
{
    return std::all_of(card.begin(), card.end(), [](uint8_t b) { return b == 0; });
}

} // namespace

RecorderController::RecorderController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

RecorderController::~RecorderController()
{
    // A download waiting for this thread would wait for ever.
    if (m_downloading)
        closeGuiCalls();
    m_worker.stop();
}

void RecorderController::stopRecorderThread()
{
    m_worker.stop();
    m_downloading = false;
    m_opening = false;
    m_polling = false;
}

// --- The search: drive switch (timer 4), open (timer 3), greeting ---------

void RecorderController::connectRecorder()
{
    if (m_services.session.connectedLink) {
        m_services.prompter.warn(QStringLiteral("Już połączono!"), QStringLiteral("Błąd"), true);
        return;
    }
    switchDriveToHid(false);
}

void RecorderController::switchDriveToHid(bool fromTimer)
{
    m_services.view.setStatusText(QStringLiteral("Szukanie urządzenia..."));
    const int search = m_search;
    DriveFinder &drives = m_services.drives;
    // A drive was found but the switch could not be written to it.
    m_worker.post<bool>(
        [&drives] {
            const std::optional<QString> drive = drives.findRecorderDrive();
            return drive && !requestHidMode(*drive);
        },
        [this, search, fromTimer](const bool &switchFailed) {
            if (search != m_search)
                return;
            if (switchFailed) {
                if (fromTimer)
                    m_services.log.logCode(ActivityHidModeRequestFailed);
                m_services.prompter.warn(QStringLiteral("Błąd wejścia w tryb HID"), QStringLiteral("Błąd"), true);
            }
            // Also without a drive: a recorder already in HID mode shows none.
            // (The message box is modal: a disconnect meanwhile ends the search.)
            if (search == m_search)
                m_services.timers.arm(ConnectTimer, ConnectDelayMs);
        });
}

void RecorderController::openConnection()
{
    if (m_opening || m_services.session.connectedLink)
        return;
    m_opening = true;
    const int search = m_search;
    HidPort &port = m_services.port;
    m_worker.post<LinkPtr>([&port] { return openDeviceLink(port); },
        [this, search](const LinkPtr &link) {
            m_opening = false;
            if (search != m_search || m_services.session.connectedLink) {
                closeDevice(link);
                return;
            }
            connectionOpened(link);
        });
}

void RecorderController::connectionOpened(const LinkPtr &link)
{
    Services &s = m_services;
    if (!link->device) {
        s.view.setStatusText(QStringLiteral("Rozłączony"));
        s.timers.arm(DeviceSearchTimer, DeviceSearchDelayMs);
        s.log.logCode(ActivityHidOpenFailed);
        return;
    }
    attachConnection(s.session, s.view, link);
    if (s.session.firmwareUpdatePending || link->firmwareMajor == BootloaderMarker)
        s.session.firmwareUpdatePending = false;
    else
        greet(link);
    if (s.session.connectedLink != link)
        return; // disconnected while the greeting was open

    // A card read while nobody polled is dropped; the version is asked for
    // again because the bootloader is never polled.
    const int search = m_search;
    m_worker.post<AfterOpen>(
        [link] {
            std::this_thread::sleep_for(SettleAfterOpen);
            CardBytes dropped {};
            takeCardNumber(*link, dropped);
            uint8_t version[2] = {};
            queryVersion(*link, version);
            return AfterOpen { version[0] == BootloaderMarker };
        },
        [this, search, link](const AfterOpen &after) {
            if (search == m_search && m_services.session.connectedLink == link && !after.bootloader
                && !m_downloading)
                m_services.timers.arm(CardPollTimer, CardPollPeriodMs);
        });
}

void RecorderController::greet(const LinkPtr &link)
{
    Prompter &prompter = m_services.prompter;
    prompter.show({ QStringLiteral("Pomyślnie połączono z urządzeniem!"), QStringLiteral("Połączenie"),
        PromptIcon::Information, PromptButtons::Ok, false, true });
    const QuestionFlags topMost { false, true };
    if (confirmed(prompter, QStringLiteral("Czy chcesz zsynchronizować czas urządzenia z czasem lokalnym?"), topMost))
        setClock(link);
    if (confirmed(prompter, QStringLiteral("Czy chcesz pobrać zdarzenia z pamięci urządzenia do bazy lokalnej?"),
            topMost))
        // Started once the connection is in place, as a posted command.
        QMetaObject::invokeMethod(this, &RecorderController::download, Qt::QueuedConnection);
}

void RecorderController::disconnectRecorder()
{
    for (int id : { ConnectTimer, DeviceSearchTimer, CardPollTimer })
        m_services.timers.kill(id);
    ++m_search;
    closeLink();
}

void RecorderController::closeLink()
{
    if (const LinkPtr link = detachConnection(m_services.session, m_services.view))
        closeDevice(link);
}

// On the recorder thread, after whatever exchange is running on the device;
// here when that thread has ended (the shutdown).
void RecorderController::closeDevice(const LinkPtr &link)
{
    if (!m_worker.post([link] { link->device.reset(); }))
        link->device.reset();
}

// --- The card poll (timer 1) ------------------------------------------------

void RecorderController::pollCard()
{
    const LinkPtr link = m_services.session.connectedLink;
    // One poll at a time: a silent recorder takes longer than a period.
    if (!link || m_polling || m_downloading)
        return;
    m_polling = true;
    m_worker.post<PollResult>(
        [link] {
            PollResult result;
            result.failed = takeCardNumber(*link, result.card);
            return result;
        },
        [this, link](const PollResult &result) {
            m_polling = false;
            cardPolled(link, result.failed, result.card);
        });
}

void RecorderController::cardPolled(const LinkPtr &link, bool failed, const CardBytes &card)
{
    Services &s = m_services;
    if (s.session.connectedLink != link)
        return; // disconnected meanwhile
    if (failed) {
        // The recorder is on its way into the bootloader: silence is expected.
        if (s.session.firmwareUpdatePending)
            return;
        s.timers.kill(CardPollTimer);
        closeLink();
        s.prompter.warn(QStringLiteral("Błąd komunikacji!"), QStringLiteral("Błąd"));
        return;
    }
    if (noCard(card))
        return;
    s.timers.kill(CardPollTimer);
    emit cardRead(card);
    // A download started meanwhile arms the poll when it ends.
    if (s.session.connectedLink == link && !m_downloading)
        s.timers.arm(CardPollTimer, CardPollPeriodMs);
}

// --- Download and clock -----------------------------------------------------

void RecorderController::download()
{
    // The working controls are disabled while a download runs; a second
    // request meanwhile has nothing to do.
    if (m_downloading)
        return;
    m_downloading = true;
    m_worker.post([this] { runDownload(); }, [this] { m_downloading = false; });
}

// On the recorder thread: the download reads the recorder itself and reaches
// the records and the window through GUI calls.
void RecorderController::runDownload()
{
    Services &s = m_services;
    const GuiCall onGuiThread = queuedGuiCall(this);
    DownloadContext context { s.db, s.session, s.view, s.prompter, s.log, &s.timers, onGuiThread,
        WindowChunksPerGuiCall };
    const DownloadResult result = downloadEvents(context);
    // Records merged before a read error are real events too: keep them.
    if (result.outcome == DownloadOutcome::Finished || result.outcome == DownloadOutcome::ReadError)
        onGuiThread([&] { saveAll(s.db, s.prompter, s.log); });
}

void RecorderController::syncClock()
{
    const LinkPtr link = m_services.session.connectedLink;
    if (!link) {
        m_services.prompter.show({ QStringLiteral("Nie połączony"), QStringLiteral("Błąd"), PromptIcon::Error,
            PromptButtons::Ok, true, false });
        return;
    }
    setClock(link);
}

// Nobody is told of a failure: the line with the new date is shown anyway.
// The read, the PC's time and the write run as one job: an exchange queued
// between them (a download answered Yes in the greeting) would make the time
// written stale. The lines come back once the job is done.
void RecorderController::setClock(const LinkPtr &link)
{
    const Clock &clock = m_services.clock;
    m_worker.post<ClockSetting>(
        [link, &clock] {
            const ClockSetting setting = prepareClockSetting(*link, clock);
            sendRecorderClock(*link, setting.newTime);
            return setting;
        },
        [this](const ClockSetting &setting) {
            for (const QString &line : setting.lines())
                m_services.view.appendMessage(line);
        });
}

GuiCall RecorderController::recorderThreadCall()
{
    return [this](const std::function<void()> &work) { return m_worker.runAndWait(work); };
}

void RecorderController::timerTick(int id)
{
    switch (id) {
    case DeviceSearchTimer:
        m_services.timers.kill(DeviceSearchTimer);
        switchDriveToHid(true);
        return;
    case ConnectTimer:
        m_services.timers.kill(ConnectTimer);
        openConnection();
        return;
    case CardPollTimer:
        pollCard();
        return;
    default:
        return;
    }
}
