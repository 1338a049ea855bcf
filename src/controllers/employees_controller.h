#pragma once
// The commands on the employee table and the company data.

#include "controllers/editing_services.h"
#include "store/records.h"

#include <QObject>
#include <QString>

class EmployeesController final : public QObject {
    Q_OBJECT
public:
    using Services = EditingServices;
    explicit EmployeesController(const Services &services, QObject *parent = nullptr);

public slots:
    void addEmployee();
    void editEmployee(const QString &cardText);
    void removeEmployee(const QString &cardText);
    void editCompany();
    // The connected recorder read a card: ask whether to edit its employee
    // (a new one for a card nobody has).
    void cardDetected(const CardBytes &card);

private:
    // Whatever the dialog or the removal did, the table is sorted and the
    // lists show it; a change is saved at once.
    void showEmployees(bool changed);

    Services m_services;
};
