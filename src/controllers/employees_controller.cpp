/*
 * Employee and company commands: each runs a dialog, the removal flow or a card question, and
 * learns whether anything changed. Every employee path ends in showEmployees, which sorts the
 * users, saves only on a change and refreshes the lists. The company edit instead saves and shows
 * the company data, and only when its dialog returns 1.
 */
#include "controllers/employees_controller.h"

#include "controllers/edit_dialogs.h"
#include "platform/activity_log.h"
#include "platform/main_view.h"
#include "platform/prompter.h"
#include "store/cards.h"
#include "store/employee_edits.h"
#include "store/employees.h"

EmployeesController::EmployeesController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

void EmployeesController::addEmployee()
{
    showEmployees(m_services.dialogs.newEmployee() == 1);
}

void EmployeesController::editEmployee(const QString &cardText)
{
    showEmployees(m_services.dialogs.editEmployee(textToCard(cardText)) == 1);
}

void EmployeesController::removeEmployee(const QString &cardText)
{
    showEmployees(removeEmployeeFlow(m_services.db, cardText, m_services.prompter));
}

void EmployeesController::editCompany()
{
    if (m_services.dialogs.editCompany() != 1)
        return;
    m_services.save();
    m_services.view.showCompanyData();
}

void EmployeesController::cardDetected(const CardBytes &card)
{
    m_services.log.logCode(ActivityCardQuestion);
    const Prompt question { cardDetectedQuestion(m_services.db, card), QStringLiteral("Wykryto kartę RFID"),
        PromptIcon::Question, PromptButtons::YesNo, true, false };
    // Any answer but Yes leaves the table as it is: the dialog is not opened and nothing is
    // sorted, saved or refreshed.
    if (m_services.prompter.show(question) != PromptAnswer::Yes)
        return;
    showEmployees(m_services.dialogs.editEmployee(card) == 1);
}

void EmployeesController::showEmployees(bool changed)
{
    sortUsers(m_services.db);
    if (changed)
        m_services.save();
    m_services.view.refreshEmployees();
}
