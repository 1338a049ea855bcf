#pragma once
// The steps the update's flows share, each on the thread it belongs to (see
// UpdateContext). Once the GUI side or the recorder thread refuses a call (the
// program is shutting down) every later step does nothing and the flow ends.

#include "platform/prompter.h"

#include <functional>
#include <memory>

class DeviceLink;
struct UpdateContext;

class UpdateSteps {
public:
    explicit UpdateSteps(UpdateContext &context)
        : c(context)
    { }

    bool gui(const std::function<void()> &work);
    bool recorder(const std::function<void()> &work);
    bool interrupted() const { return m_interrupted; }

    void message(const QString &text);
    PromptAnswer show(const Prompt &prompt);
    void setControlsEnabled(bool enabled);
    void showProgress(bool visible);
    void setProgress(int percent);
    void restoreStatusText();
    void armTimer(int id, int periodMs);
    void killTimer(int id);

    std::shared_ptr<DeviceLink> connectedLink();
    // "Rozłączony", the session without its link, the device closed.
    void disconnectRecorder();
    // The firmware into a recorder that runs its bootloader, and back to its
    // firmware: controls off, the write, leaveBootloader whatever the write
    // gave, controls on, firmwareUpdatePending cleared, disconnected.
    // True when the firmware was written.
    bool writeFirmwareAndLeaveBootloader(const std::shared_ptr<DeviceLink> &link);
    // "Za chwilę powinnien uruchomić się instalator...": the search for it follows.
    void warnOfInstaller();

    UpdateContext &c;

private:
    bool m_interrupted = false;
};
