/*
 * Gives the editing dialogs their shared behaviour. Tab follows an explicit list of controls
 * instead of Qt's own search, and sizes are reckoned in dialog units from the widget's font.
 * dialogUnitSize serves both resizeToTemplate and the fixed edit widths set by addLabelledRow.
 */
#include "ui/dialogs/editing_dialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void EditingDialog::reject()
{
    done(DialogCancelled);
}

void EditingDialog::setTabChain(const QList<QWidget *> &controls)
{
    m_tabChain = controls;
    // Qt's own tab order is also chained, pair by pair, to the same sequence.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

bool EditingDialog::focusNextPrevChild(bool next)
{
    if (m_tabChain.isEmpty())
        return QDialog::focusNextPrevChild(next);
    const qsizetype count = m_tabChain.size();
    qsizetype at = m_tabChain.indexOf(focusWidget());
    // With the focus outside the chain, starting at the last control makes the first forward step
    // land on index 0. Starting at 0 makes the first backward step land on the last control.
    if (at < 0)
        at = next ? count - 1 : 0;
    for (qsizetype step = 1; step <= count; ++step) {
        // Backward steps add count - step instead of subtracting, which keeps the index positive:
        // count 5, at 2 and step 1 give (2 + 4) % 5 = 1. The final step comes back to the focused
        // control itself.
        QWidget *candidate = m_tabChain[(at + (next ? step : count - step)) % count];
        if (candidate->isEnabled() && candidate->isVisibleTo(this)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void EditingDialog::resizeToTemplate(int widthUnits, int heightUnits)
{
    resize(dialogUnitSize(this, widthUnits, heightUnits).expandedTo(sizeHint()));
}

QSize dialogUnitSize(const QWidget *widget, int width, int height)
{
    // The average width of the 52 letters, rounded as the classic dialog
    // templates are, keeps the proportions the layouts were drawn for.
    const QFontMetrics metrics(widget->font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Dividing by 26 gives twice the average width; adding 1 and halving rounds it. For example,
    // an advance of 364 pixels gives 364 / 26 = 14, then (14 + 1) / 2 = 7.
    const int baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    const int baseY = metrics.height();
    // Both results round to the nearest pixel: 170 units at baseX 7 give (1190 + 2) / 4 = 298.
    return { (width * baseX + 2) / 4, (height * baseY + 4) / 8 };
}

void addLabelledRow(QGridLayout *grid, int row, const QStringList &labels, const QList<QLineEdit *> &edits)
{
    for (qsizetype i = 0; i < edits.size(); ++i) {
        // Three number edits side by side fit the dialogs' 170 units.
        edits[i]->setFixedWidth(dialogUnitSize(edits[i], 40, 0).width());
        grid->addWidget(new QLabel(labels.value(i)), row, int(i));
        grid->addWidget(edits[i], row + 1, int(i));
    }
}

QLayout *buttonRow(QPushButton *apply, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addWidget(apply);
    row->addStretch();
    row->addWidget(cancel);
    return row;
}
