#include "reports/report_printout.h"

#include "reports/daily_report.h"
#include "reports/month_summary.h"
#include "reports/monthly_report.h"
#include "reports/work_time.h"
#include "store/cards.h"
#include "store/employees.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <algorithm>
#include <limits>

namespace {

constexpr int PageNumberFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;

// Room enough that no piece is ever clipped: a timesheet longer than the room
// left runs on past the bottom of the text area rather than losing its rows.
constexpr qreal Unclipped = 1e7;

// The report texts line their columns up with tabs every eight characters of
// a fixed-width font: a timesheet's columns start at characters 0, 16, 32,
// 48 and 64, a day's at 0, 32, 48 and 64, the month summary's at 0, 32 and
// every eight after.
constexpr int TextTabWidth = 8;

// Lines a timesheet or day needs besides its rows: the estimate asks for this
// much room under the current position before drawing one on the same page.
constexpr int64_t EstimateExtraLines = 5;

// The ruled columns of a table: where each starts and ends on the page, and
// at which character of the text report it starts.
struct TableColumns {
    QList<int> left;
    QList<int> right;
    QList<int> textStart;

    qsizetype columnOfText(int textColumn) const
    {
        qsizetype column = 0;
        while (column + 1 < textStart.size() && textStart[column + 1] <= textColumn)
            ++column;
        return column;
    }
};

// The columns between the rules. Below 300 dpi the rules collapse onto the
// page's edge; the fields then start on a grid of the font's characters, as
// in the text report, and run on as far as the text area.
template<size_t Rules>
TableColumns tableColumns(const PrintGeometry &g, const std::array<int, Rules> &rules, int tableRight,
    const QList<int> &textStart, int charWidth)
{
    TableColumns columns;
    columns.textStart = textStart;
    if (tableRight > g.margin) {
        columns.left = QList<int> { g.margin } + QList<int>(rules.begin(), rules.end());
        columns.right = QList<int>(rules.begin(), rules.end()) + QList<int> { tableRight };
        return columns;
    }
    for (int start : textStart) {
        columns.left.append(g.margin + start * charWidth);
        columns.right.append(std::max(g.textRight, columns.left.last()));
    }
    return columns;
}

// One field of a line, placed in its column.
struct PlacedField {
    QStringView text;
    qsizetype column = 0;
    int textColumn = 0; // where the text report puts it
};

// The fields of a tab-separated line in the columns the text report puts
// them in. A field is counted as ending inside its column, so that a name
// too long for it pushes nothing after it into the next one.
QList<PlacedField> placeFields(QStringView line, const TableColumns &columns)
{
    QList<PlacedField> fields;
    int at = 0;
    bool first = true;
    for (QStringView field : line.tokenize(u'\t')) {
        if (!first)
            at = (at / TextTabWidth + 1) * TextTabWidth;
        first = false;
        if (field.isEmpty())
            continue;
        const qsizetype column = columns.columnOfText(at);
        fields.append({ field, column, at });
        const int end = at + int(field.size());
        at = column + 1 < columns.textStart.size() ? std::min(end, columns.textStart[column + 1] - 1) : end;
    }
    return fields;
}

class Printout {
public:
    Printout(PrintSurface &surface, ReportBuilder &builder, const ReportOptions &options)
        : m_surface(surface)
        , m_painter(surface.painter)
        , m_builder(builder)
        , m_options(options)
        , m_geometry(printGeometry(surface.dpi, surface.page))
    {
        const QFontMetrics metrics = m_painter.fontMetrics();
        m_ascent = metrics.ascent();
        const int charWidth = metrics.averageCharWidth();
        // Text keeps half a character clear of the rule on either side.
        m_cellPadding = charWidth / 2;
        const PrintGeometry &g = m_geometry;
        m_timesheetColumns
            = tableColumns(g, g.timesheetRules, g.tableRight, { 0, 16, 32, 48, 64 }, charWidth);
        m_dailyColumns = tableColumns(g, g.dailyRules, g.tableRight, { 0, 32, 48, 64 }, charWidth);
        m_summaryColumns = tableColumns(
            g, g.summaryRules, g.summaryRight, { 0, 32, 40, 48, 56, 64, 72, 80, 88 }, charWidth);
    }

    PrintoutPages run()
    {
        m_painter.setBrush(Qt::NoBrush);
        beginPage();
        switch (reportKind(m_builder.request)) {
        case ReportKind::Single: {
            m_builder.reportText.clear();
            const uint32_t rows = monthlyBodyText(m_builder);
            const QString body = m_builder.reportText;
            drawTimesheet(body, rows);
            break;
        }
        case ReportKind::Selected:
            drawSelected();
            break;
        case ReportKind::Daily:
            drawDaily();
            break;
        case ReportKind::Summary:
            drawSummary();
            break;
        }
        // With a page per timesheet every page has its number already, unless
        // no timesheet was drawn and the first page stands alone.
        if (!m_eachOnNewPage || m_page == 1)
            drawPageNumber();
        m_pages.laidOut = m_page - 1;
        return m_pages;
    }

private:
    void drawSelected()
    {
        ReportRequest &request = m_builder.request;
        m_eachOnNewPage = request.eachOnNewPage;
        const EmployeeMonths months = collectEachEmployeeMonth(m_builder.db, request);
        for (uint32_t i = 0; i < m_builder.db.userCount(); ++i) {
            request.employeeIndex = i;
            if (!months.hasEvents[i] || (m_options.isRowChecked && !m_options.isRowChecked(i)))
                continue;
            // The body built for the estimate is the body drawn; a new page's
            // company block is built in reportText meanwhile.
            m_builder.reportText.clear();
            const uint32_t rows = monthlyBodyText(m_builder, months.days[i]);
            const QString body = m_builder.reportText;
            if (!m_eachOnNewPage && !fits(rows))
                breakPage();
            if (m_eachOnNewPage && m_page >= 2)
                beginPage();
            drawTimesheet(body, rows);
            if (m_eachOnNewPage)
                drawPageNumber();
        }
    }

    // The month summary: its title, its table of employees continued on as
    // many pages as it needs, then its days to check as plain lines.
    void drawSummary()
    {
        const MonthSummary summary = computeMonthSummary(m_builder.db, m_builder.request);
        m_builder.reportText = QStringLiteral("\r\n");
        summaryTitleText(m_builder);
        summaryColumnsText(m_builder);
        const QStringList header = pieceLines();
        // An empty line, the title and the column line: the table's pitch.
        m_lineHeight = measure(header.join(QStringLiteral("\r\n"))) / int(header.size());
        m_y += m_lineHeight;
        drawPlainLine(header[1]);
        m_y += m_lineHeight;

        QStringList rows;
        for (const SummaryRow &row : summary.rows) {
            m_builder.reportText.clear();
            summaryRowText(m_builder, row);
            rows += pieceLines();
        }
        m_builder.reportText.clear();
        summaryTotalText(m_builder, summary.total);
        rows += pieceLines();
        drawSummaryTable(header[2], rows);

        m_builder.reportText.clear();
        summaryChecksTitleText(m_builder);
        for (const SummaryCheck &check : summary.checks)
            summaryCheckText(m_builder, check);
        if (summary.checks.empty())
            summaryNoChecksText(m_builder);
        QStringList checks;
        for (const QString &line : pieceLines())
            checks += wrappedLines(line);
        // The heading goes with its first line, after an empty line.
        if (!fitsLines(3))
            breakPage();
        else
            m_y += m_lineHeight;
        for (qsizetype i = 0; i < checks.size(); ++i) {
            if (i > 1 && !fitsLines(1))
                breakPage();
            drawPlainLine(checks[i]);
            m_y += m_lineHeight;
        }
    }

    // The lines of the piece in reportText, without the last line end.
    QStringList pieceLines() const
    {
        QStringList lines = m_builder.reportText.split(QStringLiteral("\r\n"));
        if (lines.size() > 1 && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    bool fitsLines(int lines) const { return m_y + int64_t(lines) * m_lineHeight <= m_geometry.textBottom; }

    // The column line, then the rows, each ruled off from the one before. A
    // row that would pass the bottom of the text area goes to the next page,
    // under the column line again; every page holds at least one row.
    void drawSummaryTable(const QString &columnLine, const QStringList &rows)
    {
        int top = m_y;
        drawSummaryLine(columnLine);
        int rowsHere = 0;
        for (const QString &row : rows) {
            if (rowsHere > 0 && !fitsLines(1)) {
                closeSummaryTable(top);
                breakPage();
                top = m_y;
                drawSummaryLine(columnLine);
                rowsHere = 0;
            }
            drawLine(m_geometry.margin, m_y, m_geometry.summaryRight, m_y);
            drawSummaryLine(row);
            ++rowsHere;
        }
        closeSummaryTable(top);
    }

    void drawSummaryLine(const QString &line)
    {
        drawLines(line, m_lineHeight, &m_summaryColumns);
        m_y += m_lineHeight;
    }

    void closeSummaryTable(int top)
    {
        drawFrame(top, m_y, m_geometry.summaryRight);
        for (int x : m_geometry.summaryRules)
            drawLine(x, top, x, m_y);
    }

    // A line broken between words where it would pass the right edge of the
    // text area, as a day with many clock times or a long name makes it;
    // the lines after the first are indented.
    QStringList wrappedLines(const QString &line) const
    {
        const QFontMetrics metrics = m_painter.fontMetrics();
        const int width = m_geometry.textRight - m_geometry.margin - m_cellPadding;
        const QString indent = QStringLiteral("    ");
        QStringList lines;
        QString current;
        bool hasWord = false;
        for (const QString &word : line.split(u' ')) {
            const QString longer = hasWord ? current + u' ' + word : current + word;
            if (hasWord && !word.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines.append(current);
                current = indent + word;
            } else {
                current = longer;
            }
            hasWord = hasWord || !word.isEmpty();
        }
        lines.append(current);
        return lines;
    }

    // A line at the left of the text area, cut short with "…" at its right
    // edge where a single word is wider than the whole line.
    void drawPlainLine(const QString &line)
    {
        if (!m_drawing || line.isEmpty())
            return;
        const int x = m_geometry.margin + m_cellPadding;
        const QString shown
            = m_painter.fontMetrics().elidedText(line, Qt::ElideRight, std::max(0, m_geometry.textRight - x));
        if (!shown.isEmpty())
            m_painter.drawText(QPoint(x, m_y + m_ascent), shown);
    }

    void drawDaily()
    {
        const std::vector<MonthDays> all = collectAllEmployees(m_builder.db, m_builder.request);
        for (uint32_t d = 0; d < MonthDaySlots; ++d) {
            m_builder.reportText.clear();
            const uint32_t lines = dailyBodyText(m_builder, all, d);
            const QString day = m_builder.reportText;
            // A day that draws nothing breaks no page: otherwise the empty
            // days after a block that ends near the bottom would leave a last
            // page with nothing but its number.
            if (lines == 0)
                continue;
            if (!fits(lines))
                breakPage();
            drawDay(day, lines);
        }
    }

    // Whether lines + 5 report lines fit under y. Nothing is known of the
    // line height before the first body, so the first one always stays.
    bool fits(uint32_t lines) const
    {
        if (m_lineHeight == 0)
            return true;
        return (int64_t(lines) + EstimateExtraLines) * m_lineHeight <= int64_t(m_geometry.textBottom) - m_y;
    }

    void breakPage()
    {
        drawPageNumber();
        beginPage();
    }

    // Page m_page begins: on the device when it is in the range, the first
    // one drawn on the page the device starts with.
    void beginPage()
    {
        m_drawing = m_surface.pages.isEmpty() || m_surface.pages.contains(m_page);
        if (m_drawing) {
            if (m_pages.drawn > 0 && !m_surface.newPage())
                m_pages.pageFailed = true;
            ++m_pages.drawn;
        }
        startPage();
    }

    void startPage()
    {
        m_y = m_geometry.margin;
        if (!m_options.includeCompany)
            return;
        m_builder.reportText.clear();
        companyBlockText(m_builder);
        const int h = measure(m_builder.reportText);
        drawLines(m_builder.reportText, lineCount(m_builder.reportText) > 0 ? h / lineCount(m_builder.reportText) : 0);
        const int margin = m_geometry.margin;
        drawLine(margin, margin, margin, margin + h);
        drawLine(margin, margin + h, m_geometry.bracketRight, margin + h);
        m_y = margin + h;
    }

    void drawPageNumber()
    {
        const PrintGeometry &g = m_geometry;
        const QRect band(g.margin, g.bandTop, g.textRight - g.margin, g.bandBottom - g.bandTop);
        if (m_drawing)
            m_painter.drawText(band, PageNumberFlags, QString::number(m_page) + u'.');
        ++m_page;
    }

    void drawLine(int x1, int y1, int x2, int y2)
    {
        if (m_drawing)
            m_painter.drawLine(x1, y1, x2, y2);
    }

    static int lineCount(const QString &text) { return int(text.count(u"\r\n")) + 1; }

    // The height of text drawn from y at the left of the text area, in
    // whole pixels: the height every piece moves y down by.
    int measure(const QString &text) const
    {
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::NoWrap);
        const QRectF area(m_geometry.margin, m_y, Unclipped, Unclipped);
        return m_painter.boundingRect(area, text, option).toAlignedRect().height();
    }

    // Draws the lines of text from y, one every pitch pixels. A line with
    // tabs has its fields in the columns of the table, if any; other lines
    // stand at the left of the text area, as far in as the fields, clear of
    // the company block's bracket.
    void drawLines(const QString &text, int pitch, const TableColumns *columns = nullptr)
    {
        if (!m_drawing)
            return;
        int lineTop = m_y;
        for (QStringView line : QStringView(text).tokenize(u"\r\n")) {
            const int baseline = lineTop + m_ascent;
            if (columns && line.contains(u'\t'))
                drawFields(line, *columns, baseline);
            else if (!line.isEmpty())
                m_painter.drawText(QPoint(m_geometry.margin + m_cellPadding, baseline), line.toString());
            lineTop += pitch;
        }
    }

    // Each field inside its column, cut short with "…" where it would reach
    // the next rule. A field after another in the same column (a day's
    // weekday after its date) keeps its place in the text report's
    // proportion, but never overlaps the one before.
    void drawFields(QStringView line, const TableColumns &columns, int baseline)
    {
        const QFontMetrics metrics = m_painter.fontMetrics();
        int previousEnd = 0;
        qsizetype previousColumn = -1;
        for (const PlacedField &field : placeFields(line, columns)) {
            const int left = columns.left[field.column] + m_cellPadding;
            const int right = columns.right[field.column] - m_cellPadding;
            int x = left;
            if (field.column == previousColumn) {
                const int textStart = columns.textStart[field.column];
                const int textWidth = field.column + 1 < columns.textStart.size()
                    ? columns.textStart[field.column + 1] - textStart
                    : 2 * TextTabWidth;
                x += (right - left) * (field.textColumn - textStart) / textWidth;
            }
            if (previousColumn >= 0)
                x = std::max(x, previousEnd + metrics.horizontalAdvance(u' '));
            const QString shown = metrics.elidedText(field.text.toString(), Qt::ElideRight, std::max(0, right - x));
            if (!shown.isEmpty())
                m_painter.drawText(QPoint(x, baseline), shown);
            previousEnd = x + metrics.horizontalAdvance(shown);
            previousColumn = field.column;
        }
    }

    // The employee's timesheet: its header, then its body of `rows` rows.
    void drawTimesheet(const QString &body, uint32_t rows)
    {
        m_builder.reportText = QStringLiteral("\r\n");
        monthlyHeaderText(m_builder);
        // The column line ends at the top of the table.
        m_builder.reportText.chop(2);
        const QString header = m_builder.reportText;
        const int headerHeight = measure(header);
        drawLines(header, headerHeight / lineCount(header), &m_timesheetColumns);
        m_y += headerHeight;

        m_builder.reportText = body;
        const int h = measure(body);
        // The rows and the SUMA line.
        m_lineHeight = h / int(rows + 1);
        drawLines(body, m_lineHeight, &m_timesheetColumns);
        const PrintGeometry &g = m_geometry;
        for (uint32_t k = 0; k <= rows; ++k) {
            const int ruleY = m_y + int(k) * m_lineHeight;
            drawLine(g.margin, ruleY, g.tableRight, ruleY);
        }
        // From the top of the column line to the top of the SUMA line, which
        // stands under the frame.
        const int top = m_y - m_lineHeight;
        drawFrame(top, top + h, g.tableRight);
        for (int x : g.timesheetRules)
            drawLine(x, top, x, top + h);
        m_y += h;
    }

    // A day's text: an empty line, the day header, lines - 1 employee rows
    // and the empty line after the last line end.
    void drawDay(const QString &day, uint32_t lines)
    {
        m_builder.reportText = day;
        const int h = measure(day);
        m_lineHeight = h / int(lines + 2);
        drawLines(day, m_lineHeight, &m_dailyColumns);
        const PrintGeometry &g = m_geometry;
        for (uint32_t k = 3; k <= lines; ++k) {
            const int ruleY = m_y + int(k) * m_lineHeight;
            drawLine(g.margin, ruleY, g.tableRight, ruleY);
        }
        // Around the employee rows; the day header stands above the frame.
        const int top = m_y + 2 * m_lineHeight;
        const int bottom = m_y - m_lineHeight + h;
        drawFrame(top, bottom, g.tableRight);
        for (int x : g.dailyRules)
            drawLine(x, top, x, bottom);
        m_y += h;
    }

    void drawFrame(int top, int bottom, int right)
    {
        const int left = m_geometry.margin;
        drawLine(left, top, right, top);
        drawLine(right, top, right, bottom);
        drawLine(right, bottom, left, bottom);
        drawLine(left, bottom, left, top);
    }

    PrintSurface &m_surface;
    QPainter &m_painter;
    ReportBuilder &m_builder;
    const ReportOptions &m_options;
    const PrintGeometry m_geometry;
    TableColumns m_timesheetColumns;
    TableColumns m_dailyColumns;
    TableColumns m_summaryColumns;
    int m_ascent = 0;
    int m_cellPadding = 0;
    bool m_eachOnNewPage = false;
    bool m_drawing = true;
    int m_y = 0;
    int m_lineHeight = 0;
    int m_page = 1;
    PrintoutPages m_pages;
};

} // namespace

PrintGeometry printGeometry(int dpi, QSize page)
{
    PrintGeometry g;
    g.scale = std::max(0, dpi) / 300;
    g.margin = 300 * g.scale;
    g.textRight = page.width() - g.margin;
    g.textBottom = page.height() - g.margin;
    g.bandTop = page.height() - g.margin;
    g.bandBottom = page.height() - 250 * g.scale;
    g.tableRight = 2200 * g.scale;
    g.bracketRight = 1000 * g.scale;
    g.timesheetRules = { 698 * g.scale, 1095 * g.scale, 1498 * g.scale, 1898 * g.scale };
    g.dailyRules = { 1095 * g.scale, 1498 * g.scale, 1898 * g.scale };
    // The name column takes what the eight number columns leave; each of
    // those holds its heading in a common sans-serif font, and the two times
    // a total of five-digit hours (a hundred employees' month).
    g.summaryRight = std::max(g.margin, std::min(g.tableRight, g.textRight));
    const std::array<int, 8> summaryRules = { 890, 1000, 1185, 1370, 1520, 1685, 1865, 2010 };
    for (size_t i = 0; i < summaryRules.size(); ++i)
        g.summaryRules[i] = std::min(summaryRules[i] * g.scale, g.summaryRight);
    return g;
}

PrintoutPages drawReportPrintout(PrintSurface &surface, ReportBuilder &builder, const ReportOptions &options)
{
    return Printout(surface, builder, options).run();
}

DevicePrintout printReportOn(QPagedPaintDevice &device, ReportBuilder &builder, const ReportOptions &options)
{
    DevicePrintout result;
    QPainter painter;
    if (!painter.begin(&device))
        return result;
    result.started = true;
    const int dpi = device.logicalDpiY();
    PrintSurface surface { painter, dpi, device.pageLayout().paintRectPixels(dpi).size(),
        [&device] { return device.newPage(); }, device.pageRanges() };
    result.pages = drawReportPrintout(surface, builder, options);
    result.finished = painter.end();
    return result;
}

int countPrintoutPages(const QPageLayout &layout, int dpi, ReportBuilder &builder, const ReportOptions &options)
{
    // A PDF that is never kept: its pages measure like the printer's.
    QBuffer discarded;
    discarded.open(QIODevice::WriteOnly);
    QPdfWriter writer(&discarded);
    writer.setResolution(dpi);
    writer.setPageLayout(layout);
    QPageRanges none;
    none.addPage(std::numeric_limits<int>::max());
    writer.setPageRanges(none);
    return printReportOn(writer, builder, options).pages.laidOut;
}

QString printJobName(const ReportBuilder &builder)
{
    const ReportRequest &request = builder.request;
    QString title;
    switch (reportKind(request)) {
    case ReportKind::Single: {
        title = QStringLiteral("Ewidencja czasu pracy");
        UserRecord user;
        const QString name = getUser(builder.db, request.employeeIndex, user)
            ? QString()
            : QStringLiteral("%1 %2").arg(user.fullName, user.extraId).trimmed();
        if (!name.isEmpty())
            title += QStringLiteral(" – ") + name;
        break;
    }
    case ReportKind::Selected:
        title = QStringLiteral("Raport wybranych pracowników");
        break;
    case ReportKind::Daily:
        title = QStringLiteral("Raport dzienny");
        break;
    case ReportKind::Summary:
        title = QStringLiteral("Zestawienie miesięczne");
        break;
    }
    // The month in words: the print dialog offers the name as a PDF's file
    // name and takes whatever follows a last full stop for its extension.
    const QString month = request.month >= 1 && request.month <= 12
        ? monthNames().at(int(request.month) - 1).toLower()
        : QString::number(request.month);
    return QStringLiteral("Zegarnik – %1 – %2 %3").arg(title, month).arg(request.year);
}
