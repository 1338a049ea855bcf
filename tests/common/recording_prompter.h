#pragma once
// Prompter double: records every box and answers questions from a script.
// A question without a scripted answer fails the running test.

#include "platform/prompter.h"

#include <QList>
#include <QMutex>

class RecordingPrompter final : public Prompter {
public:
    PromptAnswer show(const Prompt &prompt) override;

    void scriptAnswer(PromptAnswer answer);
    QList<Prompt> prompts() const;
    QStringList texts() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<Prompt> m_prompts;
    QList<PromptAnswer> m_answers;
};
