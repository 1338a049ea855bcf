#include "spreadsheet_import.h"

#include "client_program.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// The Text Import dialog that a double-click on a report file opens, left at
// its defaults as a user leaves it and confirmed with OK. LibreOffice 7.4
// numbers the tokens of its CSV filter options from 1:
//   1  44     field separator ","
//   2  34     text delimiter '"'
//   3  65535  character set Unicode (UTF-16), which the dialog preselects:
//             for "Zapis csv (Excel)" from its byte-order mark, for "Zapis
//             csv (Open Office)" from the zero high byte of its first
//             character
//   4  1      read from line 1
//   5  (none) every column "Standard", no column types set
//   6  1045   language Polish, the system language of our users
//   7  false  "Format quoted field as text" off
//   8  false  "Detect special numbers" off
//   9  false  "Save cell contents as shown" (export only)
//   10 false  "Export cell formulas" (export only)
//   11 false  "Trim spaces" off
//   12 (none) sheet to export (export only)
//   13 false  "Evaluate formulas" off; true for a user who turned it on
// Tokens 14 and 15 (BOM on export, scientific numbers) are newer than 7.4.
QString csvImportOptions(FormulaImport formulas)
{
    return QStringLiteral("44,34,65535,1,,1045,false,false,false,false,false,,")
        + (formulas == FormulaImport::Evaluated ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

QString convertCsvToFlatOds(
    const QStringList &csvFiles, FormulaImport formulas, const QString &outDir, const QString &profileDir)
{
    QString error;
    const QString soffice
        = findClientProgram(QStringLiteral("soffice"), QStringLiteral("libreoffice-calc-nogui"), error);
    if (soffice.isEmpty())
        return error;
    const QStringList arguments = QStringList {
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nolockcheck"),
        QStringLiteral("--infilter=Text - txt - csv (StarCalc):") + csvImportOptions(formulas),
        QStringLiteral("--convert-to"),
        QStringLiteral("fods"),
        QStringLiteral("--outdir"),
        outDir,
    } + csvFiles;
    // The first start builds the profile; the whole batch takes seconds.
    const ClientProgramRun run = runClientProgram(soffice, arguments, 180000);
    if (!run.error.isEmpty())
        return run.error;
    // soffice exits with 0 also when a file could not be converted.
    for (const QString &csv : csvFiles) {
        const QString fods
            = QDir(outDir).filePath(QFileInfo(csv).completeBaseName() + QStringLiteral(".fods"));
        if (!QFileInfo::exists(fods))
            return QStringLiteral("soffice did not convert %1: %2")
                .arg(csv, QString::fromLocal8Bit(run.out + run.err));
    }
    return {};
}
