/*
 * Tests the card and calendar-name helpers. Five card bytes convert to ten lower-case hex digits
 * and back. `textToCard` reads each two-character pair separately: a pair contributes what its
 * readable leading part gives, and a short text leaves trailing bytes at zero. `isCardText`
 * accepts only lower-case hex of at least ten characters. `monthFromName` matches exact
 * capitalisation and returns 0 for anything else. `weekdayNames` is also checked.
 */
#include "store/cards.h"
#include "test_registry.h"

#include <QTest>

class TestCards : public QObject {
    Q_OBJECT
private slots:
    void cardTextRoundTrip()
    {
        const CardBytes card { 0x00, 0xa1, 0xb2, 0xc3, 0xd4 };
        QCOMPARE(cardToText(card), QStringLiteral("00a1b2c3d4"));
        QCOMPARE(textToCard(QStringLiteral("00a1b2c3d4")), card);
    }
    void textToCardReadsPairsAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("card");
        QTest::newRow("upper case digits") << QStringLiteral("00A1B2C3D4") << QStringLiteral("00a1b2c3d4");
        // "1g" reads as 01 by stopping at g, "8z" as 08, and the pairs in between read normally.
        QTest::newRow("stops at non-hex in pair")
            << QStringLiteral("1g2345678z") << QStringLiteral("0123456708");
        QTest::newRow("unreadable pair") << QStringLiteral("zz23456789") << QStringLiteral("0023456789");
        QTest::newRow("short text") << QStringLiteral("0102") << QStringLiteral("0102000000");
        // Pairs " 5", "+5", "-1", " x" and "0x" give 05, 05, ff, 00 and 00.
        QTest::newRow("blank and sign") << QStringLiteral(" 5+5-1 x0x") << QStringLiteral("0505ff0000");
    }
    void textToCardReadsPairsAlone()
    {
        QFETCH(QString, text);
        QFETCH(QString, card);
        QCOMPARE(cardToText(textToCard(text)), card);
    }
    void isCardText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // Sixteen characters are accepted, so ten is a minimum, not an exact length.
        QTest::newRow("lowercase") << QStringLiteral("0123456789abcdef") << true;
        QTest::newRow("exactly ten") << QStringLiteral("abcdef0123") << true;
        QTest::newRow("capital letter") << QStringLiteral("00A1b2c3d4") << false;
        QTest::newRow("nine") << QStringLiteral("012345678") << false;
        QTest::newRow("non-hex") << QStringLiteral("01234567g9") << false;
    }
    void isCardText()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(::isCardText(text), expected);
    }
    void monthFromName()
    {
        QCOMPARE(::monthFromName(QStringLiteral("Styczeń")), 1);
        QCOMPARE(::monthFromName(QStringLiteral("Październik")), 10);
        QCOMPARE(::monthFromName(QStringLiteral("Grudzień")), 12);
        // The lower-case spelling is not matched, and an empty name also gives 0.
        QCOMPARE(::monthFromName(QStringLiteral("styczeń")), 0);
        QCOMPARE(::monthFromName(QString()), 0);
        QCOMPARE(weekdayNames().at(0), QStringLiteral("Nd"));
        QCOMPARE(weekdayNames().at(3), QStringLiteral("Śr"));
    }
};

ZEGARNIK_TEST(TestCards);
#include "tst_cards.moc"
