#pragma once
// The printed form of a report: the text of the text document drawn piece by
// piece, with a ruled table around each timesheet or day, the company block
// with its bracket at the top of every page and a number under each page.
// Drawn on any QPainter, so the printer, a PDF file and tests share it.

#include "reports/report_document.h"

#include <QPageRanges>
#include <QSize>
#include <array>
#include <functional>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;

struct PrintSurface {
    QPainter &painter; // already begun on the first page
    int dpi = 0; // vertical resolution of the device
    QSize page; // printable width and height in device pixels
    // Ends the current page and starts the next; false when the device
    // could not start it.
    std::function<bool()> newPage;
    // The pages to draw; the others are laid out all the same, so that the
    // drawn ones are those of the whole report. Empty: every page.
    QPageRanges pages {};
};

struct PrintoutPages {
    int laidOut = 0; // pages of the whole report
    int drawn = 0; // of those, the pages in the surface's range
    bool pageFailed = false; // the device could not start a page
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
    // The month summary's table ends at the table right edge or at the text
    // area's, whichever is less; its rules never pass that end.
    int summaryRight = 0;
    std::array<int, 8> summaryRules {};
};

PrintGeometry printGeometry(int dpi, QSize page);

// Lays out every page of the request's report and draws those in the
// surface's range. builder.request.eachOnNewPage puts each timesheet of a
// selected-employees report on a page of its own; options.includeCompany
// heads every page with the company block. Leaves reportText holding the
// last piece drawn.
PrintoutPages drawReportPrintout(PrintSurface &surface, ReportBuilder &builder, const ReportOptions &options);

struct DevicePrintout {
    bool started = false; // the device could be painted on
    bool finished = false; // ... and took the end of the document
    PrintoutPages pages;
};

// The printout on a printer or a PDF writer, at its resolution, on its
// printable area and in its page range.
DevicePrintout printReportOn(QPagedPaintDevice &device, ReportBuilder &builder, const ReportOptions &options);

// The pages the printout takes on such a device, nothing drawn.
int countPrintoutPages(const QPageLayout &layout, int dpi, ReportBuilder &builder, const ReportOptions &options);

// The printout's name, in a print queue and as a PDF's title: "Zegarnik – "
// and the report's title and month.
QString printJobName(const ReportBuilder &builder);
