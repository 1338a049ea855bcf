#pragma once
// What the device commands show: the window's message lines on standard
// output, message boxes and a progress bar on standard error.

#include "cli/cli.h"
#include "platform/main_view.h"
#include "platform/prompter.h"

#include <memory>

class InstanceGuard;

class CliMainView final : public MainView {
public:
    explicit CliMainView(const CliContext &context)
        : m_context(context)
    { }
    void setStatusText(const QString &) override { }
    void restoreStatusText() override { }
    void showTemporaryStatus(const QString &) override { }
    void appendMessage(const QString &text) override;
    void showProgress(bool visible) override;
    void setProgress(int percent) override;
    void setControlsEnabled(bool) override { }
    void clearDeviceEventList() override { }
    void addDeviceEventRow(const QString &, const QString &, const QString &) override { }
    void refreshAfterDownload() override { }
    void refreshEmployees() override { }
    void refreshEvents() override { }
    void showCompanyData() override { }

private:
    const CliContext &m_context;
    bool m_progressShown = false;
    int m_lastPercent = -1;
};

// Boxes become lines on standard error; a question gets the answer given
// here (No unless the command was told to go ahead), as nobody is there to answer.
class CliPrompter final : public Prompter {
public:
    explicit CliPrompter(const CliContext &context, PromptAnswer questionAnswer = PromptAnswer::No)
        : m_context(context)
        , m_questionAnswer(questionAnswer)
    { }
    PromptAnswer show(const Prompt &prompt) override;

private:
    const CliContext &m_context;
    PromptAnswer m_questionAnswer;
};

// The program polls the recorder once a second while it runs; a second user
// of the link would take its replies. So every device command waits its turn
// behind the program's single-instance guard. Null (and status set) when the
// program runs.
std::unique_ptr<InstanceGuard> takeRecorderGuard(const CliContext &context, int &status);
