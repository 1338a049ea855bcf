#include "ui/message_box_prompter.h"

#include "ui/gui_thread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

std::unique_ptr<QMessageBox> createMessageBox(const Prompt &prompt)
{
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(prompt.caption);
    box->setText(prompt.text);
    switch (prompt.icon) {
    case PromptIcon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case PromptIcon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case PromptIcon::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    case PromptIcon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    }
    if (prompt.buttons == PromptButtons::YesNo) {
        // Qt's Polish translation names them "Tak" and "Nie".
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter answers Yes, Esc answers No.
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Ok);
    }
    // Boxes have no owner; a system-modal box blocks every window of the program.
    box->setWindowModality(Qt::ApplicationModal);
    if (prompt.systemModal || prompt.topMost)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

PromptAnswer MessageBoxPrompter::show(const Prompt &prompt)
{
    // A question that cannot be asked any more (the program is ending) is answered No.
    PromptAnswer answer = prompt.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Ok;
    runOnGuiThread(qApp, [&] {
        const std::unique_ptr<QMessageBox> box = createMessageBox(prompt);
        const int result = box->exec();
        if (prompt.buttons == PromptButtons::YesNo)
            answer = result == QMessageBox::Yes ? PromptAnswer::Yes : PromptAnswer::No;
    });
    return answer;
}
