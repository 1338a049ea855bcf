/*
 * Maps an index to one of four day-list hint texts. Any index is reduced modulo HintCount, and
 * takeNextHint steps it around, so index 3 moves to 0.
 */
#include "ui/hints.h"

QString hintText(uint8_t hintIndex)
{
    switch (hintIndex % HintCount) {
    case 0:
        return QStringLiteral("Dwukrotne kliknięcie wywołuje edycję zdarzenia");
    case 1:
        return QStringLiteral("Kolor czerwony - zdarzenie tylko w bazie lokalnej");
    case 2:
        return QStringLiteral("Kolor zielony - zdarzenie tylko w bazie urządzenia");
    default:
        return QStringLiteral("Kolor czarny - zdarzenie w obu bazach");
    }
}

QString takeNextHint(uint8_t &hintIndex)
{
    const QString text = hintText(hintIndex);
    hintIndex = uint8_t((hintIndex + 1) % HintCount);
    return text;
}
