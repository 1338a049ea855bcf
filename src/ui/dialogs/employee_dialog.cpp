/*
 * One class serves two dialogs. The first edits the names of a known card: its number is shown
 * read-only and its names are looked up first. The second adds an employee whose card number is
 * typed in. The private constructor builds the widgets according to Kind, and the public ones fill
 * them and place the focus. apply sends the three texts to applyEmployeeNames or applyNewEmployee
 * and closes with DialogApplied only when that returns true.
 */
#include "ui/dialogs/employee_dialog.h"

#include "store/cards.h"
#include "store/employee_edits.h"
#include "store/employees.h"
#include "ui/dialogs/dialog_fields.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

EmployeeDialog::EmployeeDialog(Kind kind, Database &db, Prompter &prompter, QWidget *parent)
    : EditingDialog(parent)
    , m_kind(kind)
    , m_db(db)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Edycja danych pracownika"));
    // The edits take more than the checks allow, so that an overlong text
    // is refused with its message instead of being cut without a word.
    const bool names = kind == Kind::Names;
    // Only a new employee's card number is editable, and then CardSlotLength is passed as its
    // length.
    m_card = names ? createReadOnlyEdit(this, 606) : createTextEdit(this, 666, CardSlotLength);
    m_fullName = createTextEdit(this, names ? 604 : 664, TextSlotLength);
    m_extraId = createTextEdit(this, names ? 602 : 662, TextSlotLength);
    QPushButton *applyButton = createButton(this, 1, QStringLiteral("Zastosuj"));
    QPushButton *cancelButton = createButton(this, 2, QStringLiteral("Anuluj"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Numer RFID"), m_card);
    fields->addRow(QStringLiteral("Nazwisko i imię"), m_fullName);
    fields->addRow(QStringLiteral("Dodatkowy identyfikator"), m_extraId);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttonRow(applyButton, cancelButton));
    setTabChain({ m_card, m_fullName, m_extraId, applyButton, cancelButton });
    resizeToTemplate(360, 90);

    connect(applyButton, &QPushButton::clicked, this, &EmployeeDialog::apply);
    connect(cancelButton, &QPushButton::clicked, this, &EmployeeDialog::reject);
}

EmployeeDialog::EmployeeDialog(Database &db, const CardBytes &card, Prompter &prompter, QWidget *parent)
    : EmployeeDialog(Kind::Names, db, prompter, parent)
{
    // The card is turned into text once, so the number shown is the same key the names were looked
    // up by.
    const QString cardText = cardToText(card);
    const UserNames names = lookupUserNames(db, cardText);
    m_card->setText(cardText);
    m_fullName->setText(names.fullName);
    m_extraId->setText(names.extraId);
    // The focus goes to the first field that can be edited here, since the card is read-only.
    m_extraId->setFocus();
}

EmployeeDialog::EmployeeDialog(Database &db, Prompter &prompter, QWidget *parent)
    : EmployeeDialog(Kind::NewEmployee, db, prompter, parent)
{
    m_card->setFocus();
}

void EmployeeDialog::apply()
{
    // Both helpers take the extra identifier before the full name, the reverse of the screen
    // order. A false result leaves the dialog open with the typed texts for correcting.
    const bool applied = m_kind == Kind::Names
        ? applyEmployeeNames(m_db, m_card->text(), m_extraId->text(), m_fullName->text(), m_prompter)
        : applyNewEmployee(m_db, m_card->text(), m_extraId->text(), m_fullName->text(), m_prompter);
    if (applied)
        done(DialogApplied);
}

int runEditEmployeeDialog(QWidget *parent, Database &db, const CardBytes &card, Prompter &prompter)
{
    EmployeeDialog dialog(db, card, prompter, parent);
    // A dialog ended any other way (the program shutting down) changed nothing.
    return dialog.exec() == DialogApplied ? DialogApplied : DialogCancelled;
}

int runNewEmployeeDialog(QWidget *parent, Database &db, Prompter &prompter)
{
    // Starts with every edit empty and the focus on the card number.
    EmployeeDialog dialog(db, prompter, parent);
    return dialog.exec() == DialogApplied ? DialogApplied : DialogCancelled;
}
