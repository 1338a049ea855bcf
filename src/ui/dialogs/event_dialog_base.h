#pragma once
// What the event and leave dialogs share: Tab along a fixed chain of controls,
// Esc as "Anuluj", and the layout pieces they are built from.

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>

class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;

class EventDialogBase : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Esc and the window's close button end the dialog as "Anuluj" does.
    void reject() override;

protected:
    // Tab and Backtab walk these controls in this order, skipping disabled ones.
    // Qt would stop at only one radio button of a group; these dialogs stop at
    // each in turn (the arrow keys still move within a group).
    void setTabChain(const QList<QWidget *> &controls);
    bool focusNextPrevChild(bool next) override;

    // Gives the dialog its template size in dialog units, or more if its
    // contents need it.
    void resizeToTemplate(int widthUnits, int heightUnits);

private:
    QList<QWidget *> m_tabChain;
};

// A dialog-unit size in pixels of the widget's font: a horizontal unit is a
// quarter of the average character width, a vertical one an eighth of the
// line height.
QSize dialogUnitsToPixels(const QWidget *widget, int width, int height);

// Labels on one row of the grid and their edits on the next, from column 0.
void addLabelledRow(QGridLayout *grid, int row, const QStringList &labels, const QList<QLineEdit *> &edits);

// The first button on the left, the second on the right, both under the fields.
QLayout *buttonRow(QPushButton *apply, QPushButton *cancel);
