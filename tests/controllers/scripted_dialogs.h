#pragma once
// EditDialogs and ReportViewer doubles: each dialog records what it was
// opened with, runs the test's action (which may change the records, as an
// applied dialog would) and returns the scripted result.

#include "controllers/edit_dialogs.h"
#include "controllers/report_viewer.h"

#include <QStringList>
#include <functional>

class ScriptedDialogs final : public EditDialogs, public ReportViewer {
public:
    int result = 2; // "Anuluj"
    std::function<void()> action;
    QStringList opened; // "addEvent", "editEmployee", ...
    DayListChoice lastChoice;
    CardBytes lastCard {};
    QList<ReportRequest> reports;

    int newEmployee() override { return open(QStringLiteral("newEmployee")); }
    int editEmployee(const CardBytes &card) override
    {
        lastCard = card;
        return open(QStringLiteral("editEmployee"));
    }
    int editCompany() override { return open(QStringLiteral("editCompany")); }
    int addEvent(const DayListChoice &choice) override { return open(QStringLiteral("addEvent"), choice); }
    int editEvent(const DayListChoice &choice) override { return open(QStringLiteral("editEvent"), choice); }
    int deleteEvents(const DayListChoice &choice) override
    {
        return open(QStringLiteral("deleteEvents"), choice);
    }
    int addLeave(const DayListChoice &choice) override { return open(QStringLiteral("addLeave"), choice); }
    void showReport(const ReportRequest &request) override { reports.append(request); }

private:
    int open(const QString &name, const DayListChoice &choice = {})
    {
        opened.append(name);
        lastChoice = choice;
        if (action)
            action();
        return result;
    }
};
