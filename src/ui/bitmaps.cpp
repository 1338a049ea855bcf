#include "ui/bitmaps.h"

#include <QHash>
#include <QPainter>

QImage loadBitmapResource(int id)
{
    return QImage(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
}

QBitmap makeTransparencyMask(QImage &image)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    // Qt's mask idiom: MaskInColor makes the matching pixels the transparent ones.
    // Built from the image itself, pixel by pixel, so no pixmap conversion runs.
    const QBitmap mask = QBitmap::fromImage(image.createMaskFromColor(TransparentColour, Qt::MaskInColor));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == TransparentColour)
                line[x] = qRgb(0, 0, 0);
        }
    }
    return mask;
}

QPixmap transparentPixmap(QImage image)
{
    if (image.isNull())
        return QPixmap();
    const QBitmap mask = makeTransparencyMask(image);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(mask);
    return pixmap;
}

namespace {

// Buttons repaint often; each bitmap is decoded and masked once.
const QPixmap &cachedBitmap(int id)
{
    static QHash<int, QPixmap> cache;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, transparentPixmap(loadBitmapResource(id)));
    return *it;
}

} // namespace

QSize bitmapSize(int id)
{
    return cachedBitmap(id).size();
}

void drawButtonBitmap(QPainter &painter, int id, const QPoint &at)
{
    const QPixmap &bitmap = cachedBitmap(id);
    if (!bitmap.isNull())
        painter.drawPixmap(at, bitmap);
}

QPixmap loadTransparentPicture(const QString &path)
{
    return transparentPixmap(QImage(path));
}

void initResources()
{
    // The resources live in a static library: they are registered by hand.
    Q_INIT_RESOURCE(zegarnik);
}
