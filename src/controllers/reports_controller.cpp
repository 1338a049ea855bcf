#include "controllers/reports_controller.h"

#include "controllers/report_viewer.h"
#include "store/employees.h"

namespace {

// A request for the month picked in the month tree; a single report unless
// the caller says otherwise.
ReportRequest monthRequest(uint32_t year, uint32_t month)
{
    ReportRequest request;
    request.year = year;
    request.month = month;
    return request;
}

} // namespace

ReportsController::ReportsController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

void ReportsController::selectedEmployeesReport(uint32_t year, uint32_t month)
{
    ReportRequest request = monthRequest(year, month);
    request.selectedMode = true;
    m_services.viewer.showReport(request);
}

void ReportsController::dailyReport(uint32_t year, uint32_t month)
{
    ReportRequest request = monthRequest(year, month);
    request.dailyMode = true;
    m_services.viewer.showReport(request);
}

void ReportsController::employeeReport(const QString &cardText, uint32_t year, uint32_t month)
{
    ReportRequest request = monthRequest(year, month);
    request.employeeIndex = findUserByCard(m_services.db, cardText);
    m_services.viewer.showReport(request);
}
