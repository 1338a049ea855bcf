// The printout of a large selected-employees report as a PDF, as
// `zegarnik-cli report --format pdf --each-on-new-page` writes it: the 500
// timesheets of the report benchmark's company, one per A4 page at 600 dpi.
// Goal: written within 10 s.

#include "cli/report_pdf.h"
#include "report_company.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace bench_company;

namespace {

// The PDF's pages: every page object, not the page tree.
int pdfPageCount(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/")
        + pdf.count("/Type /Page>"));
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const Database db = makeCompany();
    ReportRequest request;
    request.year = Year;
    request.month = Month;
    request.selectedMode = true;
    request.eachOnNewPage = true;
    ReportOptions options;
    options.includeCompany = true;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raport.pdf"));
    ReportBuilder builder { db, request, {} };
    QElapsedTimer timer;
    timer.start();
    const QString failure = writeReportPdf(path, DefaultPdfDpi, builder, options);
    const qint64 elapsed = timer.elapsed();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "bench_printout: %s\n", qPrintable(failure));
        return 1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray pdf = file.readAll();
    const int pages = pdfPageCount(pdf);
    std::printf("printout_pdf_500: %lld ms\n", elapsed);
    std::printf("printout_pdf_500_pages: %d count\n", pages);
    std::printf("printout_pdf_500_size: %lld bytes\n", qlonglong(pdf.size()));
    if (qEnvironmentVariableIsSet("ZEGARNIK_BENCH_KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("ZEGARNIK_BENCH_KEEP_PDF"));
    return pages == Employees ? 0 : 1;
}
