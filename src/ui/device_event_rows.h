#pragma once
// The texts of one deviceEventList row for an event of the table.

#include "store/records.h"

#include <QStringList>
#include <optional>

// "Zdarzenie", "Data", "Wartość"; nothing for the types the list does not show.
std::optional<QStringList> deviceEventRow(const Database &db, const EventRecord &event);

// "%s %s %c." of the card, the name (cut to "%.12s..." from 15 characters on)
// and the first character of the extra identifier; an empty one ends the text
// after the name's following space.
QString cardEventValue(const QString &cardText, const QString &fullName, const QString &extraId);
