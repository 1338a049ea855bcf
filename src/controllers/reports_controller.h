#pragma once
// The report commands: each makes the request for the month picked in the
// month tree and hands it to the report dialog.

#include <QObject>
#include <QString>

class ReportViewer;
struct Database;

class ReportsController final : public QObject {
    Q_OBJECT
public:
    struct Services {
        const Database &db;
        ReportViewer &viewer;
    };
    explicit ReportsController(const Services &services, QObject *parent = nullptr);

public slots:
    void selectedEmployeesReport(uint32_t year, uint32_t month);
    void dailyReport(uint32_t year, uint32_t month);
    void employeeReport(const QString &cardText, uint32_t year, uint32_t month);

private:
    Services m_services;
};
