#pragma once
// The rows of the day list: one employee's entries, exits and leave days of a
// month, paired per day by their order in time. No widgets here.

#include "store/records.h"

#include <QList>
#include <QString>

struct DayRow {
    QString day; // "01.03.2024 Pt"
    QString entry; // "07:58", or a leave's short name
    QString exit; // "16:02", "xx:xx" (no exit) or "---" (leave)
    QString entryId; // event index within the month
    QString exitId; // event index, or "---"
    qint64 itemParameter = 0; // index of the row's first event
};

struct DayEntry {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint32_t timeKey = 0; // seconds since midnight + 1; 0 for leave
    uint32_t eventIndex = 0;
    uint8_t type = 0;
};

// Ascending by timeKey: each position takes the first of the later entries
// with the smallest key strictly below its own.
void sortDayEntries(QList<DayEntry> &entries);

QList<DayRow> buildDayRows(const Database &db, const QString &cardText, uint32_t year, uint32_t month);
