#pragma once
// "Edycja zdarzenia": the date and the entry and exit times of one day row.

#include "platform/prompter.h"
#include "store/day_list_choice.h"
#include "store/event_edits.h"
#include "store/records.h"
#include "ui/dialogs/editing_dialog.h"

class QLineEdit;

class EditEventDialog final : public EditingDialog {
    Q_OBJECT
public:
    EditEventDialog(Database &db, const DayListChoice &choice, Prompter &prompter, QWidget *parent = nullptr);

private:
    struct TimeEdits {
        QLineEdit *hour;
        QLineEdit *minute;
        QLineEdit *second;
    };

    void apply();
    void swapTimes();
    DayEditFields typedFields() const;
    static void showTimes(const TimeEdits &edits, const TimeFields &fields);

    Database &m_db;
    Prompter &m_prompter;
    DayEdit m_edit;
    QLineEdit *m_year;
    QLineEdit *m_month;
    QLineEdit *m_day;
    TimeEdits m_entry;
    TimeEdits m_exit;
};

// Shows the dialog; 1 when the day was edited, 2 when cancelled.
int runEditEventDialog(QWidget *parent, Database &db, const DayListChoice &choice, Prompter &prompter);
