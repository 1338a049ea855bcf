#pragma once
// What the editing dialogs share around their fields: the values they close
// with, their size in dialog units, the button row and the Tab order.

#include <QSize>
#include <initializer_list>

class QDialog;
class QLayout;
class QPushButton;
class QWidget;

// The values an editing dialog closes with.
constexpr int DialogApplied = 1;
constexpr int DialogCancelled = 2;

// A size given in dialog units, converted with the widget's font: a quarter of
// the average letter width across, an eighth of the line height down.
QSize dialogUnitSize(const QWidget *widget, int width, int height);

// Puts the fields above "apply" and "cancel" (right-aligned, in that order)
// and sizes the dialog to about width x height dialog units, or more when the
// fields need it.
void layOutDialog(
    QDialog *dialog, QLayout *fields, QPushButton *apply, QPushButton *cancel, int width, int height);

// Tab moves through the widgets in the order given, then back to the first.
void setTabChain(std::initializer_list<QWidget *> widgets);
