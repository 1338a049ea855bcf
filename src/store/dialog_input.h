#pragma once
// How the editing dialogs read what was typed: number edits and the date check.

#include <QString>
#include <cstdint>

// The longest text a number edit takes.
constexpr int NumberFieldLength = 7;

// A number edit read as a decimal integer: leading and trailing blanks are
// ignored, a sign is allowed, any other text (an empty edit included) reads as 0.
int32_t readNumberField(const QString &text);

// The year keeps the low 16 bits of what was typed; month, day and the
// times the low 8 bits.
uint16_t readYearField(const QString &text);
uint8_t readByteField(const QString &text);

// A date a hand-made event may carry: the year 2000..2099 and a real calendar date.
bool isValidEventDate(int year, int month, int day);
