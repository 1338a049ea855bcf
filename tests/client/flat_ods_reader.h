#pragma once
// The first sheet of a flat OpenDocument spreadsheet (.fods) as the cells a
// user sees: the text each cell shows with its line breaks, its value type
// and whether it holds a formula.

#include "csv_records.h"

#include <QList>
#include <QString>

struct SheetCell {
    QString text; // paragraphs and line breaks as "\n", tabs and spaces as written
    QString valueType; // office:value-type: "string", "float", ...; empty for an empty cell
    bool formula = false;

    bool isEmpty() const { return text.isEmpty() && valueType.isEmpty() && !formula; }
};

using SheetTable = QList<QList<SheetCell>>;

// The sheet without the empty rows and cells that only pad it (those at the
// end of a row and of the table). Sets error when the file cannot be read.
SheetTable readFlatOdsSheet(const QString &path, QString &error);

// The text of every cell.
CellTable sheetTexts(const SheetTable &sheet);
