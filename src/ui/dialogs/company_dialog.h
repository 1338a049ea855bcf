#pragma once
// Dialog 1010: the company data printed at the top of the reports.

#include "store/records.h"

#include "ui/dialogs/editing_dialog.h"

#include <array>

class Prompter;
class QLineEdit;

class CompanyDialog final : public EditingDialog {
    Q_OBJECT
public:
    CompanyDialog(Database &db, Prompter &prompter, QWidget *parent = nullptr);

    // Name, street, postcode, town and the two extra lines, top to bottom.
    QLineEdit *lineEdit(int line) const { return m_lines.at(size_t(line)); }

private:
    void apply();

    Database &m_db;
    Prompter &m_prompter;
    std::array<QLineEdit *, 6> m_lines {};
};

// Shows the dialog modally; 1 when the change was applied, 2 when cancelled.
int runCompanyDialog(QWidget *parent, Database &db, Prompter &prompter);
