// The PDF checker of the print tests on a page drawn here, where it is known
// which rules cross which words: a checker that never fails proves nothing.

#include "printed_pdf.h"
#include "test_registry.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

class TestPrintedPdf : public QObject {
    Q_OBJECT
private slots:
    // Draws one A4 page at 300 dpi, 2480 × 3508 pixels, with two rules through words and two
    // beside or under words, then checks that the checker names only the first two.
    void findsRulesThroughWordsOnly()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("rules.pdf"));
        {
            QPdfWriter writer(path);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF());
            QPainter painter(&writer);
            QFont font = painter.font();
            font.setPixelSize(42);
            painter.setFont(font);
            const QFontMetrics metrics(font);
            // Vertical middle of a text line, where y grows downward: the top is baseline − ascent
            // and the bottom is baseline + descent. For example, ascent 40 and descent 10 at
            // baseline 1000 give 985.
            const auto middleOf
                = [&](int baseline) { return baseline + (metrics.descent() - metrics.ascent()) / 2; };

            // A column rule through "wyjścia", as whole lines with tabs drew it.
            painter.drawText(300, 500, QStringLiteral("Godz. wyjścia"));
            // This x lies just after "Godz. wyj", inside "wyjścia", and the rule spans y 400 to
            // 800 around baseline 500.
            const int throughWord = 300 + metrics.horizontalAdvance(QStringLiteral("Godz. wyj"));
            painter.drawLine(throughWord, 400, throughWord, 800);
            // A row rule through the middle of "Anna".
            painter.drawText(300, 1000, QStringLiteral("Nowak Anna"));
            // Starts after "Nowak " so that only "Anna" is crossed.
            const int afterNowak = 300 + metrics.horizontalAdvance(QStringLiteral("Nowak "));
            painter.drawLine(afterNowak, middleOf(1000), 2200, middleOf(1000));
            // Rules beside and under a word cross nothing.
            painter.drawText(1200, 500, QStringLiteral("Czas pracy"));
            const int besideWord = 1200 + metrics.horizontalAdvance(QStringLiteral("Czas pracy")) + 20;
            painter.drawLine(besideWord, 400, besideWord, 800);
            // Runs 4 pixels below the descent of the text at baseline 500, so it passes under the
            // words.
            painter.drawLine(1100, 500 + metrics.descent() + 4, 2200, 500 + metrics.descent() + 4);
            // The page number "1.", centred near the foot of the page on a line of its own.
            painter.drawText(
                QRect(0, 3300, 2480, 100), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("1."));
        }

        const PrintedPdf pdf(path, dir.path());
        QVERIFY2(pdf.error().isEmpty(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(pdf.checkPageSize(QSizeF(595.3, 841.9)), QString());
        QCOMPARE(pdf.checkPageNumbers({ 1 }), QString());
        QCOMPARE(
            pdf.checkPageNumbers({ 2 }), QStringLiteral("page 1 has no number \"2.\" on a line of its own"));
        QCOMPARE(
            pdf.checkPhrases({ QStringLiteral("Godz. wyjścia"), QStringLiteral("Nowak Anna") }), QString());
        // The words must appear in the given order to match.
        QVERIFY(!pdf.checkPhrases({ QStringLiteral("Anna Nowak") }).isEmpty());

        const QString fault = pdf.checkRulesClearOfWords();
        // Exactly these two words must be named, each with its rule's direction and position,
        // while the words beside or under the other rules stay out.
        QVERIFY2(fault.startsWith(QStringLiteral("2 words crossed by a rule:")), qPrintable(fault));
        QVERIFY2(
            fault.contains(QStringLiteral("the vertical rule at x = ")) && fault.contains(u"\"wyjścia\""),
            qPrintable(fault));
        QVERIFY2(fault.contains(QStringLiteral("the horizontal rule at y = ")) && fault.contains(u"\"Anna\""),
            qPrintable(fault));
        QVERIFY2(!fault.contains(u"Czas") && !fault.contains(u"pracy") && !fault.contains(u"Nowak"),
            qPrintable(fault));
    }
};

ZEGARNIK_TEST(TestPrintedPdf);
#include "tst_printed_pdf.moc"
