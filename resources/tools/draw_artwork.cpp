// Draws the program's own artwork: bitmaps 3000-3022, the two optional report
// pictures and the icon. Pure green (0, 255, 0) marks what shows through.
// Run once after changing a picture: zegarnik-draw-artwork <resources dir>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace {

// Renders each picture of a fixed list with QPainter and saves it as a BMP under a resources
// directory, then draws one PNG icon. Small helpers draw shapes at given coordinates: a page, a
// person, a clock face, a badge, a calendar, a check box and a document. artwork() pairs each
// output path and pixel size with a drawing function built from those helpers. main walks that
// list and passes each entry through render, which paints on a transparent ARGB image and turns
// every pixel into either an opaque colour or the pure-green key. Colours here must avoid exact
// (0, 255, 0), which render reserves for see-through pixels.
const QColor Ink(40, 48, 64);
const QColor Paper(250, 250, 246);
const QColor Blue(38, 98, 190);
const QColor LightBlue(150, 190, 240);
const QColor Red(200, 40, 40);
const QColor Plus(20, 150, 40); // never pure green
const QColor Orange(235, 150, 30);
const QColor Grey(120, 128, 140);

using Drawing = std::function<void(QPainter &, const QSize &)>;

// Drawn antialiased on transparency, then every pixel is made either opaque
// or pure green, so no edge pixel blends into the transparent colour.
QImage render(const QSize &size, const Drawing &draw)
{
    // Painting happens on an ARGB image so that antialiased edges carry partial alpha, which the
    // loop below then thresholds.
    QImage argb(size, QImage::Format_ARGB32);
    argb.fill(Qt::transparent);
    {
        QPainter painter(&argb);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The painter lives in its own block so that it ends before the pixels are read back.
        draw(painter, size);
    }
    QImage out(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            // Pixels less than half covered become the key colour. For example, an edge pixel at
            // alpha 100 becomes see-through, while one at alpha 200 keeps its colour with the
            // alpha dropped.
            if (c.alpha() < 128) {
                out.setPixelColor(x, y, QColor(0, 255, 0));
                continue;
            }
            QColor solid(c.red(), c.green(), c.blue());
            // A drawn pixel that is exactly the key colour is nudged to (0, 254, 0) so that it is
            // not taken for background.
            if (solid == QColor(0, 255, 0))
                solid = QColor(0, 254, 0);
            out.setPixelColor(x, y, solid);
        }
    }
    return out;
}

// Every outline uses round caps and joins, so thick strokes such as the clock hands end in rounded
// tips.
void pen(QPainter &p, const QColor &colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Draws a sheet with its top-right corner folded, where the fold is 28% of the width. A
// 28-pixel-wide page gets a fold of about 7.8 pixels, and the last two lines draw the crease.
void page(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    const qreal fold = r.width() * 0.28;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    pen(p, Ink, 1.6);
    p.setBrush(Paper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Spreads count lines evenly from the top to the bottom of r; every third line (index 2, 5, ...)
// stops at 60% of the width. With count 4 and height 12, the lines sit 0, 4, 8 and 12 pixels below
// the top. qMax keeps a count of 1 from dividing by zero and puts that single line at the top.
void textLines(QPainter &p, const QRectF &r, int count, const QColor &colour = Grey)
{
    pen(p, colour, 1.6);
    for (int i = 0; i < count; ++i) {
        const qreal y = r.top() + i * r.height() / qMax(1, count - 1);
        const qreal right = (i % 3 == 2) ? r.left() + r.width() * 0.6 : r.right();
        p.drawLine(QPointF(r.left(), y), QPointF(right, y));
    }
}

// Angles are in radians, clockwise from twelve o'clock: (sin a, -cos a) points up at 0 and right
// at π/2 in Qt's downward y axis. Of the twelve ticks, the four at the quarters start further in.
// The hour hand reaches half the radius, the minute hand three quarters, and a red hub covers the
// point where they meet.
void clockFace(QPainter &p, const QPointF &centre, qreal radius, qreal hourAngle, qreal minuteAngle)
{
    pen(p, Ink, radius / 7);
    p.setBrush(Paper);
    p.drawEllipse(centre, radius, radius);
    // qMax keeps the ticks at least one pixel wide on small faces; radius 9 alone would give 0.64.
    pen(p, Ink, qMax<qreal>(1, radius / 14));
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        const qreal inner = i % 3 == 0 ? radius * 0.72 : radius * 0.82;
        p.drawLine(centre + QPointF(std::sin(a), -std::cos(a)) * inner,
            centre + QPointF(std::sin(a), -std::cos(a)) * radius * 0.9);
    }
    pen(p, Ink, radius / 8);
    p.drawLine(centre, centre + QPointF(std::sin(hourAngle), -std::cos(hourAngle)) * radius * 0.5);
    pen(p, Blue, radius / 11);
    p.drawLine(centre, centre + QPointF(std::sin(minuteAngle), -std::cos(minuteAngle)) * radius * 0.75);
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawEllipse(centre, radius / 10, radius / 10);
}

// Draws a head-and-shoulders figure. scale multiplies every offset, so 0.5 draws it at half size.
// The torso is two cubic curves that rise from the left foot to a point 9·scale below the head
// centre and fall to the right, closed along a bottom edge 17·scale lower.
void person(QPainter &p, const QPointF &head, qreal scale, const QColor &body)
{
    pen(p, Ink, 1.4);
    p.setBrush(QColor(246, 206, 170));
    p.drawEllipse(head, 6 * scale, 6.5 * scale);
    QPainterPath torso;
    const QPointF base = head + QPointF(0, 9 * scale);
    torso.moveTo(base + QPointF(-11 * scale, 17 * scale));
    torso.cubicTo(
        base + QPointF(-11 * scale, 2 * scale), base + QPointF(-7 * scale, 0), base + QPointF(0, 0));
    torso.cubicTo(base + QPointF(7 * scale, 0), base + QPointF(11 * scale, 2 * scale),
        base + QPointF(11 * scale, 17 * scale));
    torso.closeSubpath();
    p.setBrush(body);
    p.drawPath(torso);
}

// Draws a white-ringed disc with a white sign. With cross set, a diagonal X is drawn and the
// function returns; otherwise a horizontal bar is drawn, and plus adds the vertical bar. With plus
// and cross both false, the sign is therefore a minus.
void badge(
    QPainter &p, const QPointF &centre, qreal radius, const QColor &colour, bool plus, bool cross = false)
{
    pen(p, Qt::white, 1.4);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    pen(p, Qt::white, radius / 2.6);
    const qreal arm = radius * 0.55;
    if (cross) {
        p.drawLine(centre + QPointF(-arm, -arm) * 0.8, centre + QPointF(arm, arm) * 0.8);
        p.drawLine(centre + QPointF(-arm, arm) * 0.8, centre + QPointF(arm, -arm) * 0.8);
        return;
    }
    p.drawLine(centre + QPointF(-arm, 0), centre + QPointF(arm, 0));
    if (plus)
        p.drawLine(centre + QPointF(0, -arm), centre + QPointF(0, arm));
}

// Draws a page with a red header band over its top 26%. Two ring posts sit 28% in from each side
// and stick 3 pixels above the top edge.
void calendar(QPainter &p, const QRectF &r)
{
    pen(p, Ink, 1.5);
    p.setBrush(Paper);
    p.drawRoundedRect(r, 3, 3);
    p.setBrush(Red);
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.26), 3, 3);
    pen(p, Ink, 2.2);
    p.drawLine(
        QPointF(r.left() + r.width() * 0.28, r.top() - 3), QPointF(r.left() + r.width() * 0.28, r.top() + 4));
    p.drawLine(QPointF(r.right() - r.width() * 0.28, r.top() - 3),
        QPointF(r.right() - r.width() * 0.28, r.top() + 4));
}

// The text is bold and centred in r. pixels sets the font's pixel size, so the text height is
// given in image pixels rather than points.
void labelText(QPainter &p, const QRectF &r, const QString &text, const QColor &colour, int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// The tick's points are fixed offsets from the box corner, fitted to the 26-pixel images, where
// the box is 20 pixels square after the 3-pixel inset.
void checkBox(QPainter &p, const QSize &s, bool ticked)
{
    const QRectF box(3, 3, s.width() - 6, s.height() - 6);
    pen(p, Ink, 1.6);
    p.setBrush(Paper);
    p.drawRoundedRect(box, 3, 3);
    if (ticked) {
        pen(p, Plus, 3);
        p.drawPolyline(QPolygonF({ box.topLeft() + QPointF(4, 10), box.topLeft() + QPointF(8.5, 15),
            box.topLeft() + QPointF(16, 4) }));
    }
}

// Draws a folded page with four text lines and a coloured tag across it holding the label. The
// label's pixel size is 62% of the tag height: a 70-pixel-high image gets a 21-pixel tag and
// 13-pixel text.
void document(QPainter &p, const QSize &s, const QString &label, const QColor &colour)
{
    page(p, QRectF(14, 4, s.width() - 28, s.height() - 8));
    textLines(p, QRectF(22, 18, s.width() - 44, s.height() * 0.32), 4);
    pen(p, Ink, 1.2);
    p.setBrush(colour);
    const QRectF tag(6, s.height() * 0.55, s.width() - 12, s.height() * 0.3);
    p.drawRoundedRect(tag, 4, 4);
    labelText(p, tag, label, Qt::white, int(tag.height() * 0.62));
}

void drawLargePicture(QPainter &p, const QSize &s)
{
    // A recorder on the wall: a clock above its card reader, a card on its way.
    const QRectF body(18, 12, s.width() - 36, 250);
    pen(p, Ink, 2.5);
    p.setBrush(QColor(228, 232, 240));
    p.drawRoundedRect(body, 18, 18);
    p.setBrush(QColor(205, 212, 226));
    p.drawRoundedRect(body.adjusted(10, 10, -10, -10), 12, 12);
    // The minute angle works out to π/2, pointing at three, and the hour hand points just past ten
    // (10·π/6 plus 0.3 rad).
    clockFace(p, QPointF(body.center().x(), body.top() + 75), 52, 10 * M_PI / 6 + 0.3, 0.3 * 2 * M_PI / 1.2);
    const QRectF screen(body.left() + 26, body.top() + 142, body.width() - 52, 30);
    p.setBrush(QColor(30, 60, 40));
    p.drawRoundedRect(screen, 4, 4);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(120, 230, 140));
    p.drawText(screen, Qt::AlignCenter, QStringLiteral("07:58"));
    // Card reader with its waves.
    const QPointF reader(body.center().x(), body.top() + 208);
    pen(p, Ink, 2);
    p.setBrush(QColor(60, 70, 90));
    p.drawEllipse(reader, 16, 16);
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        pen(p, Blue, 2.2);
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock, so
        // each arc spans 30° to 150° above the reader. Each ring's radius is 7 pixels larger than
        // the previous one's.
        p.drawArc(QRectF(reader.x() - 16 - 7 * i, reader.y() - 16 - 7 * i, 32 + 14 * i, 32 + 14 * i), 30 * 16,
            120 * 16);
    }
    // The card.
    p.save();
    // The translation and rotation apply only to the card and are undone by restore. The -14
    // degrees tilts the card counter-clockwise about its centre, which is placed below the body's
    // bottom edge at y 262.
    p.translate(s.width() / 2.0 + 4, 300);
    p.rotate(-14);
    const QRectF card(-50, -30, 100, 62);
    pen(p, Ink, 2);
    p.setBrush(Blue);
    p.drawRoundedRect(card, 8, 8);
    p.setBrush(QColor(240, 200, 70));
    p.drawRoundedRect(QRectF(-38, -16, 20, 16), 3, 3);
    pen(p, Qt::white, 3);
    p.drawLine(QPointF(-8, -10), QPointF(36, -10));
    p.drawLine(QPointF(-8, 2), QPointF(26, 2));
    p.drawLine(QPointF(-38, 16), QPointF(36, 16));
    p.restore();
}

// Describes one output file: its path relative to the output directory, its pixel size and the
// function that paints it.
struct Art {
    QString name;
    QSize size;
    Drawing draw;
};

QList<Art> artwork()
{
    QList<Art> list;
    // add builds a bitmap's path from its number; the two report pictures further down have their
    // own paths and are appended directly.
    const auto add = [&list](int id, int w, int h, Drawing draw) {
        list.append({ QStringLiteral("bitmaps/%1.bmp").arg(id), QSize(w, h), std::move(draw) });
    };
    add(3000, 171, 356, drawLargePicture);
    add(3001, 49, 44, [](QPainter &p, const QSize &s) {
        page(p, QRectF(6, 3, s.width() - 14, s.height() - 6));
        p.setPen(Qt::NoPen);
        const QColor bars[] = { Blue, Orange, Red };
        for (int i = 0; i < 3; ++i) {
            // The bars grow by 7 pixels (8, 15, 22) and share a baseline 8 pixels above the bottom
            // edge.
            const qreal h = 8 + i * 7;
            p.setBrush(bars[i]);
            p.drawRect(QRectF(12 + i * 9, s.height() - 8 - h, 7, h));
        }
    });
    add(3002, 39, 44, [](QPainter &p, const QSize &s) {
        pen(p, Ink, 1.6);
        p.setBrush(QColor(220, 226, 236));
        p.drawRoundedRect(QRectF(4, 2, s.width() - 8, s.height() - 4), 5, 5);
        clockFace(p, QPointF(s.width() / 2.0, 14), 9, 1.2, 4.0);
        p.setBrush(QColor(30, 60, 40));
        p.drawRect(QRectF(9, 27, s.width() - 18, 6));
        p.setBrush(QColor(60, 70, 90));
        p.drawEllipse(QPointF(s.width() / 2.0, 37.5), 3, 3);
    });
    add(3003, 45, 44, [](QPainter &p, const QSize &) {
        person(p, QPointF(30, 10), 1.0, Orange);
        person(p, QPointF(16, 14), 1.05, Blue);
    });
    add(3004, 51, 44, [](QPainter &p, const QSize &) {
        // A gear and a wrench across it.
        QPainterPath gear;
        const QPointF c(20, 22);
        // Sixteen vertices alternate between radius 16 and 12.5, giving an eight-pointed gear
        // outline. The first vertex starts the path and the others extend it.
        for (int i = 0; i < 16; ++i) {
            const qreal a = i * M_PI / 8;
            const qreal r = i % 2 == 0 ? 16 : 12.5;
            const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * r;
            i == 0 ? gear.moveTo(pt) : gear.lineTo(pt);
        }
        gear.closeSubpath();
        pen(p, Ink, 1.5);
        p.setBrush(Grey);
        p.drawPath(gear);
        p.setBrush(Paper);
        p.drawEllipse(c, 5, 5);
        // The wrench handle is a 7-pixel dark line overdrawn by a 4.5-pixel light one, which
        // leaves a dark outline; 3018's arrow uses the same two-pass stroke.
        pen(p, Ink, 7);
        p.drawLine(QPointF(28, 36), QPointF(44, 14));
        pen(p, QColor(190, 196, 206), 4.5);
        p.drawLine(QPointF(28, 36), QPointF(44, 14));
        pen(p, Ink, 1.5);
        p.setBrush(QColor(190, 196, 206));
        p.drawEllipse(QPointF(45, 11), 6, 6);
        p.setBrush(Qt::NoBrush);
    });
    // Drawn 9 pixels down on its 50-pixel button: the picture keeps to the top 38 rows.
    add(3005, 38, 44, [](QPainter &p, const QSize &) {
        clockFace(p, QPointF(17, 17), 14, 5.4, 0.0);
        badge(p, QPointF(28, 29), 8, Plus, true);
    });
    add(3006, 36, 44, [](QPainter &p, const QSize &s) {
        calendar(p, QRectF(3, 8, s.width() - 6, s.height() - 12));
        pen(p, Orange, 1.8);
        const QPointF sun(s.width() / 2.0, 29);
        // Eight rays 45° apart run from radius 7.5 to 10.5, leaving a gap around the 5.5-pixel
        // disc drawn after them.
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            p.drawLine(sun + QPointF(std::cos(a), std::sin(a)) * 7.5,
                sun + QPointF(std::cos(a), std::sin(a)) * 10.5);
        }
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(sun, 5.5, 5.5);
    });
    add(3007, 40, 44, [](QPainter &p, const QSize &) {
        person(p, QPointF(17, 10), 1.05, Blue);
        badge(p, QPointF(30, 33), 8, Plus, true);
    });
    // Drawn 18 pixels down on its 50-pixel button: the picture keeps to the top 29 rows.
    add(3008, 41, 44, [](QPainter &p, const QSize &) {
        clockFace(p, QPointF(14, 13), 11, 2.0, 4.4);
        badge(p, QPointF(28, 21), 7, Red, false, true);
    });
    add(3009, 40, 44, [](QPainter &p, const QSize &) {
        person(p, QPointF(17, 10), 1.05, Blue);
        badge(p, QPointF(30, 33), 8, Red, false);
    });
    add(3010, 45, 45, [](QPainter &p, const QSize &s) {
        pen(p, Ink, 1.6);
        p.setBrush(Blue);
        p.drawEllipse(QRectF(3, 3, s.width() - 6, s.height() - 6));
        labelText(p, QRectF(0, 0, s.width(), s.height()), QStringLiteral("?"), Qt::white, 28);
    });
    add(3011, 38, 44, [](QPainter &p, const QSize &s) {
        page(p, QRectF(4, 3, s.width() - 10, s.height() - 6));
        // Draws three rows 9 pixels apart (y 14, 23 and 32), each a small box with a green tick
        // and a grey line beside it.
        for (int i = 0; i < 3; ++i) {
            const qreal y = 14 + i * 9;
            pen(p, Ink, 1.2);
            p.setBrush(Paper);
            p.drawRect(QRectF(9, y - 3, 6, 6));
            pen(p, Plus, 2);
            p.drawPolyline(QPolygonF({ QPointF(10, y), QPointF(12, y + 2), QPointF(15.5, y - 4) }));
            pen(p, Grey, 1.6);
            p.drawLine(QPointF(18, y), QPointF(28, y));
        }
    });
    add(3012, 38, 44, [](QPainter &p, const QSize &s) {
        page(p, QRectF(4, 3, s.width() - 10, s.height() - 6));
        person(p, QPointF(16, 14), 0.6, Blue);
        textLines(p, QRectF(9, 32, 18, 6), 2);
    });
    add(3013, 70, 70, [](QPainter &p, const QSize &s) {
        pen(p, Ink, 2);
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(QRectF(16, 6, 38, 58));
        p.setBrush(Ink);
        p.drawEllipse(QPointF(46, 36), 2.5, 2.5);
        // The cross badge sits 16 pixels in from the bottom-right corner and overlaps the door.
        badge(p, QPointF(s.width() - 16, s.height() - 16), 13, Red, false, true);
    });
    add(3014, 71, 67, [](QPainter &p, const QSize &s) {
        pen(p, Ink, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(18, 4, 35, 22));
        p.setBrush(QColor(200, 205, 215));
        p.drawRoundedRect(QRectF(5, 22, s.width() - 10, 26), 5, 5);
        p.setBrush(Paper);
        p.drawRect(QRectF(16, 40, 39, 23));
        textLines(p, QRectF(22, 47, 26, 10), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(Plus);
        p.drawEllipse(QPointF(56, 30), 2.5, 2.5);
    });
    add(3015, 84, 70, [](QPainter &p, const QSize &s) { document(p, s, QStringLiteral("CSV"), Blue); });
    add(3016, 84, 70,
        [](QPainter &p, const QSize &s) { document(p, s, QStringLiteral("CSV"), QColor(30, 120, 60)); });
    add(3017, 84, 68, [](QPainter &p, const QSize &s) { document(p, s, QStringLiteral("TXT"), Grey); });
    add(3018, 41, 44, [](QPainter &p, const QSize &) {
        QPainterPath arrow;
        arrow.moveTo(12, 16);
        arrow.cubicTo(QPointF(24, 8), QPointF(40, 14), QPointF(34, 30));
        arrow.cubicTo(QPointF(30, 38), QPointF(20, 38), QPointF(14, 35));
        pen(p, Ink, 7);
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
        pen(p, Orange, 4);
        p.drawPath(arrow);
        pen(p, Ink, 1.5);
        p.setBrush(Orange);
        // The arrowhead is drawn last so that it covers the open end of the curve at (12, 16).
        p.drawPolygon(QPolygonF({ QPointF(3, 18), QPointF(16, 6), QPointF(17, 24) }));
    });
    add(3019, 38, 44, [](QPainter &p, const QSize &s) {
        calendar(p, QRectF(3, 8, s.width() - 6, s.height() - 12));
        labelText(p, QRectF(3, 18, s.width() - 6, s.height() - 22), QStringLiteral("1"), Ink, 18);
    });
    add(3020, 26, 26, [](QPainter &p, const QSize &s) { checkBox(p, s, true); });
    add(3021, 26, 26, [](QPainter &p, const QSize &s) { checkBox(p, s, false); });
    // The month summary: a sheet with a small table and its sum.
    add(3022, 38, 44, [](QPainter &p, const QSize &s) {
        page(p, QRectF(4, 3, s.width() - 10, s.height() - 6));
        pen(p, Grey, 1.2);
        // Three grey rows and a column line at x 19 form a small table; the Σ below it is drawn 13
        // pixels high.
        for (const qreal y : { 12.0, 18.0, 24.0 })
            p.drawLine(QPointF(9, y), QPointF(s.width() - 11, y));
        p.drawLine(QPointF(19, 10), QPointF(19, 26));
        labelText(p, QRectF(4, 26, s.width() - 10, 14), QStringLiteral("Σ"), Blue, 13);
    });
    // The optional pictures of the two report buttons (data directory files).
    list.append({ QStringLiteral("demo/Btn_Raport_User.bmp"), QSize(38, 44), [](QPainter &p, const QSize &s) {
                     page(p, QRectF(4, 3, s.width() - 10, s.height() - 6));
                     person(p, QPointF(16, 14), 0.6, Orange);
                     textLines(p, QRectF(9, 32, 18, 6), 2, Orange);
                 } });
    // This entry goes through the same render and green key as the bitmaps, but is saved under
    // demo/ instead of bitmaps/.
    list.append(
        { QStringLiteral("demo/Btn_Raport_Global.bmp"), QSize(38, 44), [](QPainter &p, const QSize &s) {
             page(p, QRectF(4, 3, s.width() - 10, s.height() - 6));
             person(p, QPointF(20, 13), 0.5, Orange);
             person(p, QPointF(13, 16), 0.55, Blue);
             textLines(p, QRectF(9, 33, 18, 5), 2);
         } });
    return list;
}

// The icon bypasses render: it stays ARGB and keeps real transparency, and save picks the format
// from the file suffix, PNG here.
void drawIcon(const QString &path)
{
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    clockFace(p, QPointF(32, 32), 28, 10 * M_PI / 6, 0.0);
    // The painter is ended before saving so that all painting on the image is finished.
    p.end();
    icon.save(path);
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before QFont and text drawing can be used.
    QGuiApplication app(argc, argv);
    // Without an argument, the output goes to resources relative to the current directory.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources"));
    // Both subdirectories are created first, because the saves below write into them.
    out.mkpath(QStringLiteral("bitmaps"));
    out.mkpath(QStringLiteral("demo"));
    for (const Art &art : artwork()) {
        // The first failed save ends the run with status 1. Files saved before it stay written,
        // and the icon is not drawn.
        if (!render(art.size, art.draw).save(out.filePath(art.name)))
            return 1;
    }
    drawIcon(out.filePath(QStringLiteral("zegarnik.png")));
    return 0;
}
