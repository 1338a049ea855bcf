#pragma once
// The commands on the employee table and the company data.

#include <QObject>
#include <QString>

class ActivityLog;
class EditDialogs;
class MainView;
class Prompter;
struct Database;

class EmployeesController final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Database &db;
        EditDialogs &dialogs;
        MainView &view;
        Prompter &prompter;
        ActivityLog &log;
    };
    explicit EmployeesController(const Services &services, QObject *parent = nullptr);

public slots:
    void addEmployee();
    void editEmployee(const QString &cardText);
    void removeEmployee(const QString &cardText);
    void editCompany();

private:
    // Whatever the dialog did, the table is sorted and the lists show it.
    void afterEmployeeDialog(int result);

    Services m_services;
};
