#pragma once
// The real Prompter: a QMessageBox with no owner window, shown on the GUI
// thread also when a worker thread asks.

#include "platform/prompter.h"

#include <memory>

class QMessageBox;

class MessageBoxPrompter final : public Prompter {
public:
    PromptAnswer show(const Prompt &prompt) override;
};

// The box a prompt is shown in, configured but not yet shown.
std::unique_ptr<QMessageBox> createMessageBox(const Prompt &prompt);
