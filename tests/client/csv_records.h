#pragma once
// What a CSV document holds, read by RFC 4180 and nothing else: fields
// separated by ",", records ended by CR LF (or a lone LF), a field in
// quotation marks may hold ",", line breaks and doubled quotation marks.
// The reference against which a spreadsheet's reading of a report is judged.

#include <QList>
#include <QStringList>
#include <QStringView>

using CellTable = QList<QStringList>;

// The records of the document. A line end right before the end of the text
// closes the last record instead of starting an empty one.
CellTable readCsvRecords(QStringView text);

// Drops the empty cells at the end of every row and the empty rows at the end
// of the table: a spreadsheet pads every row to the widest one, and neither
// can be seen on the sheet.
CellTable withoutTrailingEmptyCells(CellTable table);

// The first place where two tables differ, in words, or empty when they are
// the same cell by cell.
QString firstDifference(const CellTable &expected, const CellTable &actual);
