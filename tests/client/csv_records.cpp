/*
 * Parses CSV text into rows of cell strings and compares two such tables. readCsvRecords walks the
 * text one character at a time with a quoted flag, growing a field and a record and flushing them
 * at commas and line ends.
 */
#include "csv_records.h"

#include <algorithm>
#include <utility>

CellTable readCsvRecords(QStringView text)
{
    CellTable records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else
                quoted = false;
            continue;
        }
        // A quote opens quoting only at the start of a field; a quote later in an unquoted field
        // is kept as an ordinary character.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == u',') {
            record.append(std::exchange(field, QString()));
        } else if (c == u'\n' || (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) {
            if (c == u'\r')
                ++i;
            record.append(std::exchange(field, QString()));
            records.append(std::exchange(record, QStringList()));
        } else {
            field += c;
        }
    }
    // After a final line end both field and record are empty, so no empty record is added; text
    // without a final line end still yields its last record.
    if (!field.isEmpty() || !record.isEmpty())
        records.append(record + QStringList { field });
    return records;
}

CellTable withoutTrailingEmptyCells(CellTable table)
{
    for (QStringList &row : table) {
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    }
    while (!table.isEmpty() && table.last().isEmpty())
        table.removeLast();
    return table;
}

QString firstDifference(const CellTable &expected, const CellTable &actual)
{
    for (qsizetype row = 0; row < std::max(expected.size(), actual.size()); ++row) {
        // value() returns an empty list past the end of a table, so a row missing on one side
        // compares as a row of zero cells.
        const QStringList wanted = expected.value(row);
        const QStringList got = actual.value(row);
        if (wanted == got)
            continue;
        if (wanted.size() != got.size())
            return QStringLiteral("row %1 has %2 cells instead of %3: [%4] instead of [%5]")
                .arg(row + 1)
                .arg(got.size())
                .arg(wanted.size())
                .arg(got.join(QStringLiteral("|")), wanted.join(QStringLiteral("|")));
        for (qsizetype column = 0; column < wanted.size(); ++column) {
            if (wanted[column] != got[column])
                return QStringLiteral("row %1 column %2 holds \"%3\" instead of \"%4\"")
                    .arg(row + 1)
                    .arg(column + 1)
                    .arg(got[column], wanted[column]);
        }
    }
    return {};
}
