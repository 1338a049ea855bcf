#pragma once
// A paint device of any resolution and page size that keeps what a QPainter
// draws on it, page by page: each straight line, and each run of text with
// its baseline. Tabs split a line of text into several runs.

#include <QLine>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <vector>

namespace report_test {

struct RecordedText {
    QString text;
    QPointF baseline; // left end of the run's baseline
    qreal width = 0;
};

struct RecordedPage {
    std::vector<QLine> lines;
    std::vector<RecordedText> texts;
};

class RecordingPaintEngine : public QPaintEngine {
public:
    // Every feature, so that QPainter hands lines and text over as they are.
    RecordingPaintEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    { }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    Type type() const override { return QPaintEngine::User; }

    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            pages.back().lines.push_back(lines[i]);
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            pages.back().lines.push_back(lines[i].toLine());
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        pages.back().texts.push_back({ item.text(), p, item.width() });
    }

    std::vector<RecordedPage> pages { 1 };
};

class RecordingPaintDevice : public QPaintDevice {
public:
    RecordingPaintDevice(int dpi, QSize page)
        : m_dpi(dpi)
        , m_page(page)
    { }

    QPaintEngine *paintEngine() const override { return &m_engine; }

    // What the printout's newPage callback does.
    bool newPage()
    {
        m_engine.pages.emplace_back();
        return true;
    }
    const std::vector<RecordedPage> &pages() const { return m_engine.pages; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_page.width();
        case PdmHeight:
            return m_page.height();
        case PdmWidthMM:
            return int(m_page.width() * 25.4 / std::max(m_dpi, 1));
        case PdmHeightMM:
            return int(m_page.height() * 25.4 / std::max(m_dpi, 1));
        case PdmNumColors:
            return 1 << 24;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return std::max(m_dpi, 1);
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return QPaintDevice::metric(metric);
    }

private:
    int m_dpi;
    QSize m_page;
    mutable RecordingPaintEngine m_engine;
};

} // namespace report_test
