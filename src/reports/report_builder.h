#pragma once
// The report in progress and the text it grows. Every report piece reads the
// request and appends to reportText; nothing else is shared between pieces.

#include "store/records.h"

#include <QString>
#include <QStringView>
#include <cstdint>

struct ReportRequest {
    // Single report: the chosen employee; selected report: set to each
    // employee in turn while a document is built; daily report: unused.
    uint32_t employeeIndex = 0;
    uint32_t month = 0; // 1..12; 0 when no month was chosen
    uint32_t year = 0; // full year; 0 when no month was chosen
    bool eachOnNewPage = false;
    bool selectedMode = false;
    bool dailyMode = false;
    bool summaryMode = false; // the month summary of every employee
};

enum class ReportKind { Single, Selected, Daily, Summary };

inline ReportKind reportKind(const ReportRequest &request)
{
    if (request.summaryMode)
        return ReportKind::Summary;
    if (request.dailyMode)
        return ReportKind::Daily;
    return request.selectedMode ? ReportKind::Selected : ReportKind::Single;
}

struct ReportBuilder {
    const Database &db;
    ReportRequest request;
    QString reportText;
};

// QString grows geometrically, so a document of n lines costs O(total length)
// rather than one reallocation and copy per line.
inline void appendReportText(ReportBuilder &builder, QStringView text)
{
    builder.reportText.append(text);
}
