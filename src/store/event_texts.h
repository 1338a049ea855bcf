#pragma once
// The texts events show as: the three texts of a deviceEventList row and the
// names of the leave types.

#include "store/records.h"

#include <QString>
#include <optional>

struct DeviceEventRow {
    QString label; // "Zdarzenie"
    QString time; // "Data"
    QString detail; // "Wartość"
};

// A download lists each record as it reads it, with the bare card; the month
// list shows the table, deleted cards too, with the card holder's names.
enum class DeviceEventForm { Download, MonthList };

// The row of an event, or nothing for a type the form does not show. Only the
// month list looks the card's names up in db.
std::optional<DeviceEventRow> deviceEventRow(
    const Database &db, const EventRecord &event, DeviceEventForm form);

// "%s %s %c." of the card, the name (cut to "%.12s..." from 15 characters on)
// and the first character of the extra identifier; an empty one ends the text
// after the name's following space.
QString cardEventValue(const QString &cardText, const QString &fullName, const QString &extraId);

// The day list abbreviates to fit its column; the reports write the names
// out, and the long form also says that an absence was not excused.
enum class LeaveNameForm { DayList, ReportShort, ReportLong };

// The name of leave type 176..179; empty for a type that is no leave.
QString leaveName(uint8_t type, LeaveNameForm form);
