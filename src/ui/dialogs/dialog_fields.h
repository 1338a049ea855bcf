#pragma once
// The controls of the editing dialogs, each named after its control id
// ("id666") so that tests and the keyboard find them.

#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;

QString controlName(int id);

// A text edit taking at most maxLength characters.
QLineEdit *createTextEdit(QDialog *dialog, int id, int maxLength);
// A number edit: at most 7 characters.
QLineEdit *createNumberEdit(QDialog *dialog, int id);
// A read-only edit that still takes part in the Tab order.
QLineEdit *createReadOnlyEdit(QDialog *dialog, int id);
QRadioButton *createRadioButton(QDialog *dialog, int id, const QString &text);
// Button 1 is the dialog's default: Enter in any edit presses it. Esc is
// QDialog's reject, which the dialogs take as button 2.
QPushButton *createButton(QDialog *dialog, int id, const QString &text);
