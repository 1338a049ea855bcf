#pragma once
// The report commands: each makes the request for the month picked in the
// month tree and hands it to the report dialog.

#include <QObject>
#include <QString>

class Prompter;
class ReportViewer;
struct Database;
struct ReportRequest;

class ReportsController final : public QObject {
    Q_OBJECT
public:
    struct Services {
        const Database &db;
        ReportViewer &viewer;
        Prompter &prompter;
    };
    explicit ReportsController(const Services &services, QObject *parent = nullptr);

public slots:
    // From the report buttons.
    void selectedEmployeesReport(uint32_t year, uint32_t month);
    void dailyReport(uint32_t year, uint32_t month);
    void summaryReport(uint32_t year, uint32_t month);
    // From a double click on a row of the report list.
    void employeeReport(const QString &cardText, uint32_t year, uint32_t month);

private:
    // Shows the report, or "Nie wybrano miesiąca!" while no month is picked.
    void show(const ReportRequest &request, bool fromButton);

    Services m_services;
};
