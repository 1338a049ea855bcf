// The keys of the program's message boxes: Enter answers Yes (or closes a
// one-button box), Esc answers No (or closes it too).

#include "test_registry.h"
#include "ui/message_box_prompter.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Opens message boxes through createMessageBox and presses one key in each, checking exec's
// result. With Yes and No buttons, Enter answers Yes and Esc answers No; with a single Ok button,
// both keys close the box as Ok. Each data row pairs a button set and a key with the expected
// answer.
class TestMessageBoxes : public QObject {
    Q_OBJECT
private slots:
    void keysAnswerTheBox_data()
    {
        QTest::addColumn<PromptButtons>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("question, Enter")
            << PromptButtons::YesNo << int(Qt::Key_Return) << int(QMessageBox::Yes);
        QTest::newRow("question, Esc") << PromptButtons::YesNo << int(Qt::Key_Escape) << int(QMessageBox::No);
        QTest::newRow("box, Enter") << PromptButtons::Ok << int(Qt::Key_Return) << int(QMessageBox::Ok);
        QTest::newRow("box, Esc") << PromptButtons::Ok << int(Qt::Key_Escape) << int(QMessageBox::Ok);
    }
    void keysAnswerTheBox()
    {
        QFETCH(PromptButtons, buttons);
        QFETCH(int, key);
        QFETCH(int, answer);
        const auto box = createMessageBox({ QStringLiteral("Czy?"), QStringLiteral("Pytanie"),
            PromptIcon::Question, buttons, false, false });
        // A zero timer fires only after exec has started the box's own event loop, so the key
        // reaches a box that is already running; sent before exec, it would have no running dialog
        // to answer.
        QTimer::singleShot(0, box.get(), [&] { QTest::keyClick(box.get(), Qt::Key(key)); });
        QCOMPARE(box->exec(), answer);
    }
};

ZEGARNIK_TEST(TestMessageBoxes);
#include "tst_message_boxes.moc"
