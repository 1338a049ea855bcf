/*
 * Asks which events of one day-list row to delete: the entry and exit, the entry only or the exit
 * only. Each choice is enabled only where deleteChoiceAvailable allows it for this row. The
 * checked choice goes to applyDeleteEvents, which decides whether the dialog closes.
 * runDeleteEventsDialog maps the result to 1 or 2.
 */
#include "ui/dialogs/delete_events_dialog.h"

#include "ui/dialogs/dialog_fields.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

DeleteEventsDialog::DeleteEventsDialog(
    Database &db, const DayListChoice &choice, Prompter &prompter, QWidget *parent)
    : EditingDialog(parent)
    , m_db(db)
    , m_choice(choice)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Usuwanie zdarzeń"));
    // Radio buttons sharing the dialog as parent are auto-exclusive, so at most one is checked,
    // and none is at first.
    m_both = createRadioButton(this, 1001, QStringLiteral("Zdarzenie wejścia i wyjścia"));
    m_entry = createRadioButton(this, 1002, QStringLiteral("Zdarzenie wejścia"));
    m_exit = createRadioButton(this, 1003, QStringLiteral("Zdarzenie wyjścia"));
    QPushButton *deleteButton = createButton(this, 1, QStringLiteral("Usuń"));
    QPushButton *cancelButton = createButton(this, 2, QStringLiteral("Anuluj"));

    // A row without an exit (a leave day, a day not yet left) has no exit to
    // offer; the choice is shown but cannot be made.
    m_both->setEnabled(deleteChoiceAvailable(db, choice, DeleteChoice::EntryAndExit));
    m_entry->setEnabled(deleteChoiceAvailable(db, choice, DeleteChoice::Entry));
    m_exit->setEnabled(deleteChoiceAvailable(db, choice, DeleteChoice::Exit));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Co chcesz usunąć?")));
    layout->addWidget(m_both);
    layout->addWidget(m_entry);
    layout->addWidget(m_exit);
    layout->addStretch();
    layout->addLayout(buttonRow(deleteButton, cancelButton));

    setTabChain({ m_both, m_entry, m_exit, deleteButton, cancelButton });
    connect(deleteButton, &QPushButton::clicked, this, &DeleteEventsDialog::apply);
    connect(cancelButton, &QPushButton::clicked, this, &EditingDialog::reject);
    m_both->setFocus();
    resizeToTemplate(170, 100);
}

DeleteChoice DeleteEventsDialog::chosen() const
{
    if (m_both->isChecked())
        return DeleteChoice::EntryAndExit;
    if (m_entry->isChecked())
        return DeleteChoice::Entry;
    if (m_exit->isChecked())
        return DeleteChoice::Exit;
    // Reached when nothing is checked, as on opening; applyDeleteEvents gets None, and its step
    // decides what follows.
    return DeleteChoice::None;
}

void DeleteEventsDialog::apply()
{
    // Any step other than Close keeps the dialog open for another choice.
    if (applyDeleteEvents(m_db, m_choice, chosen(), m_prompter) == DialogStep::Close)
        done(1);
}

int runDeleteEventsDialog(QWidget *parent, Database &db, const DayListChoice &choice, Prompter &prompter)
{
    DeleteEventsDialog dialog(db, choice, prompter, parent);
    // Any exec result but 1, including 0 from reject, becomes 2.
    return dialog.exec() == 1 ? 1 : 2;
}
