#pragma once
// Card numbers as text, and the month and weekday name tables.

#include "store/records.h"

#include <QString>
#include <QStringList>

// "%02x%02x%02x%02x%02x": ten lowercase hexadecimal digits.
QString cardToText(const CardBytes &card);
QString cardToText(const uint8_t *card);

// Each pair of characters read by itself as a base-16 number (as wcstol reads
// it): reading stops at the first non-hex character, an unreadable pair gives 0.
CardBytes textToCard(const QString &text);

// True when the first ten characters are each one of 0-9 and a-f.
bool isCardText(const QString &text);

// "Styczeń" .. "Grudzień", January first.
const QStringList &monthNames();
// "Nd", "Pon", ... "Sob", indexed by day of week with 0 = Sunday.
const QStringList &weekdayNames();

// 1..12 for an exact month name, 0 for anything else.
int monthFromName(const QString &name);
