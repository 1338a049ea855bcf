/*
 * Converts five card bytes to and from ten hexadecimal digits, checks such text, and holds the
 * Polish month and weekday name tables. textToCard reads each character pair independently and
 * never refuses text, so it accepts more than isCardText does.
 */
#include "store/cards.h"

#include <cwchar>
#include <string>

QString cardToText(const uint8_t *card)
{
    // Reads exactly five bytes, so card must point to at least five; for example bytes 0x0a, 0x00,
    // 0xff, 0x01, 0x02 give "0a00ff0102".
    return QString::asprintf("%02x%02x%02x%02x%02x", card[0], card[1], card[2], card[3], card[4]);
}

QString cardToText(const CardBytes &card)
{
    return cardToText(card.data());
}

CardBytes textToCard(const QString &text)
{
    // Each pair alone, read as the C library reads a base-16 number: leading
    // blanks and a sign are taken, reading stops at the first other character.
    CardBytes card {};
    for (int i = 0; i < 5; ++i) {
        // Past the end of the text mid gives a shorter or empty pair, which reads as 0; "1g" reads
        // 1, and "-1" gives -1, which the uint8_t cast turns into 255.
        const std::wstring pair = text.mid(2 * i, 2).toStdWString();
        card[i] = uint8_t(std::wcstol(pair.c_str(), nullptr, 16));
    }
    return card;
}

bool isCardText(const QString &text)
{
    // Longer text passes, since only the first ten characters are checked.
    if (text.size() < 10)
        return false;
    for (int i = 0; i < 10; ++i) {
        const char16_t u = text.at(i).unicode();
        // Uppercase A-F is refused, matching the lowercase output of cardToText.
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f')))
            return false;
    }
    return true;
}

const QStringList &monthNames()
{
    // Built once on the first call and returned by reference, so the table lives for the whole
    // program.
    static const QStringList names = {
        QStringLiteral("Styczeń"),
        QStringLiteral("Luty"),
        QStringLiteral("Marzec"),
        QStringLiteral("Kwiecień"),
        QStringLiteral("Maj"),
        QStringLiteral("Czerwiec"),
        QStringLiteral("Lipiec"),
        QStringLiteral("Sierpień"),
        QStringLiteral("Wrzesień"),
        QStringLiteral("Październik"),
        QStringLiteral("Listopad"),
        QStringLiteral("Grudzień"),
    };
    return names;
}

const QStringList &weekdayNames()
{
    static const QStringList names = {
        QStringLiteral("Nd"),
        QStringLiteral("Pon"),
        QStringLiteral("Wt"),
        QStringLiteral("Śr"),
        QStringLiteral("Czw"),
        QStringLiteral("Pt"),
        QStringLiteral("Sob"),
    };
    return names;
}

int monthFromName(const QString &name)
{
    // indexOf compares exactly and case-sensitively and gives -1 when nothing matches, so the +1
    // yields 0; "Marzec" is at index 2 and gives 3.
    return int(monthNames().indexOf(name)) + 1;
}
