#pragma once
// "Dodawanie urlopu/wolnego": leave days for the employee of the day list.

#include "platform/prompter.h"
#include "store/day_list_choice.h"
#include "store/leave_edits.h"
#include "store/records.h"
#include "ui/dialogs/editing_dialog.h"
#include <QList>

class QLineEdit;
class QRadioButton;

class LeaveDialog final : public EditingDialog {
    Q_OBJECT
public:
    LeaveDialog(Database &db, const DayListChoice &choice, Prompter &prompter, QWidget *parent = nullptr);

private:
    struct LeaveKind {
        QRadioButton *button;
        uint8_t type;
    };

    void apply();
    LeaveFields typedFields() const;

    Database &m_db;
    DayListChoice m_choice;
    Prompter &m_prompter;
    QLineEdit *m_startYear;
    QLineEdit *m_startMonth;
    QLineEdit *m_startDay;
    QLineEdit *m_endYear;
    QLineEdit *m_endMonth;
    QLineEdit *m_endDay;
    QList<LeaveKind> m_kinds;
    QRadioButton *m_saturdays;
    QRadioButton *m_sundays;
};

// Shows the dialog; 1 when it ended with "Dodaj", 2 when cancelled.
int runLeaveDialog(QWidget *parent, Database &db, const DayListChoice &choice, Prompter &prompter);
