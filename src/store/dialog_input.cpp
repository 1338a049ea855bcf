/*
 * Turns typed dialog text into numbers and checks event dates: text that does not read as a number
 * gives 0, and the narrow readers keep only the low bits.
 */
#include "store/dialog_input.h"

#include <QDate>

int32_t readNumberField(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

uint16_t readYearField(const QString &text)
{
    // Typing 70000 keeps 70000 & 0xFFFF, which is 4464.
    return uint16_t(readNumberField(text) & 0xFFFF);
}

uint8_t readByteField(const QString &text)
{
    return uint8_t(readNumberField(text) & 0xFF);
}

bool isValidEventDate(int year, int month, int day)
{
    return year >= 2000 && year <= 2099 && QDate::isValid(year, month, day);
}
