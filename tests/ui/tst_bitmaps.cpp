// The program's bitmaps, their transparent colour and the optional pictures
// of the report buttons.

#include "test_registry.h"
#include "ui/bitmaps.h"
#include "ui/main_window.h"
#include "ui_fixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QtEndian>

// Resource bitmaps are checked directly through loadBitmapResource, and the window's buttons
// through a started UiFixture.
class TestBitmaps : public QObject {
    Q_OBJECT
private slots:
    // Registers the resources, which must happen before any ":/bitmaps" path or loadBitmapResource
    // call works.
    void initTestCase() { initResources(); }

    void everyBitmapHasItsSize_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QSize>("size");
        // Each tuple is id, width, height; every tuple becomes a data row named by its id.
        const QList<std::tuple<int, int, int>> table { { 3000, 171, 356 }, { 3001, 49, 44 }, { 3002, 39, 44 },
            { 3003, 45, 44 }, { 3004, 51, 44 }, { 3005, 38, 44 }, { 3006, 36, 44 }, { 3007, 40, 44 },
            { 3008, 41, 44 }, { 3009, 40, 44 }, { 3010, 45, 45 }, { 3011, 38, 44 }, { 3012, 38, 44 },
            { 3013, 70, 70 }, { 3014, 71, 67 }, { 3015, 84, 70 }, { 3016, 84, 70 }, { 3017, 84, 68 },
            { 3018, 41, 44 }, { 3019, 38, 44 }, { 3020, 26, 26 }, { 3021, 26, 26 }, { 3022, 38, 44 } };
        for (const auto &[id, width, height] : table)
            QTest::addRow("%d", id) << id << QSize(width, height);
    }
    void everyBitmapHasItsSize()
    {
        QFETCH(int, id);
        QFETCH(QSize, size);
        QCOMPARE(loadBitmapResource(id).size(), size);
        QFile file(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(30);
        // In a BMP, the 14-byte file header is followed by the info header, whose bit count sits
        // at byte 28, little-endian; the 30 bytes read reach just past it.
        QCOMPARE(qFromLittleEndian<quint16>(header.constData() + 28), quint16(24)); // bits per pixel
        // Some pixels show through, most do not.
        const QImage image = loadBitmapResource(id);
        // Counts the pixels that equal TransparentColour exactly.
        int green = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                green += image.pixel(x, y) == TransparentColour;
        QVERIFY(green > 0);
        QVERIFY(green < image.width() * image.height());
    }

    void onlyPureGreenShowsThrough()
    {
        QImage image(3, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(0, 255, 0));
        image.setPixel(1, 0, qRgb(0, 254, 0));
        image.setPixel(2, 0, qRgb(10, 20, 30));
        const QPixmap pixmap = transparentPixmap(image);
        QImage canvas(3, 1, QImage::Format_RGB32);
        // The canvas is red, so a pixel that lets the background through reads red, and an opaque
        // one keeps its own colour.
        canvas.fill(qRgb(255, 0, 0));
        {
            QPainter painter(&canvas);
            painter.drawPixmap(0, 0, pixmap);
        }
        QCOMPARE(canvas.pixel(0, 0), qRgb(255, 0, 0));
        // A green of 254 differs from pure green by one and stays opaque: the match is exact, with
        // no tolerance.
        QCOMPARE(canvas.pixel(1, 0), qRgb(0, 254, 0));
        QCOMPARE(canvas.pixel(2, 0), qRgb(10, 20, 30));
    }

    void maskBlackensTheGreenPixels()
    {
        QImage image(2, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(0, 255, 0));
        image.setPixel(1, 0, qRgb(1, 2, 3));
        const QBitmap mask = makeTransparencyMask(image);
        // makeTransparencyMask changes its argument: the pure green pixel turns black in the image
        // itself, while the other pixel is untouched.
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(1, 0), qRgb(1, 2, 3));
        QCOMPARE(mask.size(), QSize(2, 1));
    }

    void buttonsCarryTheirPictures()
    {
        UiFixture f;
        QVERIFY(f.start());
        MainWindow &w = f.window();
        QCOMPARE(w.helpButton->bitmaps().first().id, 3010);
        QCOMPARE(w.deleteEventButton->bitmaps().first().at, QPoint(3, 18));
        QCOMPARE(w.uncheckAllButton->bitmaps().first().id, 3021);
        // The report picture sits at 600,60 and takes the 171 by 356 size of bitmap 3000.
        QCOMPARE(w.reportPicture->geometry(), QRect(600, 60, 171, 356));
        QVERIFY(w.connectButton->bitmaps().isEmpty());
        // The picture is drawn on the reports tab only.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shot = w.grab().toImage();
        // One pixel in the middle column, 120 rows down, must match the same pixel of bitmap 3000.
        QCOMPARE(shot.pixel(600 + 171 / 2, 60 + 120), loadBitmapResource(3000).pixel(171 / 2, 120));
        w.tabs->setCurrentIndex(2);
        QVERIFY(!w.reportPicture->isVisible());
        w.tabs->setCurrentIndex(0);
        QVERIFY(w.reportPicture->isVisible());
    }

    // The drawn pixels of every button's picture stay inside the button's frame.
    void picturesFitInsideTheirButtons()
    {
        UiFixture f;
        QVERIFY(f.start());
        for (BitmapButton *button : f.window().findChildren<BitmapButton *>()) {
            if (button->size().isEmpty())
                continue; // the report button that is never shown
            // A two-pixel border is kept free on every side of the button.
            const QRect inside = button->rect().adjusted(2, 2, -2, -2);
            for (const BitmapPlacement &placement : button->bitmaps()) {
                const QImage image = loadBitmapResource(placement.id);
                QRect drawn;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        if (image.pixel(x, y) != TransparentColour)
                            drawn |= QRect(x, y, 1, 1);
                    }
                }
                // The union of opaque pixels, shifted by the placement offset, must lie inside
                // that border.
                QVERIFY2(inside.contains(drawn.translated(placement.at)),
                    qPrintable(button->objectName() + QStringLiteral(" %1").arg(placement.id)));
            }
        }
    }

    void pictureFilesAreDrawnWhenAModalDialogOpensAndCloses()
    {
        UiFixture f;
        // Resolved from this source file: the three ".." steps climb out of the file name, ui and
        // tests to reach resources/demo.
        const QDir demo(QDir::cleanPath(QStringLiteral(__FILE__ "/../../../resources/demo")));
        for (const char *name : { "Btn_Raport_User.bmp", "Btn_Raport_Global.bmp" })
            QVERIFY(QFile::copy(demo.filePath(QLatin1String(name)), f.path(QLatin1String(name))));
        QVERIFY(f.start());
        MainWindow &w = f.window();
        // Before any modal dialog, the picture files are present but not yet loaded.
        QVERIFY(w.selectedReportButton->picture().isNull());
        QDialog dialog(&w);
        dialog.open(); // modal to the main window
        QTRY_VERIFY(!w.selectedReportButton->picture().isNull());
        QVERIFY(!w.employeeReportButton->picture().isNull());
        // One file is removed while the dialog is open, so closing the dialog reloads from a
        // missing file.
        QFile::remove(f.path(QStringLiteral("Btn_Raport_Global.bmp")));
        dialog.close();
        QTRY_VERIFY(w.selectedReportButton->picture().isNull()); // a missing file draws nothing
        QVERIFY(f.prompter.prompts().isEmpty());
    }
};

ZEGARNIK_TEST(TestBitmaps);
#include "tst_bitmaps.moc"
