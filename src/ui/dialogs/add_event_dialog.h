#pragma once
// "Dodanie zdarzenia": one hand-made event for the employee of the day list.

#include "platform/prompter.h"
#include "store/day_list_choice.h"
#include "store/event_edits.h"
#include "store/records.h"
#include "ui/dialogs/editing_dialog.h"

class QLineEdit;

class AddEventDialog final : public EditingDialog {
    Q_OBJECT
public:
    AddEventDialog(Database &db, const DayListChoice &choice, Prompter &prompter, QWidget *parent = nullptr);

private:
    void apply();
    AddEventFields typedFields() const;

    Database &m_db;
    DayListChoice m_choice;
    Prompter &m_prompter;
    QLineEdit *m_year;
    QLineEdit *m_month;
    QLineEdit *m_day;
    QLineEdit *m_hour;
    QLineEdit *m_minute;
    QLineEdit *m_second;
};

// Shows the dialog; 1 when an event was added, 2 when cancelled.
int runAddEventDialog(QWidget *parent, Database &db, const DayListChoice &choice, Prompter &prompter);
