#pragma once
// Opening CSV files in a real spreadsheet, LibreOffice Calc run headless,
// with the import options a double-click on the file gives.

#include <QString>
#include <QStringList>

// The import dialog's "Evaluate formulas": off by default, so a field that
// starts with "=" stays text; a user may have turned it on.
enum class FormulaImport { Text, Evaluated };

// Imports every file with one start of the spreadsheet and saves each as
// outDir/<base name>.fods. The spreadsheet keeps its profile in profileDir,
// so the user's own settings neither change the import nor are changed by it.
// Returns what went wrong, or empty.
QString convertCsvToFlatOds(
    const QStringList &csvFiles, FormulaImport formulas, const QString &outDir, const QString &profileDir);
