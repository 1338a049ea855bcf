#include "controllers/reports_controller.h"

#include "controllers/report_viewer.h"
#include "platform/prompter.h"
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
    show(request, true);
}

void ReportsController::dailyReport(uint32_t year, uint32_t month)
{
    ReportRequest request = monthRequest(year, month);
    request.dailyMode = true;
    show(request, true);
}

void ReportsController::summaryReport(uint32_t year, uint32_t month)
{
    ReportRequest request = monthRequest(year, month);
    request.summaryMode = true;
    show(request, true);
}

void ReportsController::employeeReport(const QString &cardText, uint32_t year, uint32_t month)
{
    ReportRequest request = monthRequest(year, month);
    request.employeeIndex = findUserByCard(m_services.db, cardText);
    // A row whose employee is gone (the list not yet refilled) is no report
    // and no mistake of the user's.
    if (request.employeeIndex >= m_services.db.userCount())
        return;
    show(request, false);
}

void ReportsController::show(const ReportRequest &request, bool fromButton)
{
    if (request.month == 0 || request.year == 0) {
        // Boxes raised by a button are system-modal; those of a list's double click are not.
        m_services.prompter.warn(QStringLiteral("Nie wybrano miesiąca!"), QStringLiteral("Błąd"), fromButton);
        return;
    }
    m_services.viewer.showReport(request);
}
