#pragma once
// The two kinds of box the editing dialogs raise: an error that keeps the
// dialog open, and a Yes/No question.

#include "platform/prompter.h"

#include <QString>

inline void showInputError(Prompter &prompter, const QString &text)
{
    prompter.show({ text, QStringLiteral("Błąd"), PromptIcon::Error, PromptButtons::Ok, false, false });
}

struct QuestionFlags {
    bool systemModal = false;
    bool topMost = false;
};

inline bool confirmed(Prompter &prompter, const QString &text, QuestionFlags flags)
{
    return prompter.show({ text, QStringLiteral("Pytanie"), PromptIcon::Question, PromptButtons::YesNo,
               flags.systemModal, flags.topMost })
        == PromptAnswer::Yes;
}
