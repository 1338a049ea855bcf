#include "reports/report_printout.h"

#include "reports/daily_report.h"
#include "reports/monthly_report.h"
#include "reports/work_time.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace {

constexpr int PageNumberFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;

// Room enough that no piece is ever clipped: a timesheet longer than the room
// left runs on past the bottom of the text area rather than losing its rows.
constexpr qreal Unclipped = 1e7;

// Qt scales a tab stop distance by the font's resolution over the screen's;
// a one-tab probe tells by how much, so that stops land where asked.
qreal tabDistanceScale(const QFont &font)
{
    constexpr qreal Probe = 1000;
    QTextOption option;
    option.setTabStopDistance(Probe);
    QTextLayout layout(QStringLiteral("\t"), font);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal scaled = line.isValid() ? line.cursorToX(1) : 0;
    return scaled > 0 ? scaled / Probe : 1;
}

// Tab stops every eight average characters, where the report texts' tabs
// were meant to land; Qt's default stop is a fixed distance that at printer
// resolutions throws the columns off the page.
QTextOption pieceOption(const QPainter &painter)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(
        8 * painter.fontMetrics().averageCharWidth() / tabDistanceScale(painter.font()));
    return option;
}

// Lines a timesheet or day needs besides its rows: the estimate asks for this
// much room under the current position before drawing one on the same page.
constexpr int64_t EstimateExtraLines = 5;

class Printout {
public:
    Printout(PrintSurface &surface, ReportBuilder &builder, const ReportOptions &options)
        : m_surface(surface)
        , m_painter(surface.painter)
        , m_builder(builder)
        , m_options(options)
        , m_geometry(printGeometry(surface.dpi, surface.page))
        , m_pieceOption(pieceOption(surface.painter))
    { }

    int run()
    {
        m_painter.setBrush(Qt::NoBrush);
        startPage();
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
        }
        // With a page per timesheet every page has its number already, unless
        // no timesheet was drawn and the first page stands alone.
        if (!m_eachOnNewPage || m_page == 1)
            drawPageNumber();
        return m_page - 1;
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
            if (m_eachOnNewPage && m_page >= 2) {
                m_surface.newPage();
                startPage();
            }
            drawTimesheet(body, rows);
            if (m_eachOnNewPage)
                drawPageNumber();
        }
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
        m_surface.newPage();
        startPage();
    }

    void startPage()
    {
        m_y = m_geometry.margin;
        if (!m_options.includeCompany)
            return;
        m_builder.reportText.clear();
        companyBlockText(m_builder);
        const int h = drawPiece(m_builder.reportText);
        const int margin = m_geometry.margin;
        m_painter.drawLine(margin, margin, margin, margin + h);
        m_painter.drawLine(margin, margin + h, m_geometry.bracketRight, margin + h);
        m_y = margin + h;
    }

    void drawPageNumber()
    {
        const PrintGeometry &g = m_geometry;
        const QRect band(g.margin, g.bandTop, g.textRight - g.margin, g.bandBottom - g.bandTop);
        m_painter.drawText(band, PageNumberFlags, QString::number(m_page) + u'.');
        ++m_page;
    }

    // Draws text at the left of the text area from y, tabs expanded;
    // returns its height in whole pixels.
    int drawPiece(const QString &text)
    {
        const QRectF area(m_geometry.margin, m_y, Unclipped, Unclipped);
        const QRect drawn = m_painter.boundingRect(area, text, m_pieceOption).toAlignedRect();
        m_painter.drawText(area, text, m_pieceOption);
        return drawn.height();
    }

    // The employee's timesheet: its header, then its body of `rows` rows.
    void drawTimesheet(const QString &body, uint32_t rows)
    {
        m_builder.reportText = QStringLiteral("\r\n");
        monthlyHeaderText(m_builder);
        // The column line ends at the top of the table.
        m_builder.reportText.chop(2);
        m_y += drawPiece(m_builder.reportText);

        m_builder.reportText = body;
        const int h = drawPiece(body);
        // The rows and the SUMA line.
        m_lineHeight = h / int(rows + 1);
        const PrintGeometry &g = m_geometry;
        for (uint32_t k = 0; k <= rows; ++k) {
            const int ruleY = m_y + int(k) * m_lineHeight;
            m_painter.drawLine(g.margin, ruleY, g.tableRight, ruleY);
        }
        // From the top of the column line to the top of the SUMA line, which
        // stands under the frame.
        const int top = m_y - m_lineHeight;
        drawFrame(top, top + h);
        for (int x : g.timesheetRules)
            m_painter.drawLine(x, top, x, top + h);
        m_y += h;
    }

    // A day's text: an empty line, the day header, lines - 1 employee rows
    // and the empty line after the last line end.
    void drawDay(const QString &day, uint32_t lines)
    {
        m_builder.reportText = day;
        const int h = drawPiece(day);
        m_lineHeight = h / int(lines + 2);
        const PrintGeometry &g = m_geometry;
        for (uint32_t k = 3; k <= lines; ++k) {
            const int ruleY = m_y + int(k) * m_lineHeight;
            m_painter.drawLine(g.margin, ruleY, g.tableRight, ruleY);
        }
        // Around the employee rows; the day header stands above the frame.
        const int top = m_y + 2 * m_lineHeight;
        const int bottom = m_y - m_lineHeight + h;
        drawFrame(top, bottom);
        for (int x : g.dailyRules)
            m_painter.drawLine(x, top, x, bottom);
        m_y += h;
    }

    void drawFrame(int top, int bottom)
    {
        const int left = m_geometry.margin;
        const int right = m_geometry.tableRight;
        m_painter.drawLine(left, top, right, top);
        m_painter.drawLine(right, top, right, bottom);
        m_painter.drawLine(right, bottom, left, bottom);
        m_painter.drawLine(left, bottom, left, top);
    }

    PrintSurface &m_surface;
    QPainter &m_painter;
    ReportBuilder &m_builder;
    const ReportOptions &m_options;
    const PrintGeometry m_geometry;
    const QTextOption m_pieceOption;
    bool m_eachOnNewPage = false;
    int m_y = 0;
    int m_lineHeight = 0;
    int m_page = 1;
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
    return g;
}

int drawReportPrintout(PrintSurface &surface, ReportBuilder &builder, const ReportOptions &options)
{
    return Printout(surface, builder, options).run();
}

bool printReportOn(QPagedPaintDevice &device, ReportBuilder &builder, const ReportOptions &options)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int dpi = device.logicalDpiY();
    PrintSurface surface { painter, dpi, device.pageLayout().paintRectPixels(dpi).size(),
        [&device] { device.newPage(); } };
    drawReportPrintout(surface, builder, options);
    return painter.end();
}
