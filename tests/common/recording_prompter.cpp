/*
 * Implements the prompter double: show logs every prompt, answers Ok-only boxes itself and takes
 * each question's answer from a queue that the test fills with scriptAnswer.
 */
#include "recording_prompter.h"

#include <QTest>

PromptAnswer RecordingPrompter::show(const Prompt &prompt)
{
    QMutexLocker lock(&m_mutex);
    m_prompts.append(prompt);
    // A box with only an Ok button uses up no scripted answer.
    if (prompt.buttons == PromptButtons::Ok)
        return PromptAnswer::Ok;
    if (m_answers.isEmpty()) {
        // A question with no answer left fails the test and is answered No.
        QTest::qFail(qPrintable(QStringLiteral("unanswered question: ") + prompt.text), __FILE__, __LINE__);
        return PromptAnswer::No;
    }
    return m_answers.takeFirst();
}

void RecordingPrompter::scriptAnswer(PromptAnswer answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.append(answer);
}

QList<Prompt> RecordingPrompter::prompts() const
{
    QMutexLocker lock(&m_mutex);
    return m_prompts;
}

QStringList RecordingPrompter::texts() const
{
    QStringList texts;
    // prompts() holds the lock only while copying, so this loop runs unlocked.
    for (const Prompt &p : prompts())
        texts.append(p.text);
    return texts;
}

void RecordingPrompter::clear()
{
    QMutexLocker lock(&m_mutex);
    m_prompts.clear();
    m_answers.clear();
}
