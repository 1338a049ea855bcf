/*
 * Runs the report command of the command-line front end in process through runCli, with both
 * streams captured as UTF-8 bytes, over a fixture data folder holding March 2024. Text and CSV
 * results are compared byte for byte with golden files, or, on standard output, with the golden
 * text decoded from UTF-16 and re-encoded. PDF results are checked by counting page objects and A4
 * media boxes; the expected count is either fixed per row or taken from laying the same printout
 * out on a recording paint device. Further tests cover exit statuses with their single error line,
 * help text, a data folder left untouched whether or not its lock is held, and the built
 * executable. Tests that write files share the temporary directory dir and remove their target
 * first.
 */
#include "cli/cli.h"
#include "platform/data_folder_lock.h"
#include "recording_paint_device.h"
#include "reports/report_printout.h"
#include "store/data_files.h"
#include "test_files.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QPageSize>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QString fixtureDir()
{
    // The path is joined at compile time from the macro's string literal, so the build fixes the
    // test data folder rather than a run-time lookup.
    return QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/reports/march2024");
}

QByteArray goldenBytes(const QString &name)
{
    // Raw bytes, with whatever mark and line ends the file holds, since files written by --output
    // are compared against these bytes exactly.
    return readTestFile(QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/reports/golden/") + name);
}

QString goldenText(const QString &name)
{
    // Decodes the golden file as UTF-16 little-endian: a file of n bytes gives n/2 code units,
    // e.g. 200 bytes give 100, and the division drops an odd last byte.
    const QByteArray bytes = goldenBytes(name);
    // Uninitialized skips filling the string, since the conversion on the next line writes every
    // one of its units.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData(), text.size(), text.data());
    return text;
}

QStringList words(const QString &line)
{
    // SkipEmptyParts turns doubled, leading or trailing spaces into no arguments and an empty
    // string into an empty list, so option strings can be joined with loose spacing.
    return line.split(u' ', Qt::SkipEmptyParts);
}

// Result of one in-process run: the exit status and the exact bytes written to standard output and
// standard error.
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

CliRun run(const QStringList &arguments)
{
    CliRun result;
    {
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        // UTF-8 is set on both streams so that the captured bytes can be compared with toUtf8() of
        // the golden text, whatever the stream's default.
        out.setEncoding(QStringConverter::Utf8);
        err.setEncoding(QStringConverter::Utf8);
        result.status = runCli(arguments, out, err, false);
    }
    return result;
}

// Page objects of a PDF, not its page tree.
int pdfPages(const QByteArray &pdf)
{
    // The newline right after Page is what excludes the page tree node, whose type reads /Pages;
    // the count thus relies on the writer ending that entry with a newline.
    return int(pdf.count("/Type /Page\n"));
}

// The pages of the printout of the fixture's March on the recording device,
// A4 at that resolution: what the PDF must hold.
int recordedPages(const ReportRequest &request, const ReportOptions &options, int dpi)
{
    // Lays the printout out again in process from the same fixture, so the expected PDF page count
    // follows any change in layout instead of being written into the test.
    Database db;
    loadDataFiles(db, fixtureDir(), nullptr);
    // The page size in pixels depends on dpi, so the same report can take a different number of
    // pages at 300 and at 600 dpi; that is why the row's dpi is passed through.
    const QSize page = QPageSize(QPageSize::A4).sizePixels(dpi);
    report_test::RecordingPaintDevice device(dpi, page);
    QPainter painter(&device);
    // Each request for a new page goes to the recording device; the lambda holds device by
    // reference and is valid only while this function runs.
    PrintSurface surface { painter, dpi, page, [&] { return device.newPage(); } };
    ReportBuilder builder { db, request, {} };
    return drawReportPrintout(surface, builder, options).laidOut;
}

QStringList reportArgs(const QString &options)
{
    // The global --dir comes before the command name and the month is fixed to March 2024; the
    // caller's options follow, so a row that also gave --month would give it twice.
    return QStringList { QStringLiteral("--dir"), fixtureDir(), QStringLiteral("report"),
        QStringLiteral("--month"), QStringLiteral("2024-03") }
    + words(options);
}

} // namespace

class TestReportCommand : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs report options with a golden file whose name is also used for the output
    // file. In the rows named company ignored, --company is given; for the summary,
    // standardOutputIsUtf8 expects the same golden file without it. The daily txt row uses the
    // --format=value spelling.
    void outputFileIsTheDialogsFile_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("golden");
        QTest::newRow("single txt") << QStringLiteral("--kind single --employee 00a1b2c3d4 --format txt")
                                    << QStringLiteral("single.txt");
        QTest::newRow("single csv-excel")
            << QStringLiteral("--kind single --employee 00a1b2c3d4 --format csv-excel")
            << QStringLiteral("single-excel.csv");
        QTest::newRow("selected txt company") << QStringLiteral("--kind selected --format txt --company")
                                              << QStringLiteral("selected-company.txt");
        QTest::newRow("selected csv-plain")
            << QStringLiteral("--kind selected --format csv-plain") << QStringLiteral("selected-plain.csv");
        QTest::newRow("daily txt") << QStringLiteral("--kind daily --format=txt")
                                   << QStringLiteral("daily.txt");
        QTest::newRow("daily csv-excel, company ignored") << QStringLiteral(
            "--company --kind daily --format csv-excel") << QStringLiteral("daily-excel.csv");
        QTest::newRow("summary txt") << QStringLiteral("--kind summary --format txt")
                                     << QStringLiteral("summary.txt");
        QTest::newRow("summary csv-excel")
            << QStringLiteral("--kind summary --format csv-excel") << QStringLiteral("summary-excel.csv");
        QTest::newRow("summary csv-plain, company ignored") << QStringLiteral(
            "--kind summary --format csv-plain --company") << QStringLiteral("summary-plain.csv");
    }
    void outputFileIsTheDialogsFile()
    {
        QFETCH(QString, options);
        QFETCH(QString, golden);
        // The file is named after its golden file and removed first, so a file left by an earlier
        // run cannot satisfy the comparison.
        const QString path = dir.filePath(golden);
        QFile::remove(path);
        const CliRun result = run(reportArgs(options) + QStringList { QStringLiteral("--output"), path });
        // With --output, the report goes only to the file: both streams must stay empty and the
        // status must be CliOk.
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, int(CliOk));
        QCOMPARE(result.out, QByteArray());
        // Compared as bytes, so the encoding, any byte-order mark and the line ends must all match
        // the golden file.
        QCOMPARE(readTestFile(path), goldenBytes(golden));
    }

    // The files' text without their byte-order mark.
    void standardOutputIsUtf8()
    {
        // Standard output carries UTF-8 while the golden files are UTF-16; decoding the golden
        // file, dropping its first unit and re-encoding gives the expected bytes.
        CliRun result = run(reportArgs(QStringLiteral("--kind daily --format txt")));
        QCOMPARE(result.status, int(CliOk));
        QCOMPARE(result.out, goldenText(QStringLiteral("daily.txt")).sliced(1).toUtf8());

        result = run(reportArgs(QStringLiteral("--kind single --employee 00a1b2c3d4 --format csv-excel")));
        QCOMPARE(result.status, int(CliOk));
        QCOMPARE(result.out, goldenText(QStringLiteral("single-excel.csv")).sliced(1).toUtf8());
        // The first line is also checked literally: CRLF line ends survive on standard output, and
        // the title and month are separated by a comma.
        QVERIFY(result.out.startsWith("Ewidencja czasu pracy,03.2024\r\n"));

        result = run(reportArgs(QStringLiteral("--kind summary --format csv-plain")));
        QCOMPARE(result.status, int(CliOk));
        // Here the whole decoded golden text is expected, with no first unit dropped, so this
        // plain CSV golden file starts directly with its text.
        QCOMPARE(result.out, goldenText(QStringLiteral("summary-plain.csv")).toUtf8());
    }

    // The golden selected report holds every timesheet; cutting it at the separator lets the
    // expected output be assembled from the sheets of the listed cards alone.
    void selectTicksTheListedEmployees()
    {
        // Each timesheet of the golden selected report ends with the separator.
        const QString separator
            = QStringLiteral("\r\n") + QString(63, u'-') + QStringLiteral("\r\n\r\n\r\n\r\n");
        const QStringList sheets = goldenText(QStringLiteral("selected.txt")).sliced(1).split(separator);
        QCOMPARE(sheets.size(), 5); // four timesheets and the empty rest
        // Table order whatever the order of the list; Zając has only deleted events.
        const CliRun result = run(reportArgs(
            QStringLiteral("--kind selected --format txt --select 000000000e,000000000d,00a1b2c3d4")));
        QCOMPARE(result.status, int(CliOk));
        // Sheets 0 and 3 are expected, each followed by the separator, so the output ends with a
        // separator just as the golden file does.
        QCOMPARE(QString::fromUtf8(result.out), sheets[0] + separator + sheets[3] + separator);
    }

    void exitStatuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // The trailing space keeps the month apart from the options appended after it.
        const QString month = QStringLiteral("--month 2024-03 ");
        const QString single = QStringLiteral("--kind single --format txt --employee 00a1b2c3d4");
        // Only --dir, the folder and report are kept from reportArgs, dropping its fixed --month,
        // so rows can omit, misplace or spoil the month.
        auto report = [](const QString &options) { return reportArgs(QString()).mid(0, 3) + words(options); };
        QTest::newRow("unknown option")
            << report(month + single + QStringLiteral(" --colour")) << int(CliUsageError);
        QTest::newRow("stray argument")
            << report(month + single + QStringLiteral(" extra")) << int(CliUsageError);
        // Each is rejected at parse time: months 13 and 00 out of range, a one-digit month, a
        // two-digit year, a month name, year 0000 and a full date.
        for (const char *bad :
            { "2024-13", "2024-00", "2024-3", "24-03", "marzec", "0000-05", "2024-03-01" }) {
            QTest::addRow("bad month %s", bad)
                << report(QStringLiteral("--month ") + QLatin1String(bad) + u' ' + single)
                << int(CliUsageError);
        }
        QTest::newRow("no month") << report(single) << int(CliUsageError);
        QTest::newRow("month without value")
            << report(single + QStringLiteral(" --month")) << int(CliUsageError);
        // --output is not given --company as its path; the word starting with -- is not taken as a
        // value, so this is a usage error.
        QTest::newRow("option taken for a value")
            << report(month + single + QStringLiteral(" --output --company")) << int(CliUsageError);
        QTest::newRow("no kind") << report(month + QStringLiteral("--format txt")) << int(CliUsageError);
        QTest::newRow("bad kind") << report(month + QStringLiteral("--kind weekly --format txt"))
                                  << int(CliUsageError);
        QTest::newRow("no format") << report(month + QStringLiteral("--kind daily")) << int(CliUsageError);
        QTest::newRow("bad format") << report(month + QStringLiteral("--kind daily --format html"))
                                    << int(CliUsageError);
        // A PDF is not written to standard output, so pdf requires --output.
        QTest::newRow("pdf without output")
            << report(month + QStringLiteral("--kind daily --format pdf")) << int(CliUsageError);
        // --dpi applies only to pdf; with txt it is a usage error, not ignored.
        QTest::newRow("dpi for a text file")
            << report(month + QStringLiteral("--kind daily --format txt --dpi 300")) << int(CliUsageError);
        // Zero, a negative value, 4801, a unit suffix and an empty value after = are all refused,
        // while 300 and 600 pass in pdfIsThePrintout.
        for (const char *bad : { "0", "-300", "4801", "600dpi", "" }) {
            QTest::addRow("bad dpi '%s'", bad) << report(month
                + QStringLiteral("--kind daily --format pdf --output x.pdf --dpi=") + QLatin1String(bad))
                                               << int(CliUsageError);
        }
        // --each-on-new-page is refused for the daily report, for text output and with any value,
        // and further down for the summary.
        QTest::newRow("a page each for the daily report")
            << report(month + QStringLiteral("--kind daily --format pdf --output x.pdf --each-on-new-page"))
            << int(CliUsageError);
        QTest::newRow("a page each for a text file")
            << report(month + QStringLiteral("--kind selected --format txt --each-on-new-page"))
            << int(CliUsageError);
        QTest::newRow("a page each with a value") << report(
            month + QStringLiteral("--kind selected --format pdf --output x.pdf --each-on-new-page=1"))
                                                  << int(CliUsageError);
        // The command line is valid here; the folder of the output path does not exist, so writing
        // fails with CliDataError rather than a usage error.
        QTest::newRow("unwritable pdf")
            << report(month + QStringLiteral("--kind daily --format pdf --output ") + QDir::tempPath()
                   + QStringLiteral("/zegarnik-no-such-dir/raport.pdf"))
            << int(CliDataError);
        QTest::newRow("single without employee")
            << report(month + QStringLiteral("--kind single --format txt")) << int(CliUsageError);
        QTest::newRow("daily with employee")
            << report(month + QStringLiteral("--kind daily --format txt --employee 00a1b2c3d4"))
            << int(CliUsageError);
        QTest::newRow("summary with employee")
            << report(month + QStringLiteral("--kind summary --format txt --employee 00a1b2c3d4"))
            << int(CliUsageError);
        QTest::newRow("summary with select")
            << report(month + QStringLiteral("--kind summary --format csv-plain --select 00a1b2c3d4"))
            << int(CliUsageError);
        QTest::newRow("a page each for the summary")
            << report(month + QStringLiteral("--kind summary --format pdf --output x.pdf --each-on-new-page"))
            << int(CliUsageError);
        QTest::newRow("daily with select")
            << report(month + QStringLiteral("--kind daily --format txt --select 00a1b2c3d4"))
            << int(CliUsageError);
        QTest::newRow("empty card in select")
            << report(month + QStringLiteral("--kind selected --format txt --select 00a1b2c3d4,"))
            << int(CliUsageError);
        // Cards that parse but match no employee are data errors, found after the folder is read.
        QTest::newRow("unknown employee card")
            << report(month + QStringLiteral("--kind single --format txt --employee ffffffffff"))
            << int(CliDataError);
        // Card matching is case-sensitive: this card differs from a known one only in letter case
        // and is still unknown.
        QTest::newRow("card in capitals is unknown")
            << report(month + QStringLiteral("--kind single --format txt --employee 00A1B2C3D4"))
            << int(CliDataError);
        // One unknown card fails the whole run even though the other listed card is known.
        QTest::newRow("unknown card in select")
            << report(month + QStringLiteral("--kind selected --format txt --select 00a1b2c3d4,0123456789"))
            << int(CliDataError);
        QTest::newRow("unwritable output") << report(month + single + QStringLiteral(" --output ")
            + QDir::tempPath() + QStringLiteral("/zegarnik-no-such-dir/raport.txt"))
                                           << int(CliDataError);
        // Built by hand, since reportArgs fixes the folder; a missing --dir folder is a data error
        // while the usage is otherwise correct.
        QTest::newRow("missing data directory")
            << (QStringList { QStringLiteral("--dir"),
                    QDir::tempPath() + QStringLiteral("/zegarnik-no-such-dir"), QStringLiteral("report") }
                   + words(month + single))
            << int(CliDataError);
    }
    // The message passed to QVERIFY2 prints the actual error text when the prefix check fails; the
    // newline count of one together with endsWith leaves no room for a second line.
    void exitStatuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        const CliRun result = run(arguments);
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, QByteArray());
        // One Polish line on standard error.
        QVERIFY2(result.err.startsWith("zegarnik-cli: "), result.err.constData());
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(result.err.endsWith('\n'));
    }

    void helpDescribesEveryOption()
    {
        // Only presence is checked: each option, kind and format must appear somewhere in the
        // report help.
        const CliRun result = run({ QStringLiteral("report"), QStringLiteral("--help") });
        QCOMPARE(result.status, int(CliOk));
        const QString help = QString::fromUtf8(result.out);
        for (const char *option : { "--dir", "--month", "--kind", "--format", "--employee", "--select",
                 "--company", "--output", "single", "selected", "daily", "txt", "csv-excel", "csv-plain",
                 "pdf", "--dpi", "--each-on-new-page", "summary" })
            QVERIFY2(help.contains(QLatin1String(option)), option);

        const CliRun global = run({ QStringLiteral("--help") });
        QCOMPARE(global.status, int(CliOk));
        // The global help must list report as an indented command, two spaces in.
        QVERIFY(global.out.contains("\n  report "));
    }

    // Rows give the options, the dpi the PDF is drawn at and the expected page count; the summary
    // fits one page at 600 dpi, while its count at 300 dpi comes from the recording device.
    void pdfIsThePrintout_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("pages"); // 0: as many as the printout on the recording device
        // The fixture's selected report has four timesheets.
        QTest::newRow("selected, a page each")
            << QStringLiteral("--kind selected --each-on-new-page --company") << 600 << 4;
        QTest::newRow("selected, a page each, 300 dpi")
            << QStringLiteral("--kind selected --each-on-new-page --dpi 300") << 300 << 4;
        // Zając has only deleted events: no page of hers.
        QTest::newRow("selected, three ticked, a page each")
            << QStringLiteral("--kind selected --select 000000000e,000000000d,00a1b2c3d4 --each-on-new-page")
            << 600 << 2;
        QTest::newRow("selected, one after another")
            << QStringLiteral("--kind selected --company") << 600 << 0;
        QTest::newRow("daily") << QStringLiteral("--kind daily --company") << 600 << 0;
        QTest::newRow("single") << QStringLiteral("--kind single --employee 00a1b2c3d4") << 600 << 1;
        QTest::newRow("summary") << QStringLiteral("--kind summary --company") << 600 << 1;
        QTest::newRow("summary, 300 dpi") << QStringLiteral("--kind summary --company --dpi 300") << 300 << 0;
    }
    void pdfIsThePrintout()
    {
        QFETCH(QString, options);
        QFETCH(int, dpi);
        QFETCH(int, pages);
        const QString path = dir.filePath(QStringLiteral("raport.pdf"));
        QFile::remove(path);
        // --format pdf and --output are appended to every row's options, so the rows give only
        // kind, selection, dpi and --company.
        const CliRun result = run(reportArgs(options + QStringLiteral(" --format pdf --output ") + path));
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, int(CliOk));
        QCOMPARE(result.out, QByteArray());
        const QByteArray pdf = readTestFile(path);
        // The output must at least begin with the PDF header before its pages are counted.
        QVERIFY(pdf.startsWith("%PDF-"));
        // A zero row rebuilds the request from its options, taking the kind flags from substrings;
        // company is always included because every zero row passes --company.
        if (pages == 0) {
            ReportRequest request;
            request.year = 2024;
            request.month = 3;
            request.selectedMode = options.contains(u"selected");
            request.dailyMode = options.contains(u"daily");
            request.summaryMode = options.contains(u"summary");
            ReportOptions printout;
            printout.includeCompany = true;
            pages = recordedPages(request, printout, dpi);
        }
        QCOMPARE(pdfPages(pdf), pages);
        // Every page an A4 sheet.
        QCOMPARE(int(pdf.count("/MediaBox [0 0 595.000000 842.000000]")), pages);
    }

    // A report needs no lock: it runs while the window (or another user's
    // program) has the folder, and reads the files as they are.
    void dataFilesAreOnlyRead_data()
    {
        QTest::addColumn<bool>("folderHeld");
        QTest::newRow("free folder") << false;
        QTest::newRow("folder held by another program") << true;
    }
    // Copies the three fixture files into a fresh folder and takes the folder's lock as the window
    // would, when the row asks for it. It then runs a daily text report and checks that no file
    // was added, changed or touched.
    void dataFilesAreOnlyRead()
    {
        QFETCH(bool, folderHeld);
        QTemporaryDir data;
        for (const char *name : { "users.txt", "company.txt", "events.dat" })
            QVERIFY(
                QFile::copy(fixtureDir() + u'/' + QLatin1String(name), data.filePath(QLatin1String(name))));
        // The lock object lives to the end of the test, so when taken the folder stays held
        // throughout the run.
        DataFolderLock window(data.path());
        if (folderHeld)
            QCOMPARE(window.tryTake(), DataFolderLock::Outcome::Taken);
        const QStringList lockFiles = folderHeld
            ? QStringList { QStringLiteral("zegarnik.lock"), QStringLiteral("zegarnik.lock.info") }
            : QStringList();
        const QDateTime before = QFileInfo(data.filePath(QStringLiteral("events.dat"))).lastModified();
        const CliRun result = run({ QStringLiteral("--dir"), data.path(), QStringLiteral("report"),
            QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("--kind"),
            QStringLiteral("daily"), QStringLiteral("--format"), QStringLiteral("txt") });
        QCOMPARE(result.status, int(CliOk));
        // entryList sorts by name, so the data files come first and the lock files, when present,
        // follow users.txt; Hidden makes a dot-file left by the command show up too.
        QCOMPARE(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList(
                { QStringLiteral("company.txt"), QStringLiteral("events.dat"), QStringLiteral("users.txt") })
                + lockFiles);
        for (const char *name : { "users.txt", "company.txt", "events.dat" })
            QCOMPARE(readTestFile(data.filePath(QLatin1String(name))),
                readTestFile(fixtureDir() + u'/' + QLatin1String(name)));
        // An unchanged modification time shows that events.dat was not rewritten, not even with
        // the same bytes.
        QCOMPARE(QFileInfo(data.filePath(QStringLiteral("events.dat"))).lastModified(), before);
    }

    void realExecutable()
    {
        // The binary is looked for two levels up from the test's own folder, under src/cli; the
        // test is skipped if it is not there.
        const QString program
            = QCoreApplication::applicationDirPath() + QStringLiteral("/../../src/cli/zegarnik-cli");
        if (!QFileInfo::exists(program))
            QSKIP("zegarnik-cli is not built beside the tests");
        const QString path = dir.filePath(QStringLiteral("e2e.csv"));
        QProcess process;
        // No --dir is passed: with the fixture as working directory, a match with the golden file
        // shows that the data folder defaults to the current directory.
        process.setWorkingDirectory(fixtureDir());
        process.start(program,
            { QStringLiteral("report"), QStringLiteral("--month"), QStringLiteral("2024-03"),
                QStringLiteral("--kind"), QStringLiteral("selected"), QStringLiteral("--format"),
                QStringLiteral("csv-excel"), QStringLiteral("--output"), path });
        // Each run is given 30 seconds, so a hang fails the test instead of blocking it.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(readTestFile(path), goldenBytes(QStringLiteral("selected-excel.csv")));

        process.start(program,
            { QStringLiteral("--dir"), fixtureDir(), QStringLiteral("report"), QStringLiteral("--month"),
                QStringLiteral("2024-03"), QStringLiteral("--kind"), QStringLiteral("single"),
                QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--employee"),
                QStringLiteral("000000000b") });
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // The text report on standard output starts with the title line and then the employee's
        // line; this title uses a dash where the Excel CSV uses a comma.
        QVERIFY(process.readAllStandardOutput().startsWith("Ewidencja czasu pracy - 03.2024\r\nLis L1\r\n"));

        // Without a display the PDF is drawn on the offscreen platform.
        const QString pdf = dir.filePath(QStringLiteral("e2e.pdf"));
        QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            headless.remove(QLatin1String(name));
        process.setProcessEnvironment(headless);
        process.start(program,
            { QStringLiteral("report"), QStringLiteral("--month"), QStringLiteral("2024-03"),
                QStringLiteral("--kind"), QStringLiteral("selected"), QStringLiteral("--format"),
                QStringLiteral("pdf"), QStringLiteral("--each-on-new-page"), QStringLiteral("--output"),
                pdf });
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // Four pages, one for each timesheet of the fixture's selected report.
        QCOMPARE(pdfPages(readTestFile(pdf)), 4);
        // The full environment is restored so that the last run sees the ordinary one.
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());

        // A one-digit month must fail before any missing option is noticed, with exit code 1 and
        // the bad-month message.
        process.start(
            program, { QStringLiteral("report"), QStringLiteral("--month"), QStringLiteral("2024-3") });
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardError().startsWith("zegarnik-cli: zły miesiąc"));
    }

private:
    // Output folder shared by every test of this object; it is removed together with the object.
    QTemporaryDir dir;
};

ZEGARNIK_TEST(TestReportCommand);
#include "tst_report_command.moc"
