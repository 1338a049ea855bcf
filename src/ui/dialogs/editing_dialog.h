#pragma once
// What the editing dialogs share: the values they close with, Tab along a
// fixed chain of controls, Esc as "Anuluj", and the layout pieces they are
// built from.

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>

class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;

// The values an editing dialog closes with.
constexpr int DialogApplied = 1;
constexpr int DialogCancelled = 2;

class EditingDialog : public QDialog {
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

// A size given in dialog units, converted with the widget's font: a quarter of
// the average letter width across, an eighth of the line height down.
QSize dialogUnitSize(const QWidget *widget, int width, int height);

// Labels on one row of the grid and their edits on the next, from column 0.
void addLabelledRow(QGridLayout *grid, int row, const QStringList &labels, const QList<QLineEdit *> &edits);

// The first button on the left, the second on the right, both under the fields.
QLayout *buttonRow(QPushButton *apply, QPushButton *cancel);
