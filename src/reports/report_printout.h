#pragma once
// The printed form of a report: the text of the text document drawn piece by
// piece, with a ruled table around each timesheet or day, the company block
// with its bracket at the top of every page and a number under each page.
// Drawn on any QPainter, so the printer, a PDF file and tests share it.

#include "reports/report_document.h"

#include <QSize>
#include <array>
#include <functional>

class QPagedPaintDevice;
class QPainter;

struct PrintSurface {
    QPainter &painter; // already begun on the first page
    int dpi = 0; // vertical resolution of the device
    QSize page; // printable width and height in device pixels
    std::function<void()> newPage; // ends the current page and starts the next
};

// Positions of the printout at one resolution, in device pixels.
struct PrintGeometry {
    int scale = 0; // dpi / 300: 600 dpi gives 2, anything below 300 gives 0
    int margin = 0;
    int textRight = 0;
    int textBottom = 0;
    int bandTop = 0; // the page-number band under the text area
    int bandBottom = 0;
    int tableRight = 0;
    int bracketRight = 0;
    std::array<int, 4> timesheetRules {};
    std::array<int, 3> dailyRules {};
};

PrintGeometry printGeometry(int dpi, QSize page);

// Draws every page of the request's report on the surface and returns the
// number of pages. builder.request.eachOnNewPage puts each timesheet of a
// selected-employees report on a page of its own; options.includeCompany
// heads every page with the company block. Leaves reportText holding the
// last piece drawn.
int drawReportPrintout(PrintSurface &surface, ReportBuilder &builder, const ReportOptions &options);

// The printout on a printer or a PDF writer, at its resolution and on its
// printable area. False when the device could not be painted on.
bool printReportOn(QPagedPaintDevice &device, ReportBuilder &builder, const ReportOptions &options);
