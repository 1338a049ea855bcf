/*
 * Builds the modal dialog that edits one day row: its date, its entry and exit times, and a button
 * that swaps the two times. The constructor lays out the edits, fixes the Tab chain and wires the
 * buttons. Only then does it fill the edits from the DayEdit made from the database and the chosen
 * row. Swapping and applying both start from typedFields, a snapshot of the typed texts, and hand
 * it to that DayEdit. The dialog closes with 1 only when the DayEdit's apply answers
 * DialogStep::Close.
 */
#include "ui/dialogs/edit_event_dialog.h"

#include "ui/dialogs/dialog_fields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Puts three edits in a titled box, with their captions on grid row 0 and the edits on row 1. The
// box gets its parent when the caller adds it to a layout.
QGroupBox *timeGroup(const QString &title, const QList<QLineEdit *> &edits)
{
    auto *group = new QGroupBox(title);
    auto *grid = new QGridLayout(group);
    addLabelledRow(
        grid, 0, { QStringLiteral("Godzina"), QStringLiteral("Minuty"), QStringLiteral("Sekundy") }, edits);
    return group;
}

} // namespace

EditEventDialog::EditEventDialog(
    Database &db, const DayListChoice &choice, Prompter &prompter, QWidget *parent)
    : EditingDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_edit(db, choice)
{
    setWindowTitle(QStringLiteral("Edycja zdarzenia"));
    QLineEdit *employee = createReadOnlyEdit(this, 702);
    employee->setText(choice.employeeText);
    m_year = createNumberEdit(this, 704);
    m_month = createNumberEdit(this, 706);
    m_day = createNumberEdit(this, 708);
    m_entry = { createNumberEdit(this, 710), createNumberEdit(this, 712), createNumberEdit(this, 714) };
    QPushButton *swapButton = createButton(this, 723, QStringLiteral("Zamień"));
    m_exit = { createNumberEdit(this, 716), createNumberEdit(this, 718), createNumberEdit(this, 720) };
    QPushButton *applyButton = createButton(this, 1, QStringLiteral("Zastosuj"));
    QPushButton *cancelButton = createButton(this, 2, QStringLiteral("Anuluj"));

    auto *dateGrid = new QGridLayout;
    dateGrid->addWidget(new QLabel(QStringLiteral("Pracownik")), 0, 0);
    dateGrid->addWidget(employee, 0, 1, 1, 2);
    addLabelledRow(dateGrid, 1, { QStringLiteral("Rok"), QStringLiteral("Miesiąc"), QStringLiteral("Dzień") },
        { m_year, m_month, m_day });
    auto *swapRow = new QHBoxLayout;
    swapRow->addStretch();
    swapRow->addWidget(swapButton);
    swapRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dateGrid);
    layout->addWidget(
        timeGroup(QStringLiteral("Wejście:"), { m_entry.hour, m_entry.minute, m_entry.second }));
    layout->addLayout(swapRow);
    layout->addWidget(timeGroup(QStringLiteral("Wyjście:"), { m_exit.hour, m_exit.minute, m_exit.second }));
    layout->addStretch();
    layout->addLayout(buttonRow(applyButton, cancelButton));

    // Tab follows the screen order from top to bottom, with the swap button between the entry and
    // exit times.
    setTabChain({ employee, m_year, m_month, m_day, m_entry.hour, m_entry.minute, m_entry.second, swapButton,
        m_exit.hour, m_exit.minute, m_exit.second, applyButton, cancelButton });
    connect(swapButton, &QPushButton::clicked, this, &EditEventDialog::swapTimes);
    connect(applyButton, &QPushButton::clicked, this, &EditEventDialog::apply);
    connect(cancelButton, &QPushButton::clicked, this, &EditingDialog::reject);

    // Filled after the layout and connections. The DayEdit built in the initializer list supplies
    // the starting date and both times.
    const DayEditFields &opening = m_edit.openingFields();
    m_year->setText(opening.year);
    m_month->setText(opening.month);
    m_day->setText(opening.day);
    showTimes(m_entry, opening.entry);
    showTimes(m_exit, opening.exit);
    m_year->setFocus();
    resizeToTemplate(170, 160);
}

void EditEventDialog::showTimes(const TimeEdits &edits, const TimeFields &fields)
{
    edits.hour->setText(fields.hour);
    edits.minute->setText(fields.minute);
    edits.second->setText(fields.second);
}

DayEditFields EditEventDialog::typedFields() const
{
    return { m_year->text(), m_month->text(), m_day->text(),
        { m_entry.hour->text(), m_entry.minute->text(), m_entry.second->text() },
        { m_exit.hour->text(), m_exit.minute->text(), m_exit.second->text() } };
}

// Swaps from what is typed, not from the stored row, so unsaved changes in the edits survive the
// swap. Only the two time groups are written back; the date edits keep their text.
void EditEventDialog::swapTimes()
{
    DayEditFields fields = typedFields();
    m_edit.swapTimes(fields);
    showTimes(m_entry, fields.entry);
    showTimes(m_exit, fields.exit);
}

// For any answer other than Close, the dialog stays open with its texts unchanged so they can be
// corrected. 1 is the DialogApplied value.
void EditEventDialog::apply()
{
    if (m_edit.apply(m_db, typedFields(), m_prompter) == DialogStep::Close)
        done(1);
}

int runEditEventDialog(QWidget *parent, Database &db, const DayListChoice &choice, Prompter &prompter)
{
    EditEventDialog dialog(db, choice, prompter, parent);
    // Any other end, including Esc through reject, counts as 2.
    return dialog.exec() == 1 ? 1 : 2;
}
