#pragma once
// The dialogs the controllers open, as the program shows them.

#include "controllers/edit_dialogs.h"
#include "controllers/report_viewer.h"

class WindowDialogs final : public EditDialogs, public ReportViewer {
public:
    // The editing dialogs and the report dialog are not built yet: every
    // dialog counts as cancelled and a report request shows nothing.
    int newEmployee() override { return 0; }
    int editEmployee(const CardBytes &) override { return 0; }
    int editCompany() override { return 0; }
    int addEvent(const DayListChoice &) override { return 0; }
    int editEvent(const DayListChoice &) override { return 0; }
    int deleteEvents(const DayListChoice &) override { return 0; }
    int addLeave(const DayListChoice &) override { return 0; }
    void showReport(const ReportRequest &) override { }
};
