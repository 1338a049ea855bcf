#pragma once
// The employee dialogs. 600 changes the names that belong to a card (one the
// recorder has just read or one chosen in the list); 660 adds an employee
// whose card number is typed by hand.

#include "store/records.h"

#include "ui/dialogs/editing_dialog.h"

class Prompter;
class QLineEdit;

class EmployeeDialog final : public EditingDialog {
    Q_OBJECT
public:
    // Dialog 600: the card's names, its number shown but not editable.
    EmployeeDialog(Database &db, const CardBytes &card, Prompter &prompter, QWidget *parent = nullptr);
    // Dialog 660: every edit starts empty.
    EmployeeDialog(Database &db, Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *cardEdit() const { return m_card; }
    QLineEdit *fullNameEdit() const { return m_fullName; }
    QLineEdit *extraIdEdit() const { return m_extraId; }

private:
    enum class Kind { Names, NewEmployee };
    EmployeeDialog(Kind kind, Database &db, Prompter &prompter, QWidget *parent);
    void apply();

    const Kind m_kind;
    Database &m_db;
    Prompter &m_prompter;
    QLineEdit *m_card = nullptr;
    QLineEdit *m_fullName = nullptr;
    QLineEdit *m_extraId = nullptr;
};

// Show the dialog modally; 1 when the change was applied, 2 when cancelled.
int runEditEmployeeDialog(QWidget *parent, Database &db, const CardBytes &card, Prompter &prompter);
int runNewEmployeeDialog(QWidget *parent, Database &db, Prompter &prompter);
