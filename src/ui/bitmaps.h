#pragma once
// The program's bitmaps 3000-3021 and their drawing with pure green (0, 255, 0)
// as the transparent colour.

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QPainter;

constexpr QRgb TransparentColour = 0xff00ff00;

// Registers the compiled-in bitmaps and icon; call once before using them.
void initResources();

// The bitmap resource, or a null image when the id has none.
QImage loadBitmapResource(int id);

// The mask of the pixels that are drawn (every pixel but pure green); the
// green pixels of the image become black.
QBitmap makeTransparencyMask(QImage &image);

// The image as a pixmap whose pure-green pixels show what lies beneath.
QPixmap transparentPixmap(QImage image);

// The size of resource id; empty when it has none.
QSize bitmapSize(int id);

// Draws resource id at the point; an id without a bitmap draws nothing.
void drawButtonBitmap(QPainter &painter, int id, const QPoint &at);

// The same for a picture file; a missing or unreadable file gives a null pixmap.
QPixmap loadTransparentPicture(const QString &path);
