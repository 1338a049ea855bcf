/*
 * Wraps each step of the update in a call handed to the GUI or recorder thread through
 * UpdateContext. gui() and recorder() share one interrupted flag: the first refused call sets it,
 * and from then on neither hands anything over, so show() returns No and connectedLink() returns
 * null. The composite steps are built only from these two.
 */
#include "update/update_steps.h"

#include "device/connection.h"
#include "device/device_link.h"
#include "device/recorder_session.h"
#include "device/recorder_update.h"
#include "device/registers.h"
#include "platform/main_view.h"
#include "platform/timers.h"
#include "update/update_context.h"

bool UpdateSteps::gui(const std::function<void()> &work)
{
    // Once interrupted, the work is not even offered; true means it ran.
    if (!m_interrupted && !c.onGuiThread(work))
        m_interrupted = true;
    return !m_interrupted;
}

bool UpdateSteps::recorder(const std::function<void()> &work)
{
    if (!m_interrupted && !c.onRecorderThread(work))
        m_interrupted = true;
    return !m_interrupted;
}

void UpdateSteps::message(const QString &text)
{
    gui([&] { c.view.appendMessage(text); });
}

PromptAnswer UpdateSteps::show(const Prompt &prompt)
{
    // No is returned when the prompt could not be shown, so a refused call never reads as consent.
    PromptAnswer answer = PromptAnswer::No;
    gui([&] { answer = c.prompter.show(prompt); });
    return answer;
}

void UpdateSteps::setControlsEnabled(bool enabled)
{
    gui([&] { c.view.setControlsEnabled(enabled); });
}

void UpdateSteps::showProgress(bool visible)
{
    gui([&] { c.view.showProgress(visible); });
}

void UpdateSteps::setProgress(int percent)
{
    gui([&] { c.view.setProgress(percent); });
}

void UpdateSteps::restoreStatusText()
{
    gui([&] { c.view.restoreStatusText(); });
}

void UpdateSteps::armTimer(int id, int periodMs)
{
    gui([&] { c.timers.arm(id, periodMs); });
}

void UpdateSteps::killTimer(int id)
{
    gui([&] { c.timers.kill(id); });
}

std::shared_ptr<DeviceLink> UpdateSteps::connectedLink()
{
    std::shared_ptr<DeviceLink> link;
    gui([&] { link = c.session.connectedLink; });
    return link;
}

void UpdateSteps::disconnectRecorder()
{
    std::shared_ptr<DeviceLink> link;
    // The device is reset on the calling thread only when the recorder thread refuses the call, so
    // it is closed either way.
    gui([&] { link = detachConnection(c.session, c.view); });
    // Closed where the exchanges run, after whatever exchange is running on it.
    if (link && !recorder([&] { link->device.reset(); }))
        link->device.reset();
}

bool UpdateSteps::writeFirmwareAndLeaveBootloader(const std::shared_ptr<DeviceLink> &link)
{
    setControlsEnabled(false);
    bool failed = true;
    RecorderUpdateContext writing { c.view, c.prompter, c.log, c.onGuiThread };
    recorder([&] {
        // The bootloader is left even after a failed write; both run inside one recorder call.
        failed = writeFirmware(*link, c.filePath("firmware.bin"), writing);
        leaveBootloader(*link);
    });
    setControlsEnabled(true);
    // Cleared whatever the write gave, before the disconnect.
    gui([&] { c.session.firmwareUpdatePending = false; });
    disconnectRecorder();
    // False after a refused call even when the write itself reported no failure.
    return !failed && !m_interrupted;
}

void UpdateSteps::warnOfInstaller()
{
    show({ QStringLiteral("Za chwilę powinnien uruchomić się instalator - nie odłączaj urządzenia."),
        QStringLiteral("Informacja"), PromptIcon::Warning, PromptButtons::Ok, true, false });
}
