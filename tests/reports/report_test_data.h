/*
 * Helpers that build a Database for a test month of 2024 and read the report fixtures. addUser
 * appends a user row, addEvent fills an EventRecord with the fixed Year and a month that defaults
 * to Month and hands it to insertEvent, and request makes the matching ReportRequest.
 */
#pragma once
// Small databases built in the tests: employees by card text, events by day
// and time of one month.

#include "reports/report_builder.h"
#include "store/cards.h"
#include "store/event_table.h"
#include "store/event_types.h"

#include <QFile>
#include <QtEndian>

namespace report_test {

constexpr uint32_t Year = 2024;
constexpr uint32_t Month = 3; // 1 March 2024 is a Friday

inline void addUser(Database &db, const QString &card, const QString &fullName, const QString &extraId)
{
    // The braces follow the record's own field order, extraId first, which is not the parameter
    // order.
    db.users.push_back({ extraId, fullName, card });
}

inline void addEvent(Database &db, uint8_t type, const QString &card, uint8_t day, uint8_t hour,
    uint8_t minute, uint8_t second = 0, uint32_t month = Month)
{
    EventRecord event;
    event.type = type;
    event.year = uint16_t(Year);
    event.month = uint8_t(month);
    event.day = day;
    event.hour = hour;
    event.minute = minute;
    event.second = second;
    // Cards are written as text in the tests and turned into the stored card form here.
    event.setCard(textToCard(card));
    insertEvent(db, event);
}

inline ReportRequest request(uint32_t employeeIndex = 0)
{
    ReportRequest r;
    r.employeeIndex = employeeIndex;
    r.year = Year;
    r.month = Month;
    return r;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QString fixtureDir()
{
    return QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/reports/march2024");
}

inline QString goldenPath(const QString &name)
{
    return QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/reports/golden/") + name;
}

// A golden file's text (UTF-16 little-endian), for readable failures.
inline QString goldenText(const QString &name)
{
    const QByteArray bytes = readAll(goldenPath(name));
    // One character per two bytes: a 10-byte file gives 5 characters, and a missing file gives an
    // empty string.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData(), text.size(), text.data());
    return text;
}

} // namespace report_test
