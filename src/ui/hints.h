#pragma once
// The four hints that the day list's tooltip shows in turn (timer 6).

#include <QString>
#include <cstdint>

constexpr int HintCount = 4;

QString hintText(uint8_t hintIndex);

// The text for the current hintIndex; hintIndex moves on to the next hint.
QString takeNextHint(uint8_t &hintIndex);
