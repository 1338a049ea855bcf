// Printing through a real CUPS queue: the report dialog's "Drukuj" with a
// print dialog that answers in the user's place, a cupsd of the test's own
// and a cups-pdf queue "Biuro" whose PDFs poppler reads back. The same
// checks hold for the PDF of zegarnik-cli.

#include "cups_server.h"
#include "event_builders.h"
#include "printed_pdf.h"
#include "recording_prompter.h"
#include "reports/report_printout.h"
#include "scripted_file_chooser.h"
#include "store/cards.h"
#include "store/data_files.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_types.h"
#include "test_files.h"
#include "test_registry.h"
#include "ui/dialogs/report_dialog.h"
#include "ui/report_printing.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// The A4 queue that the report dialog prints to by default. init adds it before every test,
// because the failure test deletes it or stops the whole server.
const QString Office = QStringLiteral("Biuro");
// A second queue with Letter paper. initTestCase adds it once, and only the Letter row of
// dialogPrintsOnTheQueue uses it.
const QString OfficeLetter = QStringLiteral("Biuro-Letter");
// How long awaitJob lets CUPS take to finish one job, in milliseconds.
constexpr int JobTimeoutMs = 30000;
// Page sizes in PDF points of 1/72 inch, which checkPageSize compares against: A4's 210 × 297 mm
// is 595.3 × 841.9 and Letter's 8.5 × 11 inches is 612 × 792.
const QSizeF A4Points(595.3, 841.9);
const QSizeF LetterPoints(612, 792);

// tests/data/reports/march2024, and the same folder with three more
// employees who work every weekday: a name of L = 15 (name and extra id),
// a short one and one of more than 40 characters, so that the reports run
// over several pages and every column meets a name that fills it.
const QString March = QStringLiteral("march2024");
const QString Busy = QStringLiteral("march2024-busy");
// Card of the March fixture's employee whose single report the tests print; employeeIndex turns it
// into a user index.
const QString Kowalski = QStringLiteral("00a1b2c3d4");
// Card that addOrUpdateUser gives to "Nowak Adam K-002" in the busy folder; the same text is the
// first card in the event loop of addBusyEmployees.
const QString NowakAdam = QStringLiteral("000000000f");
// Also a phrase that the busy selected report must show whole, while the busy daily report cuts
// it, as cliPdfPassesTheSameChecks checks.
const QString LongName = QStringLiteral("Żółkiewska-Grzybowska Bogumiła Konstancja");

// Copies the fixture's users, company and event files into the folder `to`, creating it first, and
// returns the first failure as text or an empty string. QFile::copy does not overwrite, so the
// target must not hold these files yet.
QString copyMarchFixture(const QString &to)
{
    if (!QDir().mkpath(to))
        return QStringLiteral("cannot make ") + to;
    const QDir from(QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/reports/march2024"));
    for (const QString &name :
        { QStringLiteral("users.txt"), QStringLiteral("company.txt"), QStringLiteral("events.dat") })
        if (!QFile::copy(from.filePath(name), QDir(to).filePath(name)))
            return QStringLiteral("cannot copy %1 to %2").arg(from.filePath(name), to);
    return {};
}

// Adds the three busy employees and sorts the users, then gives each of them an entry and an exit
// on every weekday of March 2024. The card texts in the loop match the ids passed to
// addOrUpdateUser.
void addBusyEmployees(Database &db)
{
    addOrUpdateUser(db, NowakAdam, QStringLiteral("K-002"), QStringLiteral("Nowak Adam"));
    addOrUpdateUser(db, QStringLiteral("0000000010"), QString(), QStringLiteral("Bąk Ewa"));
    addOrUpdateUser(db, QStringLiteral("0000000011"), QStringLiteral("ZG-0001"), LongName);
    sortUsers(db);
    int minute = 0;
    for (int day = 1; day <= 31; ++day) {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so 6 and 7 are skipped; 21 of March
        // 2024's 31 days remain.
        if (QDate(2024, 3, day).dayOfWeek() > 5)
            continue;
        for (const char *card : { "000000000f", "0000000010", "0000000011" }) {
            const CardBytes bytes = textToCard(QLatin1String(card));
            // One counter, shared by all cards and days, steps by 7 modulo 60 so the times vary.
            // On 1 March the first card gets minute 7, which gives an entry at 6 + 7 % 3 = 7, i.e.
            // 7:07, and an exit at 14 + 7 % 4 = 17 and 59 − 7 = 52, i.e. 17:52. The next card gets
            // minute 14, which gives 8:14 and 16:45.
            minute = (minute + 7) % 60;
            insertEvent(db, makeEvent(CardEvent, 2024, 3, day, 6 + minute % 3, minute, 0, bytes));
            insertEvent(db, makeEvent(CardEvent, 2024, 3, day, 14 + minute % 4, 59 - minute, 0, bytes));
        }
    }
}

// Sets at most one of the three mode flags from the kind. Single sets none and relies on
// employeeIndex, which callers pass as 0 when the report has no single employee.
ReportRequest marchRequest(ReportKind kind, uint32_t employeeIndex)
{
    ReportRequest request;
    request.year = 2024;
    request.month = 3;
    request.employeeIndex = employeeIndex;
    request.selectedMode = kind == ReportKind::Selected;
    request.dailyMode = kind == ReportKind::Daily;
    request.summaryMode = kind == ReportKind::Summary;
    return request;
}

// Gives the value that zegarnik-cli takes after --kind. Daily leaves the switch and takes the
// final return, so every path returns a value.
QString kindName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Single:
        return QStringLiteral("single");
    case ReportKind::Selected:
        return QStringLiteral("selected");
    case ReportKind::Summary:
        return QStringLiteral("summary");
    case ReportKind::Daily:
        break;
    }
    return QStringLiteral("daily");
}

// Texts that every timesheet printout shows, from its title down to the total row.
const QStringList TimesheetHeader = { QStringLiteral("Ewidencja czasu pracy"), QStringLiteral("Data"),
    QStringLiteral("Dz. tyg."), QStringLiteral("Godz. wejścia"), QStringLiteral("Godz. wyjścia"),
    QStringLiteral("Czas pracy"), QStringLiteral("SUMA:") };
const QStringList DayHeader
    = { QStringLiteral("Godz. wejścia"), QStringLiteral("Godz. wyjścia"), QStringLiteral("Czas pracy") };
// How the March fixture's four employees appear in the printouts; the "each on a new page" March
// row expects one page per entry.
const QStringList MarchStaff = { QStringLiteral("Kowalski Jan K-17"), QStringLiteral("Lis L1"),
    QStringLiteral("Nowak Anna"), QStringLiteral("Wiśniewska-Zawadzka") };
// The busy employees. The long name is listed by its first word only, the part that every report
// keeps.
const QStringList BusyStaff = { QStringLiteral("Nowak Adam K-002"), QStringLiteral("Bąk Ewa"),
    QStringLiteral("Żółkiewska-Grzybowska") };

// A report both the queue and the CLI print, and what its printout must
// show and must not.
struct ReportRow {
    // Key of the data folder, March or Busy, used for both dataDir and m_databases.
    QString data;
    ReportKind kind = ReportKind::Single;
    QString employee; // the card of the single report's employee
    bool eachOnNewPage = false; // box 806
    bool company = false; // box 807
    // Checked exactly when it is above 0; with 0, only manyPages may ask for at least two pages.
    int pages = 0; // when known; 0: as many as laid out
    // Texts that must all be found on the printout; `absent` holds texts that no page may show.
    QStringList phrases;
    QStringList absent;

    // The busy folder's reports run over several pages, so later numbers show.
    bool manyPages() const { return data == Busy && pages == 0; }
};

// The columns a test adds after the report, for each row.
using MoreColumns = std::function<void(QTestData &row)>;

// Adds one test row per report, named by the report and `suffix`, and lets `more` append the
// test's remaining columns. This way the queue test and the CLI test run on the same rows.
void addReportRows(const QString &suffix, const MoreColumns &more)
{
    auto add = [&](const char *name, const ReportRow &report) {
        more(QTest::newRow(qPrintable(QLatin1String(name) + suffix)) << report);
    };
    const QString company = QStringLiteral("Przykładowa Spółka Sp. z o.o.");
    // The single timesheet fits on one page. It must show a day from 7:58 to 16:02 worth 8:04, the
    // "Urlop planowy" entry and the total 20:06, and it must not show another employee.
    add("march, single with company",
        { March, ReportKind::Single, Kowalski, false, true, 1,
            TimesheetHeader
                + QStringList { company, QStringLiteral("Kowalski Jan K-17"), QStringLiteral("7:58"),
                    QStringLiteral("16:02"), QStringLiteral("8:04"), QStringLiteral("Urlop planowy"),
                    QStringLiteral("20:06") },
            { QStringLiteral("Lis L1") } });
    add("march, selected",
        { March, ReportKind::Selected, QString(), false, false, 0, TimesheetHeader + MarchStaff,
            { company, QStringLiteral("Zając Ewa") } });
    // Four pages, one per name in MarchStaff.
    add("march, selected, each on a new page with company",
        { March, ReportKind::Selected, QString(), true, true, 4,
            TimesheetHeader + MarchStaff + QStringList { company }, { QStringLiteral("Zając Ewa") } });
    // The daily report for 1 March, which carries no timesheet title.
    add("march, daily",
        { March, ReportKind::Daily, QString(), false, false, 0,
            DayHeader + MarchStaff
                + QStringList { QStringLiteral("01.03.2024"), QStringLiteral("22:00"),
                    QStringLiteral("??:??"), QStringLiteral("8:04") },
            { QStringLiteral("Ewidencja czasu pracy") } });
    add("busy, single, name of L = 15",
        { Busy, ReportKind::Single, NowakAdam, false, true, 1,
            TimesheetHeader + QStringList { company, QStringLiteral("Nowak Adam K-002") },
            { QStringLiteral("Bąk Ewa") } });
    add("busy, selected",
        { Busy, ReportKind::Selected, QString(), false, false, 0,
            TimesheetHeader + MarchStaff + BusyStaff + QStringList { LongName }, {} });
    // Seven pages: the four March employees and the three added ones.
    add("busy, selected, each on a new page",
        { Busy, ReportKind::Selected, QString(), true, false, 7, TimesheetHeader + MarchStaff + BusyStaff,
            {} });
    // The summary has no "SUMA:" line; 20:06 is the single timesheet's total, which appears here
    // again.
    add("march, summary with company",
        { March, ReportKind::Summary, QString(), false, true, 0,
            MarchStaff
                + QStringList { company, QStringLiteral("Pracownik"), QStringLiteral("Razem"),
                    QStringLiteral("Dni do sprawdzenia"), QStringLiteral("20:06"), QStringLiteral("60:21") },
            { QStringLiteral("Zając Ewa"), QStringLiteral("SUMA:") } });
    add("busy, summary", { Busy, ReportKind::Summary, QString(), false, false, 1,
                             MarchStaff + BusyStaff + QStringList { QStringLiteral("Razem") }, {} });
    // The long name is cut to its column.
    add("busy, daily with company",
        { Busy, ReportKind::Daily, QString(), false, true, 0,
            DayHeader + MarchStaff + BusyStaff + QStringList { company },
            { QStringLiteral("Konstancja ZG-0001") } });
}

// What a user sees of a printout, checked the same way wherever it came from.
void checkPrintout(const PrintedPdf &pdf, const QSizeF &paper, const ReportRow &report)
{
    QVERIFY2(pdf.error().isEmpty(), qPrintable(pdf.error()));
    QString fault = pdf.checkPageSize(paper);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // A printout of the whole report numbers its pages 1 to N, so the expected list is built from
    // the page count.
    QList<int> numbers;
    for (int page = 1; page <= pdf.pageCount(); ++page)
        numbers.append(page);
    if (report.pages > 0)
        QCOMPARE(pdf.pageCount(), report.pages);
    // A manyPages row has no known page count, but its report must spill onto a second page.
    if (report.manyPages())
        QVERIFY2(pdf.pageCount() >= 2, qPrintable(QStringLiteral("%1 page(s)").arg(pdf.pageCount())));
    fault = pdf.checkPageNumbers(numbers);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    fault = pdf.checkPhrases(report.phrases);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    for (const QString &phrase : report.absent) {
        fault = pdf.checkAbsent(phrase);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // Fails when a table rule passes through text; tst_printed_pdf shows this check catching both
    // directions.
    fault = pdf.checkRulesClearOfWords();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The print dialog of a user who picks a printer (and maybe pages) and
// presses OK; `meanwhile` runs after the choice, before anything is drawn.
struct PrintDialogDouble {
    // Printer name set on the QPrinter; dialogPrintsOnTheQueue changes it to the Letter queue for
    // its Letter row.
    QString printer = Office;
    // When set, replaces the paper that the chosen printer would use.
    std::optional<QPageSize> paper;
    // A fromPage above 0 selects the range fromPage to toPage; 0 leaves the printer printing all
    // pages.
    int fromPage = 0;
    int toPage = 0;
    std::function<void()> meanwhile;
    // Times the dialog was shown; a print must ask exactly once.
    int asked = 0;

    // Always returns true, which means the user presses OK.
    bool operator()(QPrinter &chosen, QWidget *)
    {
        ++asked;
        chosen.setPrinterName(printer);
        if (paper)
            chosen.setPageSize(*paper);
        if (fromPage > 0) {
            chosen.setPrintRange(QPrinter::PageRange);
            chosen.setFromTo(fromPage, toPage);
        }
        if (meanwhile)
            meanwhile();
        return true;
    }
};

// The report dialog as the window opens it, with printReport as its print
// action and everything it tells the user recorded.
struct DialogPrint {
    // Records the prompts the dialog shows: none is expected when printing works, and one warning
    // when it fails.
    RecordingPrompter prompter;
    ScriptedFileChooser files;
    // Lines sent through tellWindow to the window's message area.
    QStringList windowLines;
    PrintDialogDouble printDialog;
    // Every result that printReport returned, in order; one click gives one result.
    QList<PrintResult> results;
    // The name printJobName gives the report, which is later compared with the name CUPS recorded.
    QString jobName;

    // Opens a ReportDialog for the request, sets its two boxes and presses button 802. The tests
    // expect the print action to have run by the time this returns.
    void click(const Database &db, ReportKind kind, uint32_t employee, bool eachOnNewPage, bool company)
    {
        const ReportPrintAction print
            = [this](QWidget *parent, ReportBuilder &builder, const ReportOptions &options) {
                  jobName = printJobName(builder);
                  // std::ref passes printDialog itself rather than a copy, so `asked` and
                  // `meanwhile` are those of this member.
                  const PrintResult result = printReport(std::ref(printDialog), parent, builder, options);
                  results.append(result);
                  return result;
              };
        const auto tellWindow = [this](const QString &line) { windowLines.append(line); };
        ReportDialog dialog({ db, prompter, files, print, [](uint32_t) { return true; }, tellWindow },
            marchRequest(kind, employee));
        dialog.show();
        // A click toggles a box, so each box is clicked only when it differs from the wanted
        // state. The each-on-new-page box is left as it is while disabled.
        if (dialog.eachOnNewPageBox()->isEnabled() && dialog.eachOnNewPageBox()->isChecked() != eachOnNewPage)
            QTest::mouseClick(dialog.eachOnNewPageBox(), Qt::LeftButton);
        if (dialog.companyBox()->isChecked() != company)
            QTest::mouseClick(dialog.companyBox(), Qt::LeftButton);
        QTest::mouseClick(dialog.button(802), Qt::LeftButton);
    }
};

} // namespace

// Lets ReportRow travel through QTest columns and QFETCH.
Q_DECLARE_METATYPE(ReportRow)

class TestPrintQueue : public QObject {
    Q_OBJECT
    CupsServer m_cups;
    // Holds the March and Busy data folders for the whole test case.
    QTemporaryDir m_data;
    // The two databases loaded from those folders, keyed by March or Busy.
    QHash<QString, std::shared_ptr<Database>> m_databases;

    QString dataDir(const QString &name) const { return m_data.filePath(name); }
    const Database &database(const QString &name) const { return *m_databases.value(name); }

    // Returns 0 for an empty card, which the rows without an employee have; otherwise returns the
    // index that findUserByCard finds.
    uint32_t employeeIndex(const QString &data, const QString &card) const
    {
        return card.isEmpty() ? 0 : findUserByCard(database(data), card);
    }

    // The job that finishes after the `before` jobs finished so far, PDF and all.
    QString awaitJob(int before, FinishedJob &job) const
    {
        // Waits for one job beyond the `before` jobs already finished; value(before) then picks
        // that job, or a default FinishedJob if none came.
        const QString fault = m_cups.waitForJobs(before, 1, JobTimeoutMs);
        job = m_cups.finishedJobs().value(before);
        // A job that finished without a PDF counts as a failure, reported with the end of the
        // cupsd log.
        if (fault.isEmpty() && job.pdf.isEmpty())
            return QStringLiteral("job %1 ended without a PDF:\n%2").arg(job.id).arg(m_cups.logTail());
        return fault;
    }

private slots:
    // Starts the test's own cupsd, points libcups at it, adds the Letter queue and builds both
    // data folders.
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        QString fault = m_cups.start();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // libcups reads where its server is once, at the first printer call.
        qputenv("CUPS_SERVER", QFile::encodeName(m_cups.socketPath()));
        fault = m_cups.addPdfQueue(OfficeLetter, QStringLiteral("Letter"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        fault = copyMarchFixture(dataDir(March));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        fault = copyMarchFixture(dataDir(Busy));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The busy folder starts as a copy of March; its database gets the three employees and is
        // written back to users.txt and events.dat.
        Database busy;
        loadDataFiles(busy, dataDir(Busy), nullptr, LoadPurpose::ForReadingOnly);
        addBusyEmployees(busy);
        writeTestFile(dataDir(Busy) + QStringLiteral("/users.txt"), formatUsersFile(busy));
        writeTestFile(dataDir(Busy) + QStringLiteral("/events.dat"), encodeEventFile(busy));
        // Read back as the program reads a data folder at start-up.
        for (const QString &name : { March, Busy }) {
            auto db = std::make_shared<Database>();
            loadDataFiles(*db, dataDir(name), nullptr, LoadPurpose::ForReadingOnly);
            m_databases.insert(name, db);
        }
        // Reading the folder back must keep the three added employees.
        QCOMPARE(database(Busy).userCount(), database(March).userCount() + 3);
    }

    // The failure cases take the queue or the whole server away.
    void init()
    {
        // Runs before every test, because printerGoneAfterTheDialogFails stops cupsd or deletes
        // the A4 queue.
        QString fault = m_cups.start();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        fault = m_cups.addPdfQueue(Office, QStringLiteral("A4"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void cleanupTestCase()
    {
        const QString fault = m_cups.stop();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Every report row on the A4 queue, plus one daily report on the Letter queue.
    void dialogPrintsOnTheQueue_data()
    {
        QTest::addColumn<ReportRow>("report");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QSizeF>("paper");
        addReportRows(QString(), [](QTestData &row) { row << Office << A4Points; });
        // Letter paper chosen for a Letter queue: the printout fills the page chosen.
        QTest::newRow("busy, daily on Letter") << ReportRow { Busy, ReportKind::Daily, QString(), false,
            false, 0, DayHeader + MarchStaff + BusyStaff, { QStringLiteral("Konstancja ZG-0001") } }
                                               << OfficeLetter << LetterPoints;
    }
    // Prints one report through the dialog, follows the job through CUPS to its PDF, and checks
    // that PDF like any other printout.
    void dialogPrintsOnTheQueue()
    {
        QFETCH(ReportRow, report);
        QFETCH(QString, queue);
        QFETCH(QSizeF, paper);

        // Counts the jobs finished before this test, so that awaitJob takes the next one.
        const int before = int(m_cups.finishedJobs().size());
        DialogPrint print;
        print.printDialog.printer = queue;
        if (queue == OfficeLetter)
            print.printDialog.paper = QPageSize(QPageSize::Letter);
        print.click(database(report.data), report.kind, employeeIndex(report.data, report.employee),
            report.eachOnNewPage, report.company);

        QCOMPARE(print.printDialog.asked, 1);
        QCOMPARE(print.results.size(), 1);
        const PrintResult result = print.results.first();
        QVERIFY2(result.outcome == PrintResult::Printed, qPrintable(result.failure));
        QVERIFY(result.failure.isEmpty());
        // No page range was chosen, so every laid-out page must be drawn.
        QCOMPARE(result.pagesDrawn, result.pagesLaidOut);
        // A successful print tells the user nothing.
        QVERIFY(print.prompter.prompts().isEmpty());
        QVERIFY(print.windowLines.isEmpty());

        FinishedJob job;
        const QString fault = awaitJob(before, job);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(job.queue, queue);
        QVERIFY2(job.name.startsWith(QStringLiteral("Zegarnik – ")), qPrintable(job.name));
        QCOMPARE(job.name, print.jobName);
        // CUPS must count as many pages as printReport drew.
        QCOMPARE(job.pages, result.pagesDrawn);

        // Read with PdfText::AsciiOnly, where the CLI test uses PdfText::Exact.
        const PrintedPdf pdf(job.pdf, m_cups.scratchFolder(), PdfText::AsciiOnly);
        QVERIFY2(pdf.error().isEmpty(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), result.pagesDrawn);
        checkPrintout(pdf, paper, report);
    }

    // Prints page 2 of the 4 pages of the March selected report, with each timesheet on its own
    // page; exactly one page must be drawn and sent in the job.
    void pageRangeDrawsOnlyThosePages()
    {
        const int before = int(m_cups.finishedJobs().size());
        DialogPrint print;
        print.printDialog.fromPage = 2;
        print.printDialog.toPage = 2;
        print.click(database(March), ReportKind::Selected, 0, true, false);

        QCOMPARE(print.results.size(), 1);
        const PrintResult result = print.results.first();
        QVERIFY2(result.outcome == PrintResult::Printed, qPrintable(result.failure));
        QCOMPARE(result.pagesLaidOut, 4);
        QCOMPARE(result.pagesDrawn, 1);
        FinishedJob job;
        QString fault = awaitJob(before, job);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(job.pages, 1);
        const PrintedPdf pdf(job.pdf, m_cups.scratchFolder(), PdfText::AsciiOnly);
        QVERIFY2(pdf.error().isEmpty(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 1);
        // The second timesheet, under the number it has in the whole report.
        fault = pdf.checkPageNumbers({ 2 });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        fault = pdf.checkPhrases({ QStringLiteral("Lis L1"), QStringLiteral("SUMA:") });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        fault = pdf.checkAbsent(QStringLiteral("Kowalski Jan K-17"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        fault = pdf.checkRulesClearOfWords();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Two ways the chosen printer disappears: the queue is deleted, or cupsd stops.
    void printerGoneAfterTheDialogFails_data()
    {
        QTest::addColumn<bool>("stopServer");
        QTest::newRow("queue deleted") << false;
        QTest::newRow("cupsd stopped") << true;
    }
    // meanwhile removes the printer between the dialog's OK and the drawing, so printReport must
    // fail, warn once and send nothing to CUPS.
    void printerGoneAfterTheDialogFails()
    {
        QFETCH(bool, stopServer);
        const int before = int(m_cups.finishedJobs().size());
        DialogPrint print;
        QString fault;
        // Runs inside the print action; its error lands in fault, which is checked once click
        // returns.
        print.printDialog.meanwhile
            = [&] { fault = stopServer ? m_cups.stop() : m_cups.removeQueue(Office); };
        print.click(database(March), ReportKind::Single, employeeIndex(March, Kowalski), false, true);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        QCOMPARE(print.results.size(), 1);
        const PrintResult result = print.results.first();
        QCOMPARE(result.outcome, PrintResult::Failed);
        // In Polish, naming the printer.
        QVERIFY2(result.failure.contains(QRegularExpression(QStringLiteral("[ąćęłńóśźż]"))),
            qPrintable(result.failure));
        QVERIFY2(result.failure.contains(Office), qPrintable(result.failure));
        // The report dialog's warning and the window's message area, nothing else.
        QCOMPARE(print.prompter.prompts().size(), 1);
        const Prompt warning = print.prompter.prompts().first();
        QCOMPARE(warning.text, result.failure);
        QCOMPARE(warning.icon, PromptIcon::Warning);
        QVERIFY(!warning.caption.isEmpty());
        QCOMPARE(print.windowLines, QStringList { result.failure });

        // Nothing was printed: no job waits and none finished.
        fault = m_cups.start();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(m_cups.pendingJobs(), QStringList());
        // The count of finished jobs is unchanged since the test began.
        QCOMPARE(m_cups.finishedJobs().size(), before);
    }

    // The same rows as the dialog test, once at 300 and once at 600 dpi; the suffix keeps the row
    // names distinct.
    void cliPdfPassesTheSameChecks_data()
    {
        QTest::addColumn<ReportRow>("report");
        QTest::addColumn<int>("dpi");
        for (const int dpi : { 300, 600 })
            addReportRows(QStringLiteral(", %1 dpi").arg(dpi), [dpi](QTestData &row) { row << dpi; });
    }
    // Runs zegarnik-cli on the row's folder and options to write a PDF, then checks that PDF the
    // same way the queue's printouts are checked.
    void cliPdfPassesTheSameChecks()
    {
        QFETCH(ReportRow, report);
        QFETCH(int, dpi);

        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString pdfPath = out.filePath(QStringLiteral("raport.pdf"));
        QStringList arguments { QStringLiteral("--dir"), dataDir(report.data), QStringLiteral("report"),
            QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("--kind"),
            kindName(report.kind), QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--dpi"),
            QString::number(dpi), QStringLiteral("--output"), pdfPath };
        // Only the single report names an employee; the two flags follow the row's boxes.
        if (!report.employee.isEmpty())
            arguments << QStringLiteral("--employee") << report.employee;
        if (report.eachOnNewPage)
            arguments << QStringLiteral("--each-on-new-page");
        if (report.company)
            arguments << QStringLiteral("--company");
        QProcess cli;
        cli.start(QStringLiteral(ZEGARNIK_CLI), arguments);
        // Gives the CLI 60 s. A timeout fails with Qt's error text, and a crash or non-zero exit
        // fails with the CLI's stderr.
        QVERIFY2(cli.waitForFinished(60000), qPrintable(cli.errorString()));
        QVERIFY2(cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0,
            cli.readAllStandardError().constData());

        const PrintedPdf pdf(pdfPath, out.path(), PdfText::Exact);
        QVERIFY2(pdf.error().isEmpty(), qPrintable(pdf.error()));
        // As many pages as the printout lays out on A4 without margins.
        ReportBuilder builder { database(report.data),
            marchRequest(report.kind, employeeIndex(report.data, report.employee)), {} };
        builder.request.eachOnNewPage = report.eachOnNewPage;
        const QPageLayout a4(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
        // countPrintoutPages lays out the same request on borderless A4 at the same dpi, and the
        // PDF must have exactly that many pages.
        QCOMPARE(pdf.pageCount(), countPrintoutPages(a4, dpi, builder, { report.company, {} }));
        checkPrintout(pdf, A4Points, report);
        // The name too long for the daily report's first column ends in "…".
        if (report.kind == ReportKind::Daily && report.data == Busy) {
            const QString fault = pdf.checkPhrases({ QStringLiteral("Żółkiewska-Grzybowska") });
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            // Collects each line that starts with the long name's first word but has no word
            // ending in "…", and reports all of them.
            QStringList uncut;
            for (const PdfPage &page : pdf.pages()) {
                for (const QList<PdfWord> &line : page.lines) {
                    if (line.isEmpty() || line.first().text != u"Żółkiewska-Grzybowska")
                        continue;
                    QStringList words;
                    bool cut = false;
                    for (const PdfWord &word : line) {
                        words.append(word.text);
                        cut = cut || word.text.endsWith(u'…');
                    }
                    if (!cut)
                        uncut.append(words.join(u' '));
                }
            }
            QVERIFY2(uncut.isEmpty(),
                qPrintable(QStringLiteral("not cut with \"…\": ") + uncut.join(QStringLiteral(" | "))));
        }
    }
};

ZEGARNIK_TEST(TestPrintQueue);
#include "tst_print_queue.moc"
