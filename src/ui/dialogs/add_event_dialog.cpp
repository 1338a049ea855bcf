/*
 * A modal dialog that collects the date and time of a hand-made event for the employee chosen in
 * the day list. The numbers are passed as typed text to applyAddEvent, which, with the prompter,
 * decides whether the dialog may close. Until it does, the dialog stays open for corrections.
 * runAddEventDialog turns the dialog's result into 1 or 2.
 */
#include "ui/dialogs/add_event_dialog.h"

#include "ui/dialogs/dialog_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AddEventDialog::AddEventDialog(Database &db, const DayListChoice &choice, Prompter &prompter, QWidget *parent)
    : EditingDialog(parent)
    , m_db(db)
    , m_choice(choice)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Dodanie zdarzenia"));
    QLineEdit *employee = createReadOnlyEdit(this, 902);
    employee->setText(choice.employeeText);
    m_year = createNumberEdit(this, 904);
    m_month = createNumberEdit(this, 906);
    m_day = createNumberEdit(this, 908);
    m_hour = createNumberEdit(this, 910);
    m_minute = createNumberEdit(this, 912);
    m_second = createNumberEdit(this, 914);
    QPushButton *applyButton = createButton(this, 1, QStringLiteral("Zastosuj"));
    QPushButton *cancelButton = createButton(this, 2, QStringLiteral("Anuluj"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Pracownik")), 0, 0);
    grid->addWidget(employee, 0, 1, 1, 2);
    addLabelledRow(grid, 1, { QStringLiteral("Rok"), QStringLiteral("Miesiąc"), QStringLiteral("Dzień") },
        { m_year, m_month, m_day });
    addLabelledRow(grid, 3,
        { QStringLiteral("Godzina"), QStringLiteral("Minuty"), QStringLiteral("Sekundy") },
        { m_hour, m_minute, m_second });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttonRow(applyButton, cancelButton));

    // Tab follows the on-screen order and ends at the two buttons.
    setTabChain({ employee, m_year, m_month, m_day, m_hour, m_minute, m_second, applyButton, cancelButton });
    connect(applyButton, &QPushButton::clicked, this, &AddEventDialog::apply);
    connect(cancelButton, &QPushButton::clicked, this, &EditingDialog::reject);

    // Only the year and month are prefilled from the choice; either may come back empty, and then
    // typing starts at the year.
    const AddEventFields opening = addEventOpeningFields(db, choice);
    m_year->setText(opening.year);
    m_month->setText(opening.month);
    // With the row's year and month already there, the day is what is left to type.
    if (opening.year.isEmpty() || opening.month.isEmpty())
        m_year->setFocus();
    else
        m_day->setFocus();
    resizeToTemplate(170, 90);
}

AddEventFields AddEventDialog::typedFields() const
{
    return { m_year->text(), m_month->text(), m_day->text(), m_hour->text(), m_minute->text(),
        m_second->text() };
}

void AddEventDialog::apply()
{
    // Any step other than Close keeps the dialog open with the typed values as they are.
    if (applyAddEvent(m_db, m_choice, typedFields(), m_prompter) == DialogStep::Close)
        done(1);
}

int runAddEventDialog(QWidget *parent, Database &db, const DayListChoice &choice, Prompter &prompter)
{
    AddEventDialog dialog(db, choice, prompter, parent);
    // reject, from Anuluj or Esc, ends exec with 0, which, like any result but 1, becomes 2.
    return dialog.exec() == 1 ? 1 : 2;
}
