/*
 * Tests the paper printout of reports by drawing onto a recording paint device that keeps the text
 * runs and straight lines of each page. print runs drawReportPrintout with a surface whose
 * new-page callback counts its calls, then returns the laid-out and drawn page counts together
 * with the recorded pages. textLines turns each page into lines whose runs are joined by "|", so
 * page contents compare as string lists. Expected rules are rebuilt from blockHeight and from a
 * per-resolution table of margins and column positions. Recorded lines are compared as ordered
 * lists, so the expected lines must be built in drawing order.
 */
#include "recording_paint_device.h"
#include "report_test_data.h"
#include "test_registry.h"

#include "reports/report_printout.h"

#include <QPageSize>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <map>

using namespace report_test;

namespace {

// Positions of the printout at one resolution, as the printed page shows them.
struct Positions {
    // Used as the left x and top y of the text area, and as the distance kept from the right and
    // bottom page edges.
    int margin;
    // x at which table rows and frames end on the right.
    int tableRight;
    // x at which the stroke under the company block ends.
    int bracketRight;
    // x of each vertical rule inside a timesheet frame, left to right: four rules between five
    // columns.
    QList<int> timesheetRules;
    // x of each rule inside a day's frame: three rules between the four fields of a daily row.
    QList<int> dailyRules;
};

// The column order must match the order in which addDpiRow and the data functions that add their
// own rows push values.
void addDpiColumns()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("tableRight");
    QTest::addColumn<int>("bracketRight");
    QTest::addColumn<QList<int>>("timesheetRules");
    QTest::addColumn<QList<int>>("dailyRules");
}

struct DpiRow {
    const char *name;
    int dpi;
    Positions positions;
};

// The 600 dpi values are twice the 300 dpi ones, for example 4400 = 2 × 2200 and 1396 = 2 × 698.
const DpiRow dpiRows[] = {
    { "600 dpi", 600, { 600, 4400, 2000, { 1396, 2190, 2996, 3796 }, { 2190, 2996, 3796 } } },
    { "300 dpi", 300, { 300, 2200, 1000, { 698, 1095, 1498, 1898 }, { 1095, 1498, 1898 } } },
    // Below 300 dpi everything collapses onto the left and top edges.
    { "200 dpi", 200, { 0, 0, 0, { 0, 0, 0, 0 }, { 0, 0, 0 } } },
};

void addDpiRow(const DpiRow &row, const char *suffix = "")
{
    QTest::addRow("%s%s", row.name, suffix)
        << row.dpi << row.positions.margin << row.positions.tableRight << row.positions.bracketRight
        << row.positions.timesheetRules << row.positions.dailyRules;
}

// Reads the columns added by addDpiColumns, so it only works in test functions whose data function
// added them.
Positions fetchPositions()
{
    QFETCH(int, margin);
    QFETCH(int, tableRight);
    QFETCH(int, bracketRight);
    QFETCH(QList<int>, timesheetRules);
    QFETCH(QList<int>, dailyRules);
    return { margin, tableRight, bracketRight, timesheetRules, dailyRules };
}

QSize a4(int dpi)
{
    return QPageSize(QPageSize::A4).sizePixels(dpi);
}

// The height drawText gives a block of `lines` report lines at this
// resolution; every report line is one line of the same font.
int blockHeight(int dpi, int lines)
{
    // Measures on a recording device of the same resolution and A4 size that print uses.
    RecordingPaintDevice device(dpi, a4(dpi));
    QPainter painter(&device);
    // Joining the copies with "\r\n" makes `lines` lines with tabs expanded, so the height grows
    // with the count.
    const QStringList text(lines, QStringLiteral("Ewidencja czasu pracy 01.03.2024\tŚr.\t\t7:58"));
    return painter
        .boundingRect(QRect(0, 0, 4000, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs,
            text.join(QStringLiteral("\r\n")))
        .height();
}

// Holds what one printout run leaves behind: the recorded pages, the number of pages laid out
// (result), the number actually drawn, and how many times a new page was requested.
struct Printed {
    std::vector<RecordedPage> pages;
    int result = 0;
    int drawn = 0;
    int newPageCalls = 0;
};

// The range limits which laid-out pages are drawn. With the default empty range, the tests expect
// every page to be drawn.
Printed print(const Database &db, const ReportRequest &request, const ReportOptions &options, int dpi,
    QSize page, const QPageRanges &range = {})
{
    RecordingPaintDevice device(dpi, page);
    Printed printed;
    {
        QPainter painter(&device);
        PrintSurface surface { painter, dpi, page,
            [&] {
                ++printed.newPageCalls;
                return device.newPage();
            },
            range };
        // Each run builds its own builder from the given database and request.
        ReportBuilder builder { db, request, {} };
        const PrintoutPages pages = drawReportPrintout(surface, builder, options);
        printed.result = pages.laidOut;
        printed.drawn = pages.drawn;
    }
    printed.pages = device.pages();
    return printed;
}

// One line of drawn text: its runs in order, joined by "|" where tabs
// separated them.
struct TextLine {
    qreal baseline;
    QString text;
};

// Groups runs by the exact y of their baseline, and std::map keeps the groups in order from top to
// bottom. Within a group, runs are sorted by x, trimmed, and dropped if blank. For example, runs
// "7:58", "16:02" and "8:04" on one baseline become "7:58|16:02|8:04". A line made only of blank
// runs is dropped, so empty report lines never appear.
std::vector<TextLine> textLines(const RecordedPage &page)
{
    std::map<qreal, std::vector<RecordedText>> byBaseline;
    for (const RecordedText &run : page.texts)
        byBaseline[run.baseline.y()].push_back(run);
    std::vector<TextLine> lines;
    for (auto &[y, runs] : byBaseline) {
        std::sort(runs.begin(), runs.end(),
            [](const RecordedText &a, const RecordedText &b) { return a.baseline.x() < b.baseline.x(); });
        QStringList parts;
        for (const RecordedText &run : runs) {
            if (!run.text.trimmed().isEmpty())
                parts.append(run.text.trimmed());
        }
        if (!parts.isEmpty())
            lines.push_back({ y, parts.join(u'|') });
    }
    return lines;
}

QStringList texts(const RecordedPage &page)
{
    QStringList result;
    for (const TextLine &line : textLines(page))
        result.append(line.text);
    return result;
}

// Returns -1 when no line matches, which makes any later check that needs a baseline inside the
// page fail.
qreal baselineOf(const RecordedPage &page, const QString &text)
{
    for (const TextLine &line : textLines(page)) {
        if (line.text == text)
            return line.baseline;
    }
    return -1;
}

// The company block exactly as printed: five lines, with the postcode and city together on the
// third.
const QStringList companyLines = { QStringLiteral("Zakład Ślusarski Sp. z o.o."),
    QStringLiteral("ul. Długa 5"), QStringLiteral("00-950 Warszawa"), QStringLiteral("NIP 525-000-00-00"),
    QStringLiteral("tel. 22 123 45 67") };

void addCompany(Database &db)
{
    // Postcode and city are stored separately, and the printout joins them into the third line of
    // companyLines.
    db.company = { companyLines[0], companyLines[1], QStringLiteral("00-950"), QStringLiteral("Warszawa"),
        companyLines[3], companyLines[4] };
}

// Three rows: a Friday pair, a Monday pair and a planned leave day.
void addKowalska(Database &db)
{
    addUser(db, QStringLiteral("00000000a1"), QStringLiteral("Kowalska Anna"), QStringLiteral("K1"));
    const QString card = QStringLiteral("00000000a1");
    // On day 1, 7:58 pairs with 16:02 for 8:04 of work. On day 4 the exit is a manual event and
    // still pairs with the card entry, giving 8:00.
    addEvent(db, CardEvent, card, 1, 7, 58);
    addEvent(db, CardEvent, card, 1, 16, 2);
    addEvent(db, CardEvent, card, 4, 8, 0);
    addEvent(db, ManualEvent, card, 4, 16, 0);
    addEvent(db, PlannedLeave, card, 5, 0, 0);
}

// The lines of this timesheet: title, name with the extra identifier, column line, three rows and
// the total. The total is 8:04 + 8:00 = 16:04, and the leave day adds nothing.
const QStringList kowalskaSheet
    = { QStringLiteral("Ewidencja czasu pracy - 03.2024"), QStringLiteral("Kowalska Anna K1"),
          QStringLiteral("Data|Dz. tyg.|Godz. wejścia|Godz. wyjścia|Czas pracy"),
          QStringLiteral("01.03.2024|Pt.|7:58|16:02|8:04"), QStringLiteral("04.03.2024|Pon.|8:00|16:00|8:00"),
          QStringLiteral("05.03.2024|Wt|Urlop planowy"), QStringLiteral("SUMA:|16:04") };

// An employee whose month has `rows` pairs on consecutive days from day 1.
void addWorker(Database &db, const QString &card, const QString &name, int rows)
{
    addUser(db, card, name, QString());
    // Each day runs from 7:00 to 15:00, eight hours, so `rows` days add up to rows × 8:00.
    for (int day = 1; day <= rows; ++day) {
        addEvent(db, CardEvent, card, uint8_t(day), 7, 0);
        addEvent(db, CardEvent, card, uint8_t(day), 15, 0);
    }
}

// The bracket under the company block, the ruled rows, frame and column
// rules of a timesheet whose header ends at y and whose body of `rows`
// rows and the SUMA line is h high.
QList<QLine> timesheetLines(const Positions &at, int y, int rows, int h)
{
    // One line height is the body divided by its rows plus the total line; for 3 rows it is h / 4,
    // truncated to whole pixels.
    const int lineHeight = h / (rows + 1);
    QList<QLine> lines;
    // Places rules at y, under the column line, and after each row. The frame starts one line
    // height higher, so the column line sits in its top cell, and it ends h below that top, which
    // leaves the total line outside.
    for (int k = 0; k <= rows; ++k)
        lines.append(QLine(at.margin, y + k * lineHeight, at.tableRight, y + k * lineHeight));
    const int top = y - lineHeight;
    // The frame is drawn top, right, bottom, left in that order, and the lists are compared
    // element by element.
    lines += { QLine(at.margin, top, at.tableRight, top), QLine(at.tableRight, top, at.tableRight, top + h),
        QLine(at.tableRight, top + h, at.margin, top + h), QLine(at.margin, top + h, at.margin, top) };
    for (int x : at.timesheetRules)
        lines.append(QLine(x, top, x, top + h));
    return lines;
}

// The ruled rows, frame and column rules of a day whose text of `lines`
// lines (header and rows) starts at y.
QList<QLine> dayLines(const Positions &at, int y, int lines, int h)
{
    // A day's text is an empty line, the header, the rows and another empty line, so the line
    // height is h / (lines + 2). For example, 4 lines in a 6-line block give h / 6.
    const int lineHeight = h / (lines + 2);
    QList<QLine> result;
    // Rules start at k = 3, so 4 lines give rules at 3 and 4 line heights below y, and 2 lines
    // give none.
    for (int k = 3; k <= lines; ++k)
        result.append(QLine(at.margin, y + k * lineHeight, at.tableRight, y + k * lineHeight));
    // The frame's top is two line heights below y, and its bottom is one line height above y + h.
    const int top = y + 2 * lineHeight;
    const int bottom = y - lineHeight + h;
    result += { QLine(at.margin, top, at.tableRight, top), QLine(at.tableRight, top, at.tableRight, bottom),
        QLine(at.tableRight, bottom, at.margin, bottom), QLine(at.margin, bottom, at.margin, top) };
    for (int x : at.dailyRules)
        result.append(QLine(x, top, x, bottom));
    return result;
}

QList<QLine> bracketLines(const Positions &at, int companyHeight)
{
    // Draws a vertical stroke down the left margin beside the company block, then a horizontal one
    // under the block reaching to bracketRight.
    return { QLine(at.margin, at.margin, at.margin, at.margin + companyHeight),
        QLine(at.margin, at.margin + companyHeight, at.bracketRight, at.margin + companyHeight) };
}

QList<QLine> recordedLines(const RecordedPage &page)
{
    // Copies the lines into a QList so they compare with the expected QList<QLine> values.
    return QList<QLine>(page.lines.begin(), page.lines.end());
}

void verifyPageNumber(const RecordedPage &page, int number, int dpi, QSize size, const Positions &at)
{
    // Page numbers are printed as the number followed by a dot.
    const QString text = QString::number(number) + u'.';
    const auto run = std::find_if(
        page.texts.begin(), page.texts.end(), [&](const RecordedText &t) { return t.text == text; });
    QVERIFY2(run != page.texts.end(), qPrintable(text));
    // The number's band starts at the bottom margin. The run's centre must lie within one pixel of
    // the text area's centre, and its baseline must fall in the first line height below the band's
    // top.
    const int bandTop = size.height() - at.margin;
    const qreal bandCentre = at.margin + (size.width() - 2 * at.margin) / 2.0;
    QVERIFY2(qAbs(run->baseline.x() + run->width / 2 - bandCentre) <= 1.0, qPrintable(text));
    QVERIFY(run->baseline.y() > bandTop);
    QVERIFY(run->baseline.y() <= bandTop + blockHeight(dpi, 1));
}

// The run of text is drawn between the two rules, clear of both.
void verifyInColumn(const RecordedPage &page, const QString &text, int left, int right)
{
    // Only the first run whose trimmed text matches is checked, so a text that repeats on the page
    // is checked once.
    const auto run = std::find_if(page.texts.begin(), page.texts.end(),
        [&](const RecordedText &t) { return t.text.trimmed() == text; });
    QVERIFY2(run != page.texts.end(), qPrintable(text));
    // The comparisons are strict, so a run that touches either rule fails.
    QVERIFY2(run->baseline.x() > left && run->baseline.x() + run->width < right,
        qPrintable(QStringLiteral("%1 at %2..%3, column %4..%5")
                       .arg(text)
                       .arg(run->baseline.x())
                       .arg(run->baseline.x() + run->width)
                       .arg(left)
                       .arg(right)));
}

// The month summary's column rules at each resolution of dpiRows; its table
// ends at the table right edge or the text area's, whichever is less.
QList<int> summaryRules(int dpi)
{
    // Integer scale: 2 at 600 dpi, 1 at 300 and 0 at 200, where every rule falls on 0 like the
    // rest of that dpiRows entry. Eight rules separate nine columns.
    const int scale = dpi / 300;
    QList<int> rules;
    for (int x : { 890, 1000, 1185, 1370, 1520, 1685, 1865, 2010 })
        rules.append(x * scale);
    return rules;
}

int summaryRight(const Positions &at, QSize page)
{
    // At 300 dpi an A4 page is 2480 pixels wide, so 2480 − 300 = 2180 is less than 2200 and the
    // summary ends at 2180.
    return std::min(at.tableRight, page.width() - at.margin);
}

// The rules between the rows, the frame and the column rules of a part of
// the summary's table: the column line from top, then `rows` rows.
QList<QLine> summaryTableLines(
    const Positions &at, int right, const QList<int> &rules, int top, int rows, int lineHeight)
{
    QList<QLine> lines;
    // Places rules below the column line and between rows for k = 1 to rows. The bottom lies rows
    // + 1 line heights below top, so 3 rows give 4 cells.
    for (int k = 1; k <= rows; ++k)
        lines.append(QLine(at.margin, top + k * lineHeight, right, top + k * lineHeight));
    const int bottom = top + (rows + 1) * lineHeight;
    lines += { QLine(at.margin, top, right, top), QLine(right, top, right, bottom),
        QLine(right, bottom, at.margin, bottom), QLine(at.margin, bottom, at.margin, top) };
    for (int x : rules)
        lines.append(QLine(x, top, x, bottom));
    return lines;
}

} // namespace

class TestReportPrintout : public QObject {
    Q_OBJECT
private slots:
    void singleTimesheetWithCompany_data()
    {
        addDpiColumns();
        for (const DpiRow &row : dpiRows)
            addDpiRow(row);
    }
    void singleTimesheetWithCompany()
    {
        QFETCH(int, dpi);
        const Positions at = fetchPositions();
        Database db;
        addCompany(db);
        addKowalska(db);
        ReportOptions options;
        options.includeCompany = true;

        // The result is one page with no request for another, at every resolution.
        const Printed printed = print(db, request(0), options, dpi, a4(dpi));
        QCOMPARE(printed.result, 1);
        QCOMPARE(printed.newPageCalls, 0);
        QCOMPARE(printed.pages.size(), size_t(1));
        const RecordedPage &page = printed.pages[0];
        // Company block first, then the timesheet, with the page number last; empty lines drop out
        // of texts.
        QCOMPARE(texts(page), companyLines + kowalskaSheet + QStringList { QStringLiteral("1.") });

        // The company block is five lines high.
        const int company = blockHeight(dpi, 5);
        // The header: an empty line, title, name and column line.
        const int bodyTop = at.margin + company + blockHeight(dpi, 4);
        const int body = blockHeight(dpi, 4); // three rows and SUMA
        // The bracket comes first, then the row rules, the frame and the column rules, in drawing
        // order.
        QCOMPARE(recordedLines(page), bracketLines(at, company) + timesheetLines(at, bodyTop, 3, body));

        // Each row between its rules, the column line in the frame's top
        // cell, and the SUMA line under the frame.
        const int lineHeight = body / 4;
        for (int k = 0; k < 3; ++k) {
            const qreal baseline = baselineOf(page, kowalskaSheet[3 + k]);
            QVERIFY(baseline > bodyTop + k * lineHeight);
            QVERIFY(baseline <= bodyTop + (k + 1) * lineHeight);
        }
        const qreal columns = baselineOf(page, kowalskaSheet[2]);
        // The column line sits in the cell between the frame's top, one line height above bodyTop,
        // and bodyTop itself.
        QVERIFY(columns > bodyTop - lineHeight && columns <= bodyTop);
        // The total's baseline lies below the frame's bottom, which is at bodyTop − lineHeight +
        // body.
        QVERIFY(baselineOf(page, kowalskaSheet[6]) > bodyTop - lineHeight + body);
        // The first company line falls within the first line height below the top margin.
        QVERIFY(baselineOf(page, companyLines[0]) > at.margin);
        QVERIFY(baselineOf(page, companyLines[0]) <= at.margin + blockHeight(dpi, 1));
        verifyPageNumber(page, 1, dpi, a4(dpi), at);

        // Every field of the column line and of the rows starts inside its
        // ruled column and ends before the next rule, whatever the font.
        if (at.margin > 0) {
            // Six edges: the left margin, four rules and the table's right edge, with column c
            // between edges c and c + 1. The leave text sits in the entry column, and the total's
            // label sits in the exit column.
            const QList<int> edges = QList<int> { at.margin } + at.timesheetRules + QList<int> { at.tableRight };
            const QList<QStringList> columns = { { QStringLiteral("Data"), QStringLiteral("01.03.2024") },
                { QStringLiteral("Dz. tyg."), QStringLiteral("Pt.") },
                { QStringLiteral("Godz. wejścia"), QStringLiteral("7:58"), QStringLiteral("Urlop planowy") },
                { QStringLiteral("Godz. wyjścia"), QStringLiteral("16:02"), QStringLiteral("SUMA:") },
                { QStringLiteral("Czas pracy"), QStringLiteral("8:04"), QStringLiteral("16:04") } };
            for (qsizetype c = 0; c < columns.size(); ++c) {
                for (const QString &text : columns[c])
                    verifyInColumn(page, text, edges[c], edges[c + 1]);
            }
        }
    }

    // The summary: the title, one ruled table of the employees and the total
    // with every field in its column, then the days to check under it.
    void summaryTableWithCompany_data()
    {
        addDpiColumns();
        for (const DpiRow &row : dpiRows)
            addDpiRow(row);
    }
    void summaryTableWithCompany()
    {
        QFETCH(int, dpi);
        const Positions at = fetchPositions();
        Database db;
        addCompany(db);
        addKowalska(db);
        addWorker(db, QStringLiteral("0000000002"), QStringLiteral("Nowak Ewa"), 1);
        // This worker has one full day plus an entry on day 2 with no exit. That counts as one day
        // to check and adds a line under the table.
        addEvent(db, CardEvent, QStringLiteral("0000000002"), 2, 9, 0);
        // Nothing in the month: no row.
        addUser(db, QStringLiteral("0000000003"), QStringLiteral("Malinowski Piotr"), QString());
        ReportRequest summary = request();
        summary.summaryMode = true;
        ReportOptions options;
        options.includeCompany = true;

        const Printed printed = print(db, summary, options, dpi, a4(dpi));
        QCOMPARE(printed.result, 1);
        QCOMPARE(printed.pages.size(), size_t(1));
        const RecordedPage &page = printed.pages[0];
        // 16:04 in hours is 16 + 4/60 ≈ 16.07, printed with a comma. The total 24:04 is 16:04 +
        // 8:00, which gives 24,07. The leave day counts under Planowy and not under days worked.
        const QStringList table
            = { QStringLiteral("Pracownik|Dni|Czas|Godziny|Zdrow.|Na żąd.|Planowy|Nieob.|Do spr."),
                  QStringLiteral("Kowalska Anna K1|2|16:04|16,07|0|0|1|0|0"),
                  QStringLiteral("Nowak Ewa|1|8:00|8,00|0|0|0|0|1"),
                  QStringLiteral("Razem|3|24:04|24,07|0|0|1|0|1") };
        const QStringList checks = { QStringLiteral("Dni do sprawdzenia"),
            QStringLiteral("Nowak Ewa  - 02.03.2024 Sob. - wejście 9:00 bez wyjścia; godziny: 9:00"),
            QStringLiteral("1.") };
        QCOMPARE(texts(page),
            companyLines + QStringList { QStringLiteral("Zestawienie miesięczne - 03.2024") } + table
                + checks);

        // An empty line and the title above the table, one line height each.
        const int company = blockHeight(dpi, 5);
        // Measuring three lines together gives the line height the printout uses, truncated to
        // whole pixels.
        const int lineHeight = blockHeight(dpi, 3) / 3;
        const int top = at.margin + company + 2 * lineHeight;
        const int right = summaryRight(at, a4(dpi));
        // Three rows, two employees and the total, with the column line above them in the top
        // cell.
        QCOMPARE(recordedLines(page),
            bracketLines(at, company) + summaryTableLines(at, right, summaryRules(dpi), top, 3, lineHeight));
        for (qsizetype k = 0; k < table.size(); ++k) {
            const qreal baseline = baselineOf(page, table[k]);
            // Counting the column line as row 0, row k has its baseline in the k-th cell below
            // top.
            QVERIFY(baseline > top + k * lineHeight && baseline <= top + (k + 1) * lineHeight);
        }
        verifyPageNumber(page, 1, dpi, a4(dpi), at);

        if (at.margin > 0) {
            // Ten edges: the left margin, eight rules and the summary's right edge. Several
            // columns check only their header.
            const QList<int> edges = QList<int> { at.margin } + summaryRules(dpi) + QList<int> { right };
            const QList<QStringList> columns = {
                { QStringLiteral("Pracownik"), QStringLiteral("Kowalska Anna K1"), QStringLiteral("Razem") },
                { QStringLiteral("Dni") },
                { QStringLiteral("Czas"), QStringLiteral("16:04"), QStringLiteral("24:04") },
                { QStringLiteral("Godziny"), QStringLiteral("16,07"), QStringLiteral("24,07") },
                { QStringLiteral("Zdrow.") }, { QStringLiteral("Na żąd.") }, { QStringLiteral("Planowy") },
                { QStringLiteral("Nieob.") }, { QStringLiteral("Do spr.") }
            };
            for (qsizetype c = 0; c < columns.size(); ++c) {
                for (const QString &text : columns[c])
                    verifyInColumn(page, text, edges[c], edges[c + 1]);
            }
        }
    }

    // A summary longer than a page goes on, with the column line on top of
    // each part of its table; nothing is drawn under the text area, and a
    // page range draws its pages as they stand in the whole printout.
    void longSummarySpansPages()
    {
        Database db;
        addCompany(db);
        QStringList rows;
        QStringList checks;
        // 150 employees with one day each, and every third one also has an unclosed entry on day
        // 2, 50 in all. The total is therefore 150 days, 150 × 8:00 = 1200:00, and 50 days to
        // check.
        for (int i = 1; i <= 150; ++i) {
            // Builds a ten-character card from five zeros and the number padded to five digits.
            const QString card = QStringLiteral("00000%1").arg(i, 5, 10, QChar(u'0'));
            const QString name = QStringLiteral("Nowak %1").arg(i, 3, 10, QChar(u'0'));
            addWorker(db, card, name, 1);
            const bool open = i % 3 == 0;
            if (open) {
                addEvent(db, CardEvent, card, 2, 9, 0);
                checks.append(
                    name + QStringLiteral("  - 02.03.2024 Sob. - wejście 9:00 bez wyjścia; godziny: 9:00"));
            }
            rows.append(name + QStringLiteral("|1|8:00|8,00|0|0|0|0|") + (open ? u'1' : u'0'));
        }
        ReportRequest summary = request();
        summary.summaryMode = true;
        ReportOptions options;
        options.includeCompany = true;
        const int dpi = 300;
        const QSize size = a4(dpi);
        // Only margin is used below, so the rule lists stay empty.
        const Positions at { 300, 2200, 1000, {}, {} };
        const QString columnLine
            = QStringLiteral("Pracownik|Dni|Czas|Godziny|Zdrow.|Na żąd.|Planowy|Nieob.|Do spr.");

        const Printed printed = print(db, summary, options, dpi, size);
        // The test expects at least three pages, each recorded once, with one new-page request for
        // every page after the first.
        QVERIFY(printed.result >= 3);
        QCOMPARE(printed.pages.size(), size_t(printed.result));
        QCOMPARE(printed.newPageCalls, printed.result - 1);
        QStringList drawnRows;
        QStringList drawnChecks;
        int totals = 0;
        for (size_t p = 0; p < printed.pages.size(); ++p) {
            const RecordedPage &page = printed.pages[p];
            const QStringList lines = texts(page);
            QCOMPARE(lines.mid(0, 5), companyLines);
            QCOMPARE(lines.last(), QString::number(p + 1) + u'.');
            verifyPageNumber(page, int(p) + 1, dpi, size, at);
            if (p == 0)
                QCOMPARE(lines[5], QStringLiteral("Zestawienie miesięczne - 03.2024"));
            qsizetype pageRows = 0;
            for (const QString &line : lines) {
                // Table rows are lines that start with the name and hold "|". The lines of days to
                // check also start with the name, but hold no "|" in the expected texts.
                if (line.startsWith(u"Nowak") && line.contains(u'|'))
                    ++pageRows;
            }
            // The rows and the total gathered over all pages must equal the full expected list in
            // order, so page breaks cannot lose, repeat or reorder a row.
            drawnRows += lines.filter(QRegularExpression(QStringLiteral("^(Nowak|Razem)\\b.*\\|")));
            drawnChecks += lines.filter(QStringLiteral("bez wyjścia"));
            // The total must appear on exactly one page.
            totals += int(lines.count(QStringLiteral("Razem|150|1200:00|1200,00|0|0|0|0|50")));
            // Every part of the table starts with the column line and has
            // its frame and column rules from there to its last row.
            if (pageRows > 0) {
                QCOMPARE(lines.count(columnLine), 1);
                // After page 1, the column line comes right after the five company lines.
                QVERIFY(p == 0 || lines[5] == columnLine);
                // Eleven vertical lines allow for only one framed part of the table per page.
                const qsizetype verticals = std::count_if(page.lines.begin(), page.lines.end(),
                    [](const QLine &line) { return line.x1() == line.x2() && line.y1() != line.y2(); });
                QCOMPARE(verticals, qsizetype(2 + 8 + 1)); // frame, column rules, company bracket
            }
            // Nothing but the page number under the text area.
            for (const RecordedText &run : page.texts) {
                // The page number is the only text allowed below the bottom margin.
                if (run.text != QString::number(p + 1) + u'.')
                    QVERIFY(run.baseline.y() <= size.height() - at.margin);
                QVERIFY(run.baseline.x() + run.width <= size.width() - at.margin);
            }
            for (const QLine &line : page.lines)
                QVERIFY(std::max(line.y1(), line.y2()) <= size.height() - at.margin);
        }
        rows.append(QStringLiteral("Razem|150|1200:00|1200,00|0|0|0|0|50"));
        QCOMPARE(drawnRows, rows);
        QCOMPARE(totals, 1);
        QCOMPARE(drawnChecks, checks);

        QPageRanges second;
        second.addPage(2);
        // Drawing page 2 alone lays out the same number of pages and records one page identical to
        // page 2 of the full run.
        const Printed alone = print(db, summary, options, dpi, size, second);
        QCOMPARE(alone.result, printed.result);
        QCOMPARE(alone.pages.size(), size_t(1));
        QCOMPARE(texts(alone.pages[0]), texts(printed.pages[1]));
        QCOMPARE(recordedLines(alone.pages[0]), recordedLines(printed.pages[1]));
    }

    void selectedEmployeesPages_data()
    {
        addDpiColumns();
        QTest::addColumn<bool>("eachOnNewPage");
        QTest::addColumn<QList<QStringList>>("namesByPage");
        const QStringList names = { QStringLiteral("Adamski Jan"), QStringLiteral("Kowalska Anna K1"),
            QStringLiteral("Nowak Ewa") };
        // For each resolution there are two rows: one page per timesheet, or all timesheets on one
        // page in order.
        for (const DpiRow &row : dpiRows) {
            QTest::addRow("%s, a page each", row.name)
                << row.dpi << row.positions.margin << row.positions.tableRight << row.positions.bracketRight
                << row.positions.timesheetRules << row.positions.dailyRules << true
                << QList<QStringList> { { names[0] }, { names[1] }, { names[2] } };
            QTest::addRow("%s, one after another", row.name)
                << row.dpi << row.positions.margin << row.positions.tableRight << row.positions.bracketRight
                << row.positions.timesheetRules << row.positions.dailyRules << false
                << QList<QStringList> { names };
        }
    }
    void selectedEmployeesPages()
    {
        QFETCH(int, dpi);
        QFETCH(bool, eachOnNewPage);
        QFETCH(QList<QStringList>, namesByPage);
        const Positions at = fetchPositions();
        Database db;
        addCompany(db);
        addWorker(db, QStringLiteral("0000000001"), QStringLiteral("Adamski Jan"), 2);
        addKowalska(db);
        // Ticked, but nothing in the month: no timesheet.
        addUser(db, QStringLiteral("0000000003"), QStringLiteral("Malinowski Piotr"), QString());
        addWorker(db, QStringLiteral("0000000004"), QStringLiteral("Nowak Ewa"), 1);
        // Not ticked.
        addWorker(db, QStringLiteral("0000000005"), QStringLiteral("Wiśniewski Adam"), 3);
        ReportRequest selected = request();
        selected.selectedMode = true;
        selected.eachOnNewPage = eachOnNewPage;
        ReportOptions options;
        options.includeCompany = true;
        // Only row 4, the fifth user added, is left unticked.
        options.isRowChecked = [](uint32_t row) { return row != 4; };

        const Printed printed = print(db, selected, options, dpi, a4(dpi));
        // Pages, recorded pages and new-page requests follow namesByPage: three pages when each
        // timesheet starts its own page, otherwise one.
        QCOMPARE(printed.result, int(namesByPage.size()));
        QCOMPARE(printed.pages.size(), size_t(namesByPage.size()));
        QCOMPARE(printed.newPageCalls, int(namesByPage.size()) - 1);
        for (size_t p = 0; p < printed.pages.size(); ++p) {
            const RecordedPage &page = printed.pages[p];
            const QStringList lines = texts(page);
            QCOMPARE(lines.mid(0, 5), companyLines);
            QCOMPARE(lines.last(), QString::number(p + 1) + u'.');
            // One title per name on the page means each name brings exactly one timesheet.
            QCOMPARE(lines.count(QStringLiteral("Ewidencja czasu pracy - 03.2024")), namesByPage[p].size());
            QStringList names;
            // Filters name lines by every surname in the data, so the unticked and the empty users
            // would show up here if they were printed.
            for (const QString &line : lines) {
                if (line.startsWith(u"Adamski") || line.startsWith(u"Kowalska") || line.startsWith(u"Nowak")
                    || line.startsWith(u"Wiśniewski") || line.startsWith(u"Malinowski"))
                    names.append(line);
            }
            QCOMPARE(names, namesByPage[p]);
            // Each timesheet whole: Kowalska's rows follow her name.
            const qsizetype kowalska = lines.indexOf(kowalskaSheet[1]);
            // When the K1 sheet is on the page, its seven lines starting from the title must match
            // in full, so no page break splits it.
            if (kowalska > 0)
                QCOMPARE(lines.mid(kowalska - 1, kowalskaSheet.size()), kowalskaSheet);
            // The company bracket opens the lines of every page, so the company block repeats on
            // each one.
            QCOMPARE(recordedLines(page).mid(0, 2), bracketLines(at, blockHeight(dpi, 5)));
            verifyPageNumber(page, int(p) + 1, dpi, a4(dpi), at);
        }
    }

    void dailyReportFramesEachDay_data()
    {
        addDpiColumns();
        for (const DpiRow &row : dpiRows)
            addDpiRow(row);
    }
    void dailyReportFramesEachDay()
    {
        QFETCH(int, dpi);
        const Positions at = fetchPositions();
        Database db;
        addCompany(db); // not asked for: no company block
        addUser(db, QStringLiteral("0000000001"), QStringLiteral("Adamski Jan"), QStringLiteral("A7"));
        addUser(db, QStringLiteral("0000000002"), QStringLiteral("Nowak Ewa"), QString());
        const QString adamski = QStringLiteral("0000000001");
        const QString nowak = QStringLiteral("0000000002");
        addEvent(db, CardEvent, adamski, 5, 7, 0);
        addEvent(db, CardEvent, adamski, 5, 15, 30);
        addEvent(db, CardEvent, nowak, 5, 6, 0);
        addEvent(db, CardEvent, nowak, 5, 14, 0);
        addEvent(db, CardEvent, nowak, 5, 18, 5);
        addEvent(db, HealthLeave, nowak, 20, 0, 0);
        ReportRequest daily = request();
        daily.dailyMode = true;

        // Default options, so there is no company block and no bracket.
        const Printed printed = print(db, daily, {}, dpi, a4(dpi));
        QCOMPARE(printed.result, 1);
        QCOMPARE(printed.pages.size(), size_t(1));
        const RecordedPage &page = printed.pages[0];
        // The leave day's header has no column names, and its row holds only the leave.
        QCOMPARE(texts(page),
            (QStringList { QStringLiteral("05.03.2024|Wt.|Godz. wejścia|Godz. wyjścia|Czas pracy"),
                QStringLiteral("Adamski Jan A7|7:00|15:30|8:30"), QStringLiteral("Nowak Ewa|6:00|14:00|8:00"),
                QStringLiteral("Nowak Ewa|18:05|??:??|??:??"), QStringLiteral("20.03.2024|Śr."),
                QStringLiteral("Nowak Ewa|Urlop zdrowotny"), QStringLiteral("1.") }));

        // The 5th: header and three rows, between an empty first and last
        // line, so two rules inside the frame. The 20th: a leave header and
        // one row, so none.
        const int first = blockHeight(dpi, 6);
        const int second = blockHeight(dpi, 4);
        // The second day's block starts where the first day's six lines end.
        QCOMPARE(recordedLines(page),
            dayLines(at, at.margin, 4, first) + dayLines(at, at.margin + first, 2, second));
        // The first recorded line is the rule three line heights below the top margin, so the
        // rules inside a day come before its frame.
        const int lineHeight = first / 6;
        QCOMPARE(recordedLines(page)[0],
            QLine(at.margin, at.margin + 3 * lineHeight, at.tableRight, at.margin + 3 * lineHeight));
        verifyPageNumber(page, 1, dpi, a4(dpi), at);
    }

    void estimateBreaksThePage_data()
    {
        addDpiColumns();
        QTest::addColumn<bool>("daily");
        QTest::addColumn<int>("slack"); // room left for the second piece beyond its estimate
        QTest::addColumn<int>("pages");
        for (const DpiRow &row : dpiRows) {
            for (bool daily : { false, true }) {
                const char *kind = daily ? "day" : "timesheet";
                // For each resolution and both report kinds: a page tall enough to the pixel keeps
                // everything on one page, and one pixel less moves the second piece to page 2.
                auto add = [&](const char *what, int slack, int pages) {
                    QTest::addRow("%s, %s %s", row.name, kind, what)
                        << row.dpi << row.positions.margin << row.positions.tableRight
                        << row.positions.bracketRight << row.positions.timesheetRules
                        << row.positions.dailyRules << daily << slack << pages;
                };
                add("fits exactly", 0, 1);
                add("one pixel short", -1, 2);
            }
        }
    }
    void estimateBreaksThePage()
    {
        QFETCH(int, dpi);
        QFETCH(bool, daily);
        QFETCH(int, slack);
        QFETCH(int, pages);
        const Positions at = fetchPositions();
        Database db;
        addCompany(db);
        // Four rows give the first timesheet; in the daily report they also make days 1 to 4.
        addWorker(db, QStringLiteral("0000000001"), QStringLiteral("Adamski Jan"), 4);
        // Two rows on the 3rd; on its own from the 10th on.
        addWorker(db, QStringLiteral("0000000002"), QStringLiteral("Nowak Ewa"), 3);
        addEvent(db, CardEvent, QStringLiteral("0000000002"), 10, 7, 0);
        addEvent(db, CardEvent, QStringLiteral("0000000002"), 10, 15, 0);
        addEvent(db, CardEvent, QStringLiteral("0000000002"), 10, 16, 0);
        ReportRequest report = request();
        report.selectedMode = !daily;
        report.dailyMode = daily;
        ReportOptions options;
        options.includeCompany = true;

        // Where the first piece ends, the line height it leaves, and the
        // lines of the second piece: a timesheet of Adamski (4 rows) then
        // one of Nowak (5 rows); or the 1st to the 4th, then the 10th (a
        // header and two rows).
        const int company = blockHeight(dpi, 5);
        int firstEnd = 0;
        int lineHeight = 0;
        int secondLines = 0;
        if (daily) {
            // Days 1 to 3 come first; the 4th has Adamski alone.
            int y = at.margin + company;
            // Days 1 to 3 hold a header and two rows (3 lines), and day 4 holds a header and one
            // row (2 lines); each block adds two empty lines. lineHeight keeps the value from the
            // last day.
            for (int day = 0; day < 4; ++day) {
                const int lines = day < 3 ? 3 : 2;
                lineHeight = blockHeight(dpi, lines + 2) / (lines + 2);
                y += blockHeight(dpi, lines + 2);
            }
            firstEnd = y;
            secondLines = 3;
        } else {
            // For the timesheet case: the company block, a four-line header and a five-line body
            // of four rows and the total.
            firstEnd = at.margin + company + blockHeight(dpi, 4) + blockHeight(dpi, 5);
            lineHeight = blockHeight(dpi, 5) / 5;
            secondLines = 5;
        }
        // The page is made exactly as tall as the first piece, plus the second piece's estimate in
        // line heights, the slack and the bottom margin. With slack 0 the estimate just fits; with
        // −1 it does not.
        const int height = firstEnd + (secondLines + 5) * lineHeight + slack + at.margin;
        const QSize size(a4(dpi).width(), height);

        const Printed printed = print(db, report, options, dpi, size);
        QCOMPARE(printed.result, pages);
        QCOMPARE(printed.pages.size(), size_t(pages));
        QCOMPARE(printed.newPageCalls, pages - 1);
        // Page 1 is numbered before it ends; every page has the company block.
        for (int p = 0; p < pages; ++p) {
            QCOMPARE(texts(printed.pages[p]).last(), QString::number(p + 1) + u'.');
            QCOMPARE(texts(printed.pages[p]).mid(0, 5), companyLines);
            verifyPageNumber(printed.pages[p], p + 1, dpi, size, at);
        }
        if (pages == 2) {
            // The second piece, whole, under the company block of page 2.
            const QStringList second = daily
                ? QStringList { QStringLiteral("10.03.2024|Nd.|Godz. wejścia|Godz. wyjścia|Czas pracy"),
                      QStringLiteral("Nowak Ewa|7:00|15:00|8:00"),
                      QStringLiteral("Nowak Ewa|16:00|??:??|??:??") }
                : QStringList { QStringLiteral("Ewidencja czasu pracy - 03.2024"),
                      QStringLiteral("Nowak Ewa"),
                      QStringLiteral("Data|Dz. tyg.|Godz. wejścia|Godz. wyjścia|Czas pracy"),
                      QStringLiteral("01.03.2024|Pt.|7:00|15:00|8:00"),
                      QStringLiteral("02.03.2024|Sob.|7:00|15:00|8:00"),
                      QStringLiteral("03.03.2024|Nd.|7:00|15:00|8:00"),
                      QStringLiteral("10.03.2024|Nd.|7:00|15:00|8:00"),
                      QStringLiteral("10.03.2024|Nd.|16:00|??:??|??:??"), QStringLiteral("SUMA:|32:00") };
            // The second timesheet's total of 32:00 is four full 8:00 days; the open 16:00 entry
            // adds nothing.
            QCOMPARE(texts(printed.pages[1]), companyLines + second + QStringList { QStringLiteral("2.") });
            const int top = at.margin + company;
            // On page 2 the piece starts right under the company block. It is either a day of
            // three lines in a five-line block, or a timesheet whose body of five rows and the
            // total begins after its four-line header.
            QCOMPARE(recordedLines(printed.pages[1]),
                bracketLines(at, company)
                    + (daily ? dayLines(at, top, 3, blockHeight(dpi, 5))
                             : timesheetLines(at, top + blockHeight(dpi, 4), 5, blockHeight(dpi, 6))));
        }
    }

    void pageNumberWhenNothingIsDrawn_data()
    {
        QTest::addColumn<bool>("daily");
        QTest::newRow("selected, nobody ticked, a page each") << false;
        QTest::newRow("daily, empty month, a page each asked for") << true;
    }
    void pageNumberWhenNothingIsDrawn()
    {
        // A page per timesheet belongs to the selected report only, and a
        // printout without timesheets is still one numbered page.
        QFETCH(bool, daily);
        Database db;
        addCompany(db);
        addUser(db, QStringLiteral("0000000001"), QStringLiteral("Adamski Jan"), QString());
        ReportRequest report = request();
        report.selectedMode = !daily;
        report.dailyMode = daily;
        report.eachOnNewPage = true;
        ReportOptions options;
        options.includeCompany = true;
        // Nobody is ticked, and in the daily case the only user has no events.
        options.isRowChecked = [](uint32_t) { return false; };

        const Printed printed = print(db, report, options, 300, a4(300));
        // Still one numbered page with the company block, and no new page even though a page per
        // timesheet was requested.
        QCOMPARE(printed.result, 1);
        QCOMPARE(printed.newPageCalls, 0);
        QCOMPARE(texts(printed.pages[0]), companyLines + QStringList { QStringLiteral("1.") });
    }

    void emptyDaysAddNoBlankPage()
    {
        // The 4th ends so near the bottom that no day would fit under it;
        // the empty days after it must not start a page of their own.
        Database db;
        addWorker(db, QStringLiteral("0000000001"), QStringLiteral("Adamski Jan"), 4);
        ReportRequest daily = request();
        daily.dailyMode = true;
        const int dpi = 300;
        // Each day: an empty line, the header, one row, an empty line.
        const int end = 300 + 4 * blockHeight(dpi, 4);
        // Leaves room under the 4th day for four line heights plus the 300-pixel bottom margin.
        const QSize size(a4(dpi).width(), end + 4 * (blockHeight(dpi, 4) / 4) + 300);

        const Printed printed = print(db, daily, {}, dpi, size);
        // The remaining days of the month have no events and must not cause a new page.
        QCOMPARE(printed.result, 1);
        QCOMPARE(printed.newPageCalls, 0);
        QCOMPARE(texts(printed.pages[0]).last(), QStringLiteral("1."));
    }

    // Whatever the resolution, the paper and the length of a name, no rule
    // of a table runs through a piece of text: each field stays inside its
    // column, and a name too long for it ends in "…" before the next rule.
    void noRuleRunsThroughText_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QPageSize::PageSizeId>("paper");
        QTest::addColumn<bool>("daily");
        QTest::addColumn<bool>("summary");
        // Two resolutions and two paper sizes, each with the timesheet, daily and summary reports:
        // twelve rows.
        for (const int dpi : { 300, 600 }) {
            for (const auto paper : { QPageSize::A4, QPageSize::Letter }) {
                for (const bool daily : { false, true }) {
                    QTest::addRow("%d dpi, %s, %s", dpi, paper == QPageSize::A4 ? "A4" : "Letter",
                        daily ? "daily" : "timesheets")
                        << dpi << paper << daily << false;
                }
                QTest::addRow("%d dpi, %s, summary", dpi, paper == QPageSize::A4 ? "A4" : "Letter")
                    << dpi << paper << false << true;
            }
        }
    }
    void noRuleRunsThroughText()
    {
        QFETCH(int, dpi);
        QFETCH(QPageSize::PageSizeId, paper);
        QFETCH(bool, daily);
        QFETCH(bool, summary);
        Database db;
        addCompany(db);
        const QString longName = QStringLiteral("Wiśniewska-Zawadzka Małgorzata Aleksandra");
        const struct {
            QString card, fullName, extraId;
        } staff[] = {
            { QStringLiteral("0000000001"), QStringLiteral("Lis"), QString() },
            // 15 characters and the blank: a whole tab stop.
            { QStringLiteral("0000000002"), QStringLiteral("Dąbrowski Jan"), QStringLiteral("K7") },
            { QStringLiteral("0000000003"), longName, QStringLiteral("W-100") },
        };
        // Each person gets a day-1 pair, a lone entry on day 4 and an on-demand leave on day 5.
        for (const auto &person : staff) {
            addUser(db, person.card, person.fullName, person.extraId);
            addEvent(db, CardEvent, person.card, 1, 7, 58);
            addEvent(db, CardEvent, person.card, 1, 16, 2);
            addEvent(db, CardEvent, person.card, 4, 18, 0);
            addEvent(db, LeaveOnDemand, person.card, 5, 0, 0);
        }
        ReportRequest request = report_test::request();
        request.dailyMode = daily;
        // Exactly one of the three modes is set.
        request.selectedMode = !daily && !summary;
        request.summaryMode = summary;
        ReportOptions options;
        options.includeCompany = true;

        const QSize size = QPageSize(paper).sizePixels(dpi);
        const Printed printed = print(db, request, options, dpi, size);
        QVERIFY(!printed.pages.empty());
        bool longNameCut = false;
        for (const RecordedPage &page : printed.pages) {
            for (const QLine &rule : page.lines) {
                // Only vertical lines can run through a column, so horizontal ones are skipped.
                if (rule.x1() != rule.x2())
                    continue;
                const int top = std::min(rule.y1(), rule.y2());
                const int bottom = std::max(rule.y1(), rule.y2());
                for (const RecordedText &run : page.texts) {
                    // A run whose baseline lies within the rule's height, bottom included, must
                    // end before the rule or start after it.
                    if (run.baseline.y() <= top || run.baseline.y() > bottom)
                        continue;
                    QVERIFY2(run.baseline.x() + run.width < rule.x1() || run.baseline.x() > rule.x1(),
                        qPrintable(QStringLiteral("\"%1\" at %2..%3 crosses the rule at %4")
                                       .arg(run.text)
                                       .arg(run.baseline.x())
                                       .arg(run.baseline.x() + run.width)
                                       .arg(rule.x1())));
                }
            }
            for (const RecordedText &run : page.texts) {
                // A cut name keeps its first characters and ends in the ellipsis. For the summary,
                // dpi also equals the margin at both resolutions tested, so the check below tests
                // the right margin.
                longNameCut |= run.text.startsWith(longName.left(10)) && run.text.endsWith(u'…');
                // The summary's lines of days to check break before the edge.
                if (summary)
                    QVERIFY(run.baseline.x() + run.width <= size.width() - dpi);
            }
        }
        // The daily and summary rows hold the name and the identifier in the
        // first column.
        QCOMPARE(longNameCut, daily || summary);
    }

    // A page range draws its pages as they stand in the whole report, with
    // their own numbers, and starts no page for those left out.
    void pageRangeDrawsOnlyItsPages_data()
    {
        QTest::addColumn<QList<int>>("range");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<int>("newPageCalls");
        // newPageCalls is one less than the number of pages drawn; a range past the end draws
        // nothing and requests no page.
        QTest::newRow("second") << QList<int> { 2 } << QStringList { QStringLiteral("2.") } << 0;
        QTest::newRow("second and third") << QList<int> { 2, 3 }
                                          << QStringList { QStringLiteral("2."), QStringLiteral("3.") } << 1;
        QTest::newRow("first and third") << QList<int> { 1, 3 }
                                         << QStringList { QStringLiteral("1."), QStringLiteral("3.") } << 1;
        QTest::newRow("past the end") << QList<int> { 7 } << QStringList() << 0;
    }
    void pageRangeDrawsOnlyItsPages()
    {
        QFETCH(QList<int>, range);
        QFETCH(QStringList, numbers);
        QFETCH(int, newPageCalls);
        Database db;
        const QStringList names
            = { QStringLiteral("Adamski Jan"), QStringLiteral("Borowa Ewa"), QStringLiteral("Cichy Piotr") };
        // Three workers with two days each, and with a page each they lay out three pages.
        for (int i = 0; i < names.size(); ++i)
            addWorker(db, QStringLiteral("000000000%1").arg(i + 1), names[i], 2);
        ReportRequest selected = request();
        selected.selectedMode = true;
        selected.eachOnNewPage = true;
        QPageRanges pages;
        for (int page : range)
            pages.addPage(page);

        const Printed printed = print(db, selected, {}, 300, a4(300), pages);
        // The laid-out count stays at 3 whatever the range, while drawn counts only the pages
        // inside it.
        QCOMPARE(printed.result, 3);
        QCOMPARE(printed.drawn, int(numbers.size()));
        QCOMPARE(printed.newPageCalls, newPageCalls);
        // The device always records at least one page, which stays empty when nothing is drawn.
        QCOMPARE(printed.pages.size(), size_t(std::max<qsizetype>(1, numbers.size())));
        for (size_t i = 0; i < size_t(numbers.size()); ++i) {
            const QStringList lines = texts(printed.pages[i]);
            QCOMPARE(lines.last(), numbers[i]);
            // Page n shows the n-th worker, so the printed number decides which name is expected.
            QVERIFY(lines.contains(names[numbers[i].chopped(1).toInt() - 1]));
        }
        if (numbers.isEmpty())
            QVERIFY(printed.pages[0].texts.empty() && printed.pages[0].lines.empty());
    }
};

ZEGARNIK_TEST(TestReportPrintout);
#include "tst_report_printout.moc"
