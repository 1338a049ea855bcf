#pragma once
// FileChooser double: records what each save dialog was asked with and
// answers from a script, a path or an empty string for a cancel. A dialog
// without a scripted answer fails the running test.

#include "platform/file_chooser.h"

#include <QStringList>
#include <QTest>

class ScriptedFileChooser final : public FileChooser {
public:
    QStringList answers;
    QList<SaveFileQuestion> questions;

    QString chooseSaveFile(const SaveFileQuestion &question) override
    {
        questions.append(question);
        if (answers.isEmpty()) {
            QTest::qFail("a save dialog with no scripted answer", __FILE__, __LINE__);
            return {};
        }
        return answers.takeFirst();
    }
};
