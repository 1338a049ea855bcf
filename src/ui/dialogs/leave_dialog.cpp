/*
 * Builds the dialog that adds leave for the employee of a day-list choice. It offers a start date,
 * an end date for ranges, one of four leave kinds, and whether Saturdays and Sundays count in a
 * range. Each kind button is paired in m_kinds with its type code, which typedFields reads back
 * along with the texts and the two Tak buttons. The opening years and months come from
 * leaveOpeningFields. apply hands the snapshot and the choice, kept by value, to applyLeave, and
 * closes with 1 only on DialogStep::Close.
 */
#include "ui/dialogs/leave_dialog.h"

#include "store/event_types.h"
#include "ui/dialogs/dialog_fields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Same shape as the event dialog's time box: captions on grid row 0 and the three edits on row 1.
QGroupBox *dateGroup(const QString &title, const QList<QLineEdit *> &edits)
{
    auto *group = new QGroupBox(title);
    auto *grid = new QGridLayout(group);
    addLabelledRow(
        grid, 0, { QStringLiteral("Rok"), QStringLiteral("Miesiąc"), QStringLiteral("Dzień") }, edits);
    return group;
}

// Radio buttons are exclusive among the buttons of their group box.
QGroupBox *choiceGroup(const QString &title, const QList<QRadioButton *> &buttons, bool sideBySide)
{
    auto *group = new QGroupBox(title);
    // The cast gives both arms of the conditional the common type QBoxLayout.
    QBoxLayout *layout
        = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout(group)) : new QVBoxLayout(group);
    for (QRadioButton *button : buttons)
        layout->addWidget(button);
    return group;
}

} // namespace

LeaveDialog::LeaveDialog(Database &db, const DayListChoice &choice, Prompter &prompter, QWidget *parent)
    : EditingDialog(parent)
    , m_db(db)
    , m_choice(choice)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Dodawanie urlopu/wolnego"));
    QLineEdit *employee = createReadOnlyEdit(this, 1032);
    employee->setText(choice.employeeText);
    m_startYear = createNumberEdit(this, 1034);
    m_startMonth = createNumberEdit(this, 1036);
    m_startDay = createNumberEdit(this, 1038);
    m_endYear = createNumberEdit(this, 1054);
    m_endMonth = createNumberEdit(this, 1056);
    m_endDay = createNumberEdit(this, 1058);
    // The order of this list sets the order of the kind buttons on screen and in the Tab chain.
    m_kinds = {
        { createRadioButton(this, 1040, QStringLiteral("Urlop planowany")), PlannedLeave },
        { createRadioButton(this, 1041, QStringLiteral("Wolne na żądanie")), LeaveOnDemand },
        { createRadioButton(this, 1042, QStringLiteral("Urlop zdrowotny")), HealthLeave },
        { createRadioButton(this, 1043, QStringLiteral("Nieobecność nieusprawiedliwiona")),
            UnexcusedAbsence },
    };
    m_saturdays = createRadioButton(this, 1062, QStringLiteral("Tak"));
    QRadioButton *noSaturdays = createRadioButton(this, 1063, QStringLiteral("Nie"));
    m_sundays = createRadioButton(this, 1065, QStringLiteral("Tak"));
    QRadioButton *noSundays = createRadioButton(this, 1066, QStringLiteral("Nie"));
    QPushButton *addButton = createButton(this, 1, QStringLiteral("Dodaj"));
    QPushButton *cancelButton = createButton(this, 2, QStringLiteral("Anuluj"));

    // The kind buttons are copied out once for both the group box and the Tab chain.
    QList<QRadioButton *> kindButtons;
    for (const LeaveKind &kind : std::as_const(m_kinds))
        kindButtons.append(kind.button);

    auto *employeeRow = new QHBoxLayout;
    employeeRow->addWidget(new QLabel(QStringLiteral("Pracownik")));
    employeeRow->addWidget(employee, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(employeeRow);
    layout->addWidget(
        dateGroup(QStringLiteral("Rozpoczęcie urlopu:"), { m_startYear, m_startMonth, m_startDay }));
    layout->addWidget(dateGroup(QStringLiteral("Zakończenie urlopu (wypełniać przy zakresie dat):"),
        { m_endYear, m_endMonth, m_endDay }));
    layout->addWidget(choiceGroup(QStringLiteral("Jakie zdarzenie chcesz dodać?"), kindButtons, false));
    layout->addWidget(choiceGroup(
        QStringLiteral("Czy uwzględniać soboty przy zakresie dat?"), { m_saturdays, noSaturdays }, true));
    layout->addWidget(choiceGroup(
        QStringLiteral("Czy uwzględniać niedziele przy zakresie dat?"), { m_sundays, noSundays }, true));
    layout->addStretch();
    layout->addLayout(buttonRow(addButton, cancelButton));

    // Three lists are joined. The middle one turns the radio-button pointers into QWidget pointers
    // through its iterator constructor.
    setTabChain(
        QList<QWidget *> { employee, m_startYear, m_startMonth, m_startDay, m_endYear, m_endMonth, m_endDay }
        + QList<QWidget *>(kindButtons.begin(), kindButtons.end())
        + QList<QWidget *> { m_saturdays, noSaturdays, m_sundays, noSundays, addButton, cancelButton });
    connect(addButton, &QPushButton::clicked, this, &LeaveDialog::apply);
    connect(cancelButton, &QPushButton::clicked, this, &EditingDialog::reject);

    // Only the years and months are filled. Both day edits start empty, and no kind button is
    // checked.
    const LeaveFields opening = leaveOpeningFields(db, choice);
    m_startYear->setText(opening.startYear);
    m_startMonth->setText(opening.startMonth);
    m_endYear->setText(opening.endYear);
    m_endMonth->setText(opening.endMonth);
    // Both buttons of each yes/no pair are set, so exactly one of the two is checked from the
    // start.
    m_saturdays->setChecked(opening.saturdays);
    noSaturdays->setChecked(!opening.saturdays);
    m_sundays->setChecked(opening.sundays);
    noSundays->setChecked(!opening.sundays);
    employee->setFocus();
    resizeToTemplate(170, 240);
}

LeaveFields LeaveDialog::typedFields() const
{
    LeaveFields fields;
    fields.startYear = m_startYear->text();
    fields.startMonth = m_startMonth->text();
    fields.startDay = m_startDay->text();
    fields.endYear = m_endYear->text();
    fields.endMonth = m_endMonth->text();
    fields.endDay = m_endDay->text();
    // The last checked button wins. With none checked, leaveType keeps the value LeaveFields
    // starts with.
    for (const LeaveKind &kind : m_kinds) {
        if (kind.button->isChecked())
            fields.leaveType = kind.type;
    }
    // Only the Tak buttons are read; Nie is their opposite within the same group box.
    fields.saturdays = m_saturdays->isChecked();
    fields.sundays = m_sundays->isChecked();
    return fields;
}

void LeaveDialog::apply()
{
    // For any other answer, the dialog stays open with what was typed.
    if (applyLeave(m_db, m_choice, typedFields(), m_prompter) == DialogStep::Close)
        done(1);
}

int runLeaveDialog(QWidget *parent, Database &db, const DayListChoice &choice, Prompter &prompter)
{
    LeaveDialog dialog(db, choice, prompter, parent);
    // Any end other than 1, Esc included, returns 2.
    return dialog.exec() == 1 ? 1 : 2;
}
