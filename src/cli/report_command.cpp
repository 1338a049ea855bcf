// `zegarnik-cli report`: one report from a data directory, read as the
// program reads it at start-up, written to a file as the report dialog's
// buttons write it, or to standard output; or its printout as a PDF file.

#include "cli/report_command.h"

#include "cli/cli.h"
#include "cli/option_reader.h"
#include "cli/report_pdf.h"
#include "reports/report_file.h"
#include "store/data_files.h"
#include "store/employees.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace {

// Printed only when --help is reached before any bad option; it returns before the data directory
// is checked, so help works without a data folder.
const char ReportHelp[]
    = "Użycie: zegarnik-cli [--dir KATALOG] report --month RRRR-MM --kind single|selected|daily|summary\n"
      "                     --format txt|csv-excel|csv-plain|pdf\n"
      "                     [--employee KARTA] [--select KARTA[,KARTA...]] [--company] [--output PLIK]\n"
      "                     [--dpi N] [--each-on-new-page]\n"
      "\n"
      "Tworzy jeden raport z katalogu danych (users.txt, company.txt, events.dat), wczytanego\n"
      "tak jak przy starcie programu. Pliki danych nie są zapisywane.\n"
      "\n"
      "  --month RRRR-MM     miesiąc raportu, np. 2024-03\n"
      "  --kind RODZAJ       single   - ewidencja czasu pracy jednego pracownika (wymaga --employee)\n"
      "                      selected - ewidencje wybranych pracowników w kolejności tabeli;\n"
      "                                 pracownicy bez zdarzeń w miesiącu są pomijani\n"
      "                      daily    - raport dzienny wszystkich pracowników\n"
      "                      summary  - zestawienie miesięczne: dni i czas pracy, urlopy\n"
      "                                 i dni do sprawdzenia każdego pracownika\n"
      "  --format FORMAT     txt       - plik tekstowy ze znakiem BOM, jak przycisk \"Zapis txt\"\n"
      "                      csv-excel - CSV zaczynający się znakiem BOM,\n"
      "                                  jak przycisk \"Zapis csv (Excel)\"\n"
      "                      csv-plain - CSV bez znacznika, jak przycisk \"Zapis csv (Open Office)\"\n"
      "                      pdf       - wydruk raportu, jak przycisk \"Drukuj\", na stronach A4\n"
      "                                  w pliku PDF (wymaga --output); bez ekranu (brak DISPLAY\n"
      "                                  i WAYLAND_DISPLAY) rysowany na platformie offscreen\n"
      "  --employee KARTA    karta pracownika z tabeli pracowników (tylko dla single)\n"
      "  --select KARTY      karty pracowników oddzielone przecinkami (tylko dla selected);\n"
      "                      domyślnie wszyscy pracownicy\n"
      "  --company           txt: dołącza dane firmy i separator; pdf: dane firmy z kreską\n"
      "                      na górze każdej strony; pliki CSV nigdy ich nie zawierają\n"
      "  --output PLIK       zapisuje plik bajt w bajt tak jak okno raportu (UTF-16 LE);\n"
      "                      bez tej opcji dokument trafia na standardowe wyjście w UTF-8,\n"
      "                      bez znaku BOM\n"
      "  --dpi N             pdf: rozdzielczość wydruku w punktach na cal (1..4800), domyślnie 600;\n"
      "                      marginesy i tabele rosną co 300 dpi, poniżej 300 dpi znikają\n"
      "  --each-on-new-page  pdf, raport selected: każda ewidencja na osobnej stronie\n"
      "  --help              ta pomoc\n"
      "\n"
      "Kod wyjścia: 0 - raport gotowy, 1 - błąd wywołania (nieznana opcja, zły miesiąc,\n"
      "brak --employee), 2 - błąd danych (nieznana karta, nieudany zapis pliku).\n";

// Filled option by option in the order given; a repeated option overwrites the earlier one. Zero
// year and month and empty optionals mean "not given", which checkCombination relies on.
struct ReportArguments {
    uint32_t year = 0;
    uint32_t month = 0;
    std::optional<ReportKind> kind;
    std::optional<ReportFileFormat> format; // a file of the dialog's buttons
    // Set only by --format pdf, which leaves format empty, so after a valid parse exactly one of
    // format and pdf describes the output. The last --format wins: "--format pdf --format txt"
    // clears pdf again.
    bool pdf = false; // the printout instead
    // Left empty when not given; runReport then uses DefaultPdfDpi.
    std::optional<int> dpi;
    bool eachOnNewPage = false;
    std::optional<QString> employee;
    std::optional<QStringList> select;
    bool company = false;
    std::optional<QString> output;
    bool help = false;
};

std::optional<ReportKind> kindFromName(const QString &name)
{
    if (name == u"single")
        return ReportKind::Single;
    if (name == u"selected")
        return ReportKind::Selected;
    if (name == u"daily")
        return ReportKind::Daily;
    if (name == u"summary")
        return ReportKind::Summary;
    return std::nullopt;
}

std::optional<ReportFileFormat> formatFromName(const QString &name)
{
    if (name == u"txt")
        return ReportFileFormat::Text;
    if (name == u"csv-excel")
        return ReportFileFormat::SpreadsheetCsv;
    if (name == u"csv-plain")
        return ReportFileFormat::PlainCsv;
    return std::nullopt;
}

// Options with a value name take a value; CliOptionReader uses this to decide. company,
// each-on-new-page and help have none, so "--company=x" arrives as a value and parseArguments
// rejects it.
QList<QCommandLineOption> reportOptions()
{
    return {
        { QStringLiteral("month"), QString(), QStringLiteral("RRRR-MM") },
        { QStringLiteral("kind"), QString(), QStringLiteral("RODZAJ") },
        { QStringLiteral("format"), QString(), QStringLiteral("FORMAT") },
        { QStringLiteral("employee"), QString(), QStringLiteral("KARTA") },
        { QStringLiteral("select"), QString(), QStringLiteral("KARTY") },
        { QStringLiteral("output"), QString(), QStringLiteral("PLIK") },
        { QStringLiteral("dpi"), QString(), QStringLiteral("N") },
        { QStringLiteral("company"), QString() },
        { QStringLiteral("each-on-new-page"), QString() },
        { QStringLiteral("help"), QString() },
    };
}

// The value of one option; returns an error message for a usage error, or empty.
QString takeValue(const QString &name, const QString &value, ReportArguments &parsed)
{
    if (name == u"month") {
        // "2024-03" gives year 2024 and month 3; "2024-3" does not match and both become 0, as
        // does "0000-05" for the year, so all of these, like "2024-13", are refused.
        static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})$"));
        const QRegularExpressionMatch match = pattern.match(value);
        const uint32_t year = match.hasMatch() ? match.captured(1).toUInt() : 0;
        const uint32_t month = match.hasMatch() ? match.captured(2).toUInt() : 0;
        if (year == 0 || month < 1 || month > 12)
            return QStringLiteral("zły miesiąc: %1 (oczekiwano RRRR-MM, np. 2024-03)").arg(value);
        parsed.year = year;
        parsed.month = month;
    } else if (name == u"kind") {
        parsed.kind = kindFromName(value);
        if (!parsed.kind)
            return QStringLiteral("nieznany rodzaj raportu: %1 (single, selected, daily lub summary)")
                .arg(value);
    } else if (name == u"format") {
        // pdf is set before format is looked up because "pdf" is not a ReportFileFormat; the error
        // fires only when the value is neither.
        parsed.pdf = value == u"pdf";
        parsed.format = formatFromName(value);
        if (!parsed.format && !parsed.pdf)
            return QStringLiteral("nieznany format: %1 (txt, csv-excel, csv-plain lub pdf)").arg(value);
    } else if (name == u"dpi") {
        bool ok = false;
        const int dpi = value.toInt(&ok);
        // toInt refuses anything not wholly a number, such as "600dpi", so ok is false and the
        // range check also catches 0 and 4801.
        if (!ok || dpi < 1 || dpi > 4800)
            return QStringLiteral("zła rozdzielczość: %1 (liczba od 1 do 4800)").arg(value);
        parsed.dpi = dpi;
    } else if (name == u"employee") {
        // Not checked here: cards are looked up only after the data is loaded, so an unknown card
        // is a data error, not a usage error.
        parsed.employee = value;
    } else if (name == u"select") {
        // "1,,2", a trailing comma or an empty value each give an empty entry and are refused;
        // duplicate cards pass and collapse in runReport's set.
        const QStringList cards = value.split(u',');
        if (cards.contains(QString()))
            return QStringLiteral("pusta karta na liście --select: %1").arg(value);
        parsed.select = cards;
    } else {
        // Only output is left of the options taking a value; the flags never reach takeValue.
        parsed.output = value;
    }
    return {};
}

// The options every report needs and those of one kind only; an error message or empty.
QString checkCombination(const ReportArguments &parsed)
{
    // Checked in a fixed order, so only the first missing or misplaced option is reported. month
    // is zero only when --month was never given, since takeValue refuses zero.
    if (parsed.month == 0)
        return QStringLiteral("brak opcji --month");
    if (!parsed.kind)
        return QStringLiteral("brak opcji --kind");
    if (!parsed.format && !parsed.pdf)
        return QStringLiteral("brak opcji --format");
    // --employee must be present exactly for single, and --select is allowed only for selected.
    if (*parsed.kind == ReportKind::Single && !parsed.employee)
        return QStringLiteral("raport single wymaga opcji --employee");
    if (*parsed.kind != ReportKind::Single && parsed.employee)
        return QStringLiteral("opcja --employee dotyczy tylko raportu single");
    if (*parsed.kind != ReportKind::Selected && parsed.select)
        return QStringLiteral("opcja --select dotyczy tylko raportu selected");
    // The PDF is never written to standard output, so it needs a file.
    if (parsed.pdf && !parsed.output)
        return QStringLiteral("format pdf wymaga opcji --output");
    if (!parsed.pdf && parsed.dpi)
        return QStringLiteral("opcja --dpi dotyczy tylko formatu pdf");
    // Each record on its own page only makes sense for the printout of the selected report.
    if (parsed.eachOnNewPage && (!parsed.pdf || *parsed.kind != ReportKind::Selected))
        return QStringLiteral("opcja --each-on-new-page dotyczy tylko formatu pdf raportu selected");
    return {};
}

// Returns an error message for a usage error, or empty.
QString parseArguments(const QStringList &args, ReportArguments &parsed)
{
    // A fresh reader per call: reportNeedsGui and runReport each parse the same arguments
    // independently.
    CliOptionReader reader(reportOptions(), args);
    while (!reader.atEnd()) {
        const CliOptionUse option = reader.next();
        // Help stops parsing at once and skips checkCombination, so "report --help" alone
        // succeeds, while a bad option before it is still reported.
        if (option.name == u"help") {
            parsed.help = true;
            return {};
        }
        // An empty name covers unknown options and positional arguments; written drops "=value",
        // so "--foo=bar" is reported as "--foo".
        if (option.name.isEmpty())
            return QStringLiteral("nieznana opcja: %1").arg(option.written);
        // A flag only gets a value from "--company=..." or "--each-on-new-page=..."; the reader
        // never takes the next argument for them.
        if (option.name == u"company" || option.name == u"each-on-new-page") {
            if (option.value)
                return QStringLiteral("opcja %1 nie przyjmuje wartości").arg(option.written);
            (option.name == u"company" ? parsed.company : parsed.eachOnNewPage) = true;
            continue;
        }
        // E.g. "--output" as the last argument, or "--output --company", where the reader refuses
        // a following argument that starts with "--".
        if (!option.value)
            return QStringLiteral("opcja %1 wymaga wartości").arg(option.written);
        const QString error = takeValue(option.name, *option.value, parsed);
        if (!error.isEmpty())
            return error;
    }
    return checkCombination(parsed);
}

} // namespace

// Usage errors and help come first, then the data directory, the read-only load, the card lookups,
// and last the output, so nothing is loaded for a bad command line.
int runReport(const CliContext &context, const QStringList &args)
{
    ReportArguments parsed;
    const QString usageError = parseArguments(args, parsed);
    if (!usageError.isEmpty())
        return cliFail(context, CliUsageError, usageError);
    if (parsed.help)
        return cliHelp(context, ReportHelp);
    if (!QFileInfo(context.dataDir).isDir())
        return cliFail(
            context, CliDataError, QStringLiteral("brak katalogu danych: %1").arg(context.dataDir));

    Database db;
    loadDataFiles(db, context.dataDir, nullptr, LoadPurpose::ForReadingOnly);
    warnOfKeptFiles(context, db);

    ReportRequest request;
    request.year = parsed.year;
    request.month = parsed.month;
    request.selectedMode = *parsed.kind == ReportKind::Selected;
    request.dailyMode = *parsed.kind == ReportKind::Daily;
    request.summaryMode = *parsed.kind == ReportKind::Summary;
    ReportOptions options;
    options.includeCompany = parsed.company;

    if (parsed.employee) {
        // An index at or past userCount is taken as "not found".
        request.employeeIndex = findUserByCard(db, *parsed.employee);
        if (request.employeeIndex >= db.userCount())
            return cliFail(context, CliDataError, QStringLiteral("nieznana karta: %1").arg(*parsed.employee));
    }
    if (parsed.select) {
        QSet<QString> ticked;
        // Every card is checked before anything is built, so one unknown card fails the whole
        // command.
        for (const QString &card : std::as_const(*parsed.select)) {
            if (findUserByCard(db, card) >= db.userCount())
                return cliFail(context, CliDataError, QStringLiteral("nieznana karta: %1").arg(card));
            ticked.insert(card);
        }
        // The lambda keeps its own copy of the set and a reference to db, which lives until
        // runReport returns; a row counts as ticked when its employee's card is in the set.
        options.isRowChecked = [&db, ticked](uint32_t row) { return ticked.contains(db.users[row].rfid); };
    }

    ReportBuilder builder { db, request, {} };
    if (parsed.pdf) {
        // Text is drawn with the fonts of a GUI application; main() makes one
        // for this command.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return cliFail(context, CliDataError, QStringLiteral("format pdf wymaga aplikacji Qt Gui"));
        // Set only here, so the text formats never see it.
        builder.request.eachOnNewPage = parsed.eachOnNewPage;
        const QString reason
            = writeReportPdf(*parsed.output, parsed.dpi.value_or(DefaultPdfDpi), builder, options);
        if (!reason.isEmpty())
            return cliFail(context, CliDataError,
                QStringLiteral("nie można zapisać pliku %1: %2").arg(*parsed.output, reason));
        return CliOk;
    }
    // Fills builder.reportText, used by both the file and the standard output paths below.
    buildReportFileText(builder, *parsed.format, options);

    if (parsed.output) {
        // The file gets reportText as built, byte-order mark included.
        const QString reason = writeReportFile(*parsed.output, builder.reportText);
        if (!reason.isEmpty())
            return cliFail(context, CliDataError,
                QStringLiteral("nie można zapisać pliku %1: %2").arg(*parsed.output, reason));
        return CliOk;
    }
    // The byte-order mark names the file's UTF-16; in UTF-8 on a pipe it
    // would only be a stray character before the first line.
    QStringView document = builder.reportText;
    // Only a leading mark is dropped; the rest of the text is written unchanged.
    if (document.startsWith(QChar::ByteOrderMark))
        document = document.sliced(1);
    context.out << document;
    context.out.flush();
    return CliOk;
}

// The same parse as runReport with no output; any usage error or --help gives false, leaving
// runReport to report it.
bool reportNeedsGui(const QStringList &args)
{
    ReportArguments parsed;
    return parseArguments(args, parsed).isEmpty() && !parsed.help && parsed.pdf;
}
