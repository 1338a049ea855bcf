#include "controllers/employees_controller.h"

#include "controllers/edit_dialogs.h"
#include "platform/main_view.h"
#include "store/cards.h"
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
    const int result = m_services.dialogs.editCompany();
    if (result != 1)
        return;
    m_services.saveIfApplied(result);
    m_services.view.showCompanyData();
}

void EmployeesController::afterEmployeeDialog(int result)
{
    sortUsers(m_services.db);
    m_services.saveIfApplied(result);
    m_services.view.refreshEmployees();
}
