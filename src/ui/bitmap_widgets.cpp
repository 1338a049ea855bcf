/*
 * Widgets whose stock Qt controls paint first, with cached bitmaps from drawButtonBitmap laid over
 * them. BitmapButton blanks its own text and draws it again, centred in the room right of its
 * bitmaps, shrinking the font until each line fits. It then draws the bitmaps and its picture on
 * top. BitmapTabBar fixes every tab's size and paints one bitmap per tab whose id it was given;
 * BitmapTabWidget installs it as its tab bar.
 */
#include "ui/bitmap_widgets.h"

#include "ui/bitmaps.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace {
// Returned for both the normal and the minimum size hint, so every tab has this size whatever its
// label.
constexpr int TabWidth = 180;
constexpr int TabHeight = 50;
const QPoint PictureOffset { 3, 3 };
constexpr int MinimumTextPixels = 8;
} // namespace

BitmapButton::BitmapButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    // Focus alone never makes the button the default, so Enter does not press it just because it
    // has focus.
    setAutoDefault(false);
}

void BitmapButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void BitmapButton::paintEvent(QPaintEvent *event)
{
    // With neither bitmaps nor a picture, the stock painting, text included, is all there is.
    if (m_bitmaps.isEmpty() && m_picture.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The texts' leading spaces make room for the picture in the narrower
    // original font; here each line is centred in the room beside it.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    // left ends as the rightmost bitmap edge; a 32-wide bitmap at x 4 gives 36, so the text room
    // starts at 38.
    int left = 0;
    for (const BitmapPlacement &bitmap : std::as_const(m_bitmaps))
        left = qMax(left, bitmap.at.x() + bitmapSize(bitmap.id).width());
    QStringList lines = text().split(QStringLiteral("\r\n"));
    for (QString &line : lines)
        line = line.trimmed();
    const QRect room = rect().adjusted(left + 2, 2, -3, -2);
    // A line wider than the room gets a smaller font rather than hiding under the picture.
    QFont font = painter.font();
    // Sizes are tried downward from the current one, and the smallest tried is one above
    // MinimumTextPixels, kept even if it still does not fit. A font set in points reports
    // pixelSize -1, so the loop does not run and the check below leaves the painter's font alone.
    for (int pixels = font.pixelSize(); pixels > MinimumTextPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const bool fits = std::all_of(lines.cbegin(), lines.cend(),
            [&](const QString &line) { return metrics.horizontalAdvance(line) <= room.width(); });
        if (fits)
            break;
    }
    if (font.pixelSize() > 0)
        painter.setFont(font);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(room, Qt::AlignCenter, lines.join(QLatin1Char('\n')));
    // Bitmaps and then the picture are painted after the text, so they lie over it.
    for (const BitmapPlacement &bitmap : std::as_const(m_bitmaps))
        drawButtonBitmap(painter, bitmap.id, bitmap.at);
    if (!m_picture.isNull())
        painter.drawPixmap(PictureOffset, m_picture);
}

BitmapTabBar::BitmapTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(false);
}

QSize BitmapTabBar::tabSizeHint(int) const
{
    return { TabWidth, TabHeight };
}

void BitmapTabBar::paintEvent(QPaintEvent *event)
{
    QTabBar::paintEvent(event);
    QPainter painter(this);
    // Tabs beyond the given ids get no picture; ids beyond the tab count are ignored.
    for (int i = 0; i < count() && i < m_ids.size(); ++i)
        drawButtonBitmap(painter, m_ids[i], tabRect(i).topLeft() + QPoint(5, 5));
}

BitmapTabWidget::BitmapTabWidget(QWidget *parent)
    : QTabWidget(parent)
    , m_bar(new BitmapTabBar(this))
{
    setTabBar(m_bar);
}

PictureWidget::PictureWidget(int id, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
{
    // Clicks pass through to whatever lies under the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawButtonBitmap(painter, m_id, QPoint(0, 0));
}
