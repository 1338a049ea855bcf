/*
 * Helpers the editing dialogs share: converting dialog units to pixels, placing the fields above a
 * right-aligned button row, and linking the Tab order.
 */
#include "ui/dialogs/dialog_frame.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QSize dialogUnitSize(const QWidget *widget, int width, int height)
{
    // The average width of the 52 letters, rounded as the classic dialog
    // templates are, keeps the proportions the layouts were drawn for.
    const QFontMetrics metrics(widget->font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Letters 364 pixels wide give 364 / 26 = 14, then (14 + 1) / 2 = 7; with a 16-pixel line, 170
    // x 90 units become 298 x 180 pixels.
    const int baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    const int baseY = metrics.height();
    return { (width * baseX + 2) / 4, (height * baseY + 4) / 8 };
}

void layOutDialog(
    QDialog *dialog, QLayout *fields, QPushButton *apply, QPushButton *cancel, int width, int height)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // Each dimension takes the larger of the unit size and the size hint.
    dialog->resize(dialogUnitSize(dialog, width, height).expandedTo(dialog->sizeHint()));
}

void setTabChain(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        // Each widget is linked after the one before it; a list of one or none links nothing.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
