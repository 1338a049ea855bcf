#pragma once
// Push buttons and the tab strip with pictures painted over them after the
// control has painted itself, and the large picture of the reports tab.

#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

struct BitmapPlacement {
    int id = 0;
    QPoint at;
};

class BitmapButton final : public QPushButton {
public:
    BitmapButton(const QString &text, QWidget *parent);

    void setBitmaps(const QList<BitmapPlacement> &bitmaps) { m_bitmaps = bitmaps; }
    const QList<BitmapPlacement> &bitmaps() const { return m_bitmaps; }
    // A picture file drawn over the bitmaps at (3, 3); null draws nothing.
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<BitmapPlacement> m_bitmaps;
    QPixmap m_picture;
};

// Tabs 180 x 50, each with its picture at its left.
class BitmapTabBar final : public QTabBar {
public:
    explicit BitmapTabBar(QWidget *parent);
    void setTabBitmaps(const QList<int> &ids) { m_ids = ids; }

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_ids;
};

class BitmapTabWidget final : public QTabWidget {
public:
    explicit BitmapTabWidget(QWidget *parent);
    BitmapTabBar *bitmapTabBar() const { return m_bar; }

private:
    BitmapTabBar *m_bar;
};

// One bitmap drawn on the main window itself.
class PictureWidget final : public QWidget {
public:
    PictureWidget(int id, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_id;
};
