/*
 * Adapts MainView and Prompter to a terminal: messages go to standard output, while the progress
 * bar and the prompts go to standard error. The bar redraws a single line in place with a carriage
 * return, so appendMessage first erases that line and resets the last percentage, which makes the
 * next setProgress draw the bar again below the message.
 */
#include "cli/device_cli_support.h"

#include "platform/instance_guard.h"

namespace {

constexpr int BarWidth = 40;

} // namespace

void CliMainView::appendMessage(const QString &text)
{
    if (m_progressShown && m_context.errIsTerminal) {
        // Keep the message off the bar's line.
        m_context.err << "\r\x1b[K";
        m_context.err.flush();
        m_lastPercent = -1;
    }
    m_context.out << text << '\n';
    m_context.out.flush();
}

void CliMainView::showProgress(bool visible)
{
    if (!m_context.errIsTerminal)
        return;
    if (!visible && m_progressShown) {
        m_context.err << "\r\x1b[K";
        m_context.err.flush();
    }
    m_progressShown = visible;
    m_lastPercent = -1;
}

void CliMainView::setProgress(int percent)
{
    if (!m_context.errIsTerminal || !m_progressShown || percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    // The value is clamped before scaling; for example 37 percent fills 37*40/100 = 14 cells,
    // while the printed number is left unclamped.
    const int filled = qBound(0, percent, 100) * BarWidth / 100;
    m_context.err << '\r' << '[' << QString(filled, QLatin1Char('#'))
                  << QString(BarWidth - filled, QLatin1Char(' ')) << "] " << percent << '%';
    m_context.err.flush();
}

PromptAnswer CliPrompter::show(const Prompt &prompt)
{
    // Only YesNo counts as a question; its fixed answer is printed after the text, so the output
    // shows what was chosen.
    const bool question = prompt.buttons == PromptButtons::YesNo;
    m_context.err << "zegarnik-cli: " << prompt.text;
    if (question)
        m_context.err << (m_questionAnswer == PromptAnswer::Yes ? " Tak" : " Nie");
    m_context.err << '\n';
    m_context.err.flush();
    return question ? m_questionAnswer : PromptAnswer::Ok;
}

std::unique_ptr<InstanceGuard> takeRecorderGuard(const CliContext &context, int &status)
{
    auto guard = createLockFileGuard(context.instanceName);
    if (guard->tryAcquire())
        return guard;
    status = cliFail(context, CliDataError, QStringLiteral("Aplikacja Zegarnik jest już uruchomiona!"));
    return nullptr;
}
