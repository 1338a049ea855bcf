#pragma once
// Message boxes and Yes/No questions. The program shows them with QMessageBox;
// tests answer them from a script; the command-line tool prints them.

#include <QString>

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, YesNo };
enum class PromptAnswer { Ok, Yes, No };

struct Prompt {
    QString text;
    QString caption;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    bool systemModal = false; // raised by a button command
    bool topMost = false;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer show(const Prompt &prompt) = 0;

    // Shorthands for the two common forms.
    void warn(const QString &text, const QString &caption, bool systemModal = false)
    {
        show({ text, caption, PromptIcon::Warning, PromptButtons::Ok, systemModal, false });
    }
    bool askYesNo(const QString &text, const QString &caption = QStringLiteral("Pytanie"))
    {
        return show({ text, caption, PromptIcon::Question, PromptButtons::YesNo, false, false })
            == PromptAnswer::Yes;
    }
};
