#include "store/cards.h"

QString cardToText(const uint8_t *card)
{
    return QString::asprintf("%02x%02x%02x%02x%02x", card[0], card[1], card[2], card[3], card[4]);
}

QString cardToText(const CardBytes &card)
{
    return cardToText(card.data());
}

static int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

CardBytes textToCard(const QString &text)
{
    CardBytes card{};
    for (int i = 0; i < 5; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            const qsizetype at = 2 * i + k;
            const int digit = at < text.size() ? hexDigitValue(text.at(at)) : -1;
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        card[i] = uint8_t(value);
    }
    return card;
}

bool isCardText(const QString &text)
{
    if (text.size() < 10)
        return false;
    for (int i = 0; i < 10; ++i) {
        const char16_t u = text.at(i).unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f')))
            return false;
    }
    return true;
}

const QStringList &monthNames()
{
    static const QStringList names = {
        QStringLiteral("Styczeń"), QStringLiteral("Luty"), QStringLiteral("Marzec"),
        QStringLiteral("Kwiecień"), QStringLiteral("Maj"), QStringLiteral("Czerwiec"),
        QStringLiteral("Lipiec"), QStringLiteral("Sierpień"), QStringLiteral("Wrzesień"),
        QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień"),
    };
    return names;
}

const QStringList &weekdayNames()
{
    static const QStringList names = {
        QStringLiteral("Nd"), QStringLiteral("Pon"), QStringLiteral("Wt"), QStringLiteral("Śr"),
        QStringLiteral("Czw"), QStringLiteral("Pt"), QStringLiteral("Sob"),
    };
    return names;
}

int monthFromName(const QString &name)
{
    return int(monthNames().indexOf(name)) + 1;
}
