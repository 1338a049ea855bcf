// The printout of `zegarnik-cli report --format pdf` and the dialog's
// "Drukuj" over a data directory of any bytes, at any resolution the command
// line accepts (1 to 4800 dpi) on A4: every page is numbered once, whatever
// the names and events make of the text.
//
// Input: a byte of choices (kind, company block, a page per timesheet; the
// month summary when its top bit is set), the resolution (two bytes),
// users.txt and company.txt (each after a two-byte length), then events.dat.

#include "event_years.h"
#include "fuzz_support.h"
#include "recording_paint_device.h"
#include "reports/report_printout.h"
#include "store/data_files.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_table.h"

#include <QGuiApplication>
#include <QPageSize>

using report_test::RecordingPaintDevice;

namespace {

struct Directory {
    uint8_t choices;
    int dpi;
    QByteArray users;
    QByteArray company;
};

Directory readDirectory(FuzzInput &input)
{
    Directory directory;
    directory.choices = input.byte();
    directory.dpi = 1 + input.u16() % 4800;
    directory.users = input.piece16();
    directory.company = input.piece16();
    return directory;
}

} // namespace

size_t eventsOffset(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    readDirectory(input);
    return size - input.remaining();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Text is laid out with the fonts of a GUI application; none is shown.
    // It lives to the end of the process: torn down at exit, Qt leaves its
    // font caches behind, which the leak check would take for our leak.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zegarnik-fuzz";
    static char *argv[] = { name, nullptr };
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const Directory directory = readDirectory(input);
    const uint8_t choices = directory.choices;
    const int dpi = directory.dpi;
    Database db;
    parseUsersFile(db, directory.users, nullptr);
    sortUsers(db);
    db.company = parseCompanyFile(directory.company);
    decodeEventFile(db, input.rest());
    const auto month = newestMonth(db);
    if (!month)
        return 0;

    ReportRequest request;
    request.year = month->year;
    request.month = month->month;
    request.selectedMode = choices % 3 == 1;
    request.dailyMode = choices % 3 == 2;
    request.summaryMode = choices & 128;
    request.employeeIndex = db.users.empty() ? 0 : (choices >> 4) % db.userCount();
    request.eachOnNewPage = choices & 4;
    ReportOptions options;
    options.includeCompany = choices & 8;

    const QSize page = QPageSize(QPageSize::A4).sizePixels(dpi);
    RecordingPaintDevice device(dpi, page);
    // Every other input prints page 2 only: it is laid out as in the whole
    // report and is the one page on the device, when the report has one.
    const bool secondPageOnly = choices & 64;
    PrintoutPages pages;
    {
        QPainter painter(&device);
        PrintSurface surface { painter, dpi, page, [&] { return device.newPage(); } };
        if (secondPageOnly)
            surface.pages.addPage(2);
        ReportBuilder builder { db, request, {} };
        pages = drawReportPrintout(surface, builder, options);
    }
    FUZZ_CHECK(pages.laidOut >= 1 && !pages.pageFailed);
    if (secondPageOnly)
        FUZZ_CHECK(pages.drawn == (pages.laidOut >= 2 ? 1 : 0) && device.pages().size() == 1);
    else
        FUZZ_CHECK(pages.drawn == pages.laidOut && size_t(pages.laidOut) == device.pages().size());
    return 0;
}
