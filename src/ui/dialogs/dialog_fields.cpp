/*
 * Creates the editing dialogs' controls, each with the dialog as parent and an object name built
 * from its control id. Each kind also gets the length limit, read-only state or default-button
 * rule it needs.
 */
#include "ui/dialogs/dialog_fields.h"

#include "store/dialog_input.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QString controlName(int id)
{
    // 902 gives "id902".
    return QStringLiteral("id%1").arg(id);
}

QLineEdit *createTextEdit(QDialog *dialog, int id, int maxLength)
{
    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(controlName(id));
    edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit *createNumberEdit(QDialog *dialog, int id)
{
    return createTextEdit(dialog, id, NumberFieldLength);
}

QLineEdit *createReadOnlyEdit(QDialog *dialog, int id)
{
    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(controlName(id));
    edit->setReadOnly(true);
    return edit;
}

QRadioButton *createRadioButton(QDialog *dialog, int id, const QString &text)
{
    auto *button = new QRadioButton(text, dialog);
    button->setObjectName(controlName(id));
    return button;
}

QPushButton *createButton(QDialog *dialog, int id, const QString &text)
{
    auto *button = new QPushButton(text, dialog);
    button->setObjectName(controlName(id));
    // Focus never makes a button the default, so only button 1 answers Enter.
    button->setAutoDefault(false);
    if (id == 1)
        button->setDefault(true);
    return button;
}
