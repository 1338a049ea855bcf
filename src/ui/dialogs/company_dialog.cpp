/*
 * Edits the six company lines. The constructor builds the fields, lays them out, fills them from
 * getCompany and puts the cursor in the first. apply gathers the six texts, in the same order,
 * into a CompanyInfo for applyCompany and closes only when that returns true. runCompanyDialog
 * reduces the result to applied or cancelled.
 */
#include "ui/dialogs/company_dialog.h"

#include "store/employee_edits.h"
#include "store/employees.h"
#include "ui/dialogs/dialog_fields.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CompanyDialog::CompanyDialog(Database &db, Prompter &prompter, QWidget *parent)
    : EditingDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Edycja danych firmy"));
    // Control ids of the six lines, top to bottom; ids, m_lines and texts below must keep the same
    // order.
    const int ids[6] = { 1012, 1014, 1016, 1018, 1020, 1021 };
    for (size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i] = createTextEdit(this, ids[i], MaxCompanyLineLength);
    QPushButton *applyButton = createButton(this, 1, QStringLiteral("Zastosuj"));
    QPushButton *cancelButton = createButton(this, 2, QStringLiteral("Anuluj"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nazwa firmy"), m_lines[0]);
    fields->addRow(QStringLiteral("Ulica"), m_lines[1]);
    fields->addRow(QStringLiteral("Kod pocztowy"), m_lines[2]);
    fields->addRow(QStringLiteral("Miejscowość"), m_lines[3]);
    fields->addRow(QStringLiteral("Dodatkowe dane"), m_lines[4]);
    // The second extra line has no label of its own and sits under "Dodatkowe dane".
    fields->addRow(QString(), m_lines[5]);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttonRow(applyButton, cancelButton));
    setTabChain({ m_lines[0], m_lines[1], m_lines[2], m_lines[3], m_lines[4], m_lines[5], applyButton,
        cancelButton });
    resizeToTemplate(250, 125);

    const CompanyInfo company = getCompany(db);
    const QString texts[6]
        = { company.name, company.street, company.postcode, company.town, company.extra1, company.extra2 };
    for (size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i]->setText(texts[i]);
    m_lines[0]->setFocus();

    connect(applyButton, &QPushButton::clicked, this, &CompanyDialog::apply);
    connect(cancelButton, &QPushButton::clicked, this, &CompanyDialog::reject);
}

void CompanyDialog::apply()
{
    const CompanyInfo company { m_lines[0]->text(), m_lines[1]->text(), m_lines[2]->text(),
        m_lines[3]->text(), m_lines[4]->text(), m_lines[5]->text() };
    // A false result leaves the dialog open with the typed texts.
    if (applyCompany(m_db, company, m_prompter))
        done(DialogApplied);
}

int runCompanyDialog(QWidget *parent, Database &db, Prompter &prompter)
{
    CompanyDialog dialog(db, prompter, parent);
    // A dialog ended any other way (the program shutting down) changed nothing.
    return dialog.exec() == DialogApplied ? DialogApplied : DialogCancelled;
}
