#pragma once
// "Usuwanie zdarzeń": the entry, the exit or both of one day row.

#include "platform/prompter.h"
#include "store/day_list_choice.h"
#include "store/event_edits.h"
#include "store/records.h"
#include "ui/dialogs/editing_dialog.h"

class QRadioButton;

class DeleteEventsDialog final : public EditingDialog {
    Q_OBJECT
public:
    DeleteEventsDialog(
        Database &db, const DayListChoice &choice, Prompter &prompter, QWidget *parent = nullptr);

private:
    void apply();
    DeleteChoice chosen() const;

    Database &m_db;
    DayListChoice m_choice;
    Prompter &m_prompter;
    QRadioButton *m_both;
    QRadioButton *m_entry;
    QRadioButton *m_exit;
};

// Shows the dialog; 1 when it ended with "Usuń", 2 when cancelled.
int runDeleteEventsDialog(QWidget *parent, Database &db, const DayListChoice &choice, Prompter &prompter);
