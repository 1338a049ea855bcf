#pragma once
// Where a report goes once its request is made: the report dialog in the
// program, a recording double in tests.

#include "reports/report_builder.h"

class ReportViewer {
public:
    virtual ~ReportViewer() = default;
    virtual void showReport(const ReportRequest &request) = 0;
};
