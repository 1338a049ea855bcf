#include "controllers/employees_controller.h"

#include "controllers/edit_dialogs.h"
#include "platform/main_view.h"
#include "store/cards.h"
#include "store/data_files.h"
#include "store/employees.h"

EmployeesController::EmployeesController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

void EmployeesController::addEmployee()
{
    afterEmployeeDialog(m_services.dialogs.newEmployee());
}

void EmployeesController::editEmployee(const QString &cardText)
{
    afterEmployeeDialog(m_services.dialogs.editEmployee(textToCard(cardText)));
}

void EmployeesController::removeEmployee(const QString &cardText)
{
    // The removal questions are not built yet: the employee stays.
    Q_UNUSED(cardText);
    afterEmployeeDialog(0);
}

void EmployeesController::editCompany()
{
    if (m_services.dialogs.editCompany() != 1)
        return;
    saveAll(m_services.db, m_services.prompter, m_services.log);
    m_services.view.showCompanyData();
}

void EmployeesController::afterEmployeeDialog(int result)
{
    sortUsers(m_services.db);
    if (result == 1)
        saveAll(m_services.db, m_services.prompter, m_services.log);
    m_services.view.refreshEmployees();
}
