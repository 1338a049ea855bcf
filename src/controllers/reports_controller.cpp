#include "controllers/reports_controller.h"

#include "controllers/report_viewer.h"
#include "store/employees.h"

ReportsController::ReportsController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

void ReportsController::selectedEmployeesReport(uint32_t year, uint32_t month)
{
    ReportRequest request;
    request.year = year;
    request.month = month;
    request.selectedMode = true;
    m_services.viewer.showReport(request);
}

void ReportsController::dailyReport(uint32_t year, uint32_t month)
{
    ReportRequest request;
    request.year = year;
    request.month = month;
    request.dailyMode = true;
    m_services.viewer.showReport(request);
}

void ReportsController::employeeReport(const QString &cardText, uint32_t year, uint32_t month)
{
    ReportRequest request;
    request.employeeIndex = findUserByCard(m_services.db, cardText);
    request.year = year;
    request.month = month;
    m_services.viewer.showReport(request);
}
