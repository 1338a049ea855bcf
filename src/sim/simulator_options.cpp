/*
 * Turns command-line arguments into the state of a SimulatedRecorder and a SimulatorOptions.
 * parseSimulatorOptions builds a QCommandLineParser from the common options plus the extension's.
 * It then checks the values one by one and returns the first error text, so anything set before a
 * failing option stays set. copyRecorderEvents can seed the recorder's memory from a program's
 * events file first, and the cards it finds are handed on to the demo events added after it.
 */
#include "sim/simulator_options.h"

#include "sim/simulated_recorder.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_types.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <climits>

namespace {

// Base 0 accepts "0x4" as 4, "010" as 8 and "10" as 10. value is written even when the result is
// out of range, so a target field may hold a rejected number when false is returned.
bool parseNumber(const QString &text, int min, int max, int &value)
{
    bool ok = false;
    value = text.toInt(&ok, 0);
    return ok && value >= min && value <= max;
}

// What a recorder stores by itself; manual events and leave come from the program alone.
bool madeByRecorder(uint8_t type)
{
    // Any type not listed, including unknown ones, is skipped.
    switch (type) {
    case CardEvent:
    case DeletedCardEvent:
    case PowerOn:
    case DateChange:
    case SummerTime:
    case WinterTime:
    case FirmwareUpdate:
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<CardBytes> copyRecorderEvents(
    const QString &eventsFile, SimulatedRecorder &recorder, QString &error)
{
    QFile file(eventsFile);
    // Only a file that cannot be opened sets error; the recorder is left untouched then.
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("nie można odczytać %1").arg(eventsFile);
        return {};
    }
    Database db;
    decodeEventFile(db, file.readAll());
    std::vector<CardBytes> cards;
    // Records are appended in the order forEachEvent visits them, so the recorder's memory keeps
    // that order.
    forEachEvent(db, [&](const EventRecord &event) {
        if (!madeByRecorder(event.type))
            return;
        // Deleted in the program only: the recorder still holds the card event.
        const uint8_t type = event.type == DeletedCardEvent ? uint8_t(CardEvent) : event.type;
        // The record's time is rebuilt from its stored fields as a local date and time.
        const QDateTime at(
            QDate(event.year, event.month, event.day), QTime(event.hour, event.minute, event.second));
        recorder.appendRecord(SimulatedRecorder::makeRecord(type, at, event.data));
        // A linear search keeps each card once in order of first use: card events A, B, A give [A,
        // B].
        if (type == CardEvent && std::find(cards.begin(), cards.end(), event.card()) == cards.end())
            cards.push_back(event.card());
    });
    return cards;
}

QString parseSimulatorOptions(const QStringList &arguments, SimulatedRecorder &recorder,
    SimulatorOptions &options, const SimulatorOptionsExtension &extension)
{
    // An extension replaces only this first paragraph; the output-file and command text is always
    // appended after it.
    const QString about = !extension.about.isEmpty()
        ? extension.about
        : QStringLiteral(
            "Symulowany rejestrator w folderze FOLDER. Najpierw jest dyskiem FOLDER/drive (readme\n"
            "i setup.exe zamiast instalatora); po zapisaniu \"sdlncrlt\" na początku pliku readme\n"
            "staje się urządzeniem HID na gnieździe FOLDER/hid.sock. Tryb dysku zapisany przez\n"
            "program znów pokazuje dysk. Wejście do bootloadera i wyjście z niego uruchamia\n"
            "rejestrator ponownie: połączenie zostaje zerwane, a gniazda nie ma przez --restart-ms\n"
            "milisekund. Potem bootloader odpowiada na gnieździe, a oprogramowanie startuje jak\n"
            "po podłączeniu: najpierw jako dysk.");
    QCommandLineParser parser;
    parser.setApplicationDescription(about
        + QStringLiteral(
            "\n"
            "\n"
            "Zapisane bloki trafiają przy każdym ponownym uruchomieniu, przejściu w tryb dysku\n"
            "i zakończeniu do:\n"
            "  FOLDER/written/app.img       cały obraz dysku, 1 MiB\n"
            "  FOLDER/written/firmware.bin  cały obszar oprogramowania, 28672 bajty, 0xFF tam,\n"
            "                               gdzie nic nie zapisano (plik oprogramowania z N bajtów\n"
            "                               to jego pierwsze N bajtów)\n"
            "Każdy plik tylko wtedy, gdy od startu zapisano do niego jakiś blok; pliki\n"
            "z poprzedniego uruchomienia są usuwane na starcie.\n"
            "\n"
            "Polecenia na standardowym wejściu, po jednym w wierszu:\n"
            "  karta XXXXXXXXXX   przyłożenie karty o numerze z 10 cyfr szesnastkowych\n"
            "                     (np. karta 0a1b2c3d4e): rejestr karty i zdarzenie w pamięci"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
        !extension.folderHelp.isEmpty() ? extension.folderHelp
                                        : QStringLiteral("folder gniazda i dysku (drive)"));
    const QCommandLineOption hid(QStringLiteral("hid"), QStringLiteral("od razu urządzenie HID, bez dysku"));
    const QCommandLineOption eventsFile(QStringLiteral("events-file"),
        QStringLiteral("najpierw zdarzenia rejestratora z pliku events.dat programu, jak już "
                       "pobrane; zdarzenia z --events dostają karty z tego pliku"),
        QStringLiteral("PLIK"));
    const QCommandLineOption events(QStringLiteral("events"), QStringLiteral("liczba zdarzeń w pamięci (20)"),
        QStringLiteral("N"), QStringLiteral("20"));
    const QCommandLineOption start(QStringLiteral("start"),
        QStringLiteral("dzień pierwszego zdarzenia (2024-03-11)"), QStringLiteral("RRRR-MM-DD"),
        QStringLiteral("2024-03-11"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("wersja oprogramowania (1.5)"),
        QStringLiteral("GŁÓWNA.PODRZĘDNA"), QStringLiteral("1.5"));
    const QCommandLineOption bootloader(
        QStringLiteral("bootloader"), QStringLiteral("rejestrator w bootloaderze"));
    const QCommandLineOption productId(QStringLiteral("product-id"),
        QStringLiteral("identyfikator produktu (4)"), QStringLiteral("ID"), QStringLiteral("4"));
    const QCommandLineOption bootloaderProductId(QStringLiteral("bootloader-product-id"),
        QStringLiteral("identyfikator produktu w bootloaderze (ten sam co --product-id)"), QStringLiteral("ID"));
    const QCommandLineOption productString(
        QStringLiteral("product-string"), QStringLiteral("nazwa produktu"), QStringLiteral("TEKST"));
    const QCommandLineOption disconnectAfter(
        QStringLiteral("disconnect-after"), QStringLiteral("odłączenie po N wymianach"), QStringLiteral("N"));
    const QCommandLineOption stopAfter(QStringLiteral("stop-answering-after"),
        QStringLiteral("brak odpowiedzi po N wymianach"), QStringLiteral("N"));
    const QCommandLineOption pending(QStringLiteral("pending"),
        QStringLiteral("N raportów ze statusem 0x00 przed każdą odpowiedzią"), QStringLiteral("N"),
        QStringLiteral("0"));
    const QCommandLineOption restartMs(QStringLiteral("restart-ms"),
        QStringLiteral(
            "tyle milisekund po wejściu do bootloadera i wyjściu z niego nie ma urządzenia HID (1000)"),
        QStringLiteral("MS"), QStringLiteral("1000"));
    const QCommandLineOption clockDrift(QStringLiteral("clock-drift"),
        QStringLiteral("zegar rejestratora o tyle sekund przed czasem komputera (ujemna liczba: za nim), "
                       "dopóki program go nie ustawi (0)"),
        QStringLiteral("SEKUNDY"), QStringLiteral("0"));
    const QCommandLineOption noClockRead(QStringLiteral("no-clock-read"),
        QStringLiteral("odczyt zegara odrzucany (status błędu) jak przez oprogramowanie bez tego "
                       "odczytu; ustawianie zegara działa"));
    parser.addOptions({ hid, eventsFile, events, start, version, bootloader, productId, bootloaderProductId,
        productString,
        disconnectAfter, stopAfter, pending, restartMs, clockDrift, noClockRead });
    parser.addOptions(extension.options);
    // QCommandLineParser::process prints help or a parse error and exits the program itself, so
    // nothing below runs in those cases.
    parser.process(arguments);
    // Exactly one FOLDER; none or two is an error.
    if (parser.positionalArguments().size() != 1)
        return QStringLiteral("podaj jeden FOLDER");
    // Made absolute against the current directory, so later changes of directory do not move it.
    options.folder = QDir(parser.positionalArguments().first()).absolutePath();
    options.startAsHid = parser.isSet(hid);

    std::vector<CardBytes> cards;
    // Read before the demo events, because addDemoEvents takes the cards found here; a failure
    // returns before any other option is checked.
    if (parser.isSet(eventsFile)) {
        QString error;
        cards = copyRecorderEvents(parser.value(eventsFile), recorder, error);
        if (!error.isEmpty())
            return error;
    }
    int value = 0;
    // The count may be anywhere from 0 to the recorder's slot count. value is reused below as
    // scratch for the other numbers.
    if (!parseNumber(parser.value(events), 0, SimulatedRecorder::SlotCount, value))
        return QStringLiteral("zła liczba zdarzeń");
    const QDate firstDay = QDate::fromString(parser.value(start), Qt::ISODate);
    // Same 2000–2255 year range as the clock check below, so the demo dates fit it.
    if (!firstDay.isValid() || firstDay.year() < 2000 || firstDay.year() > 2255)
        return QStringLiteral("zła data początkowa");
    // Demo events start at 06:30 on the chosen day.
    recorder.addDemoEvents(value, QDateTime(firstDay, QTime(6, 30)), cards);

    // Exactly two dot-separated parts, each 0–255: "1.5" gives 1 and 5, and "1.5.2" is rejected.
    // Because parseNumber uses base 0, "0x1.5" is also accepted as 1.5.
    const QStringList versionParts = parser.value(version).split(QLatin1Char('.'));
    int major = 0;
    int minor = 0;
    if (versionParts.size() != 2 || !parseNumber(versionParts[0], 0, 255, major)
        || !parseNumber(versionParts[1], 0, 255, minor))
        return QStringLiteral("zła wersja");
    recorder.firmwareMajor = uint8_t(major);
    recorder.firmwareMinor = uint8_t(minor);
    recorder.inBootloader = parser.isSet(bootloader);
    // productId is always applied, from its default "4" when not given.
    if (!parseNumber(parser.value(productId), 0, 0xFFFF, value))
        return QStringLiteral("zły identyfikator produktu");
    recorder.productId = uint16_t(value);
    // Without this option, the recorder's own bootloaderProductId is left as it was; when given,
    // zero is not allowed.
    if (parser.isSet(bootloaderProductId)) {
        if (!parseNumber(parser.value(bootloaderProductId), 1, 0xFFFF, value))
            return QStringLiteral("zły identyfikator produktu bootloadera");
        recorder.bootloaderProductId = uint16_t(value);
    }
    if (parser.isSet(productString))
        recorder.productString = parser.value(productString);
    // Both fault counts are parsed straight into the recorder's fields, and are left at the
    // recorder's defaults when not given.
    if (parser.isSet(disconnectAfter)
        && !parseNumber(parser.value(disconnectAfter), 0, INT_MAX, recorder.faults.disconnectAfter))
        return QStringLiteral("zła liczba wymian");
    if (parser.isSet(stopAfter)
        && !parseNumber(parser.value(stopAfter), 0, INT_MAX, recorder.faults.stopAnsweringAfter))
        return QStringLiteral("zła liczba wymian");
    if (!parseNumber(parser.value(pending), 0, 1000, recorder.faults.pendingReportsBeforeReply))
        return QStringLiteral("zła liczba raportów");
    // Stored in options rather than the recorder, so the caller must carry it to the server.
    if (!parseNumber(parser.value(restartMs), 0, 60000, options.restartMs))
        return QStringLiteral("zły czas ponownego uruchomienia");
    // Decimal, as seconds are written; a leading 0 is no octal here.
    bool driftIsNumber = false;
    // Base 10, so "-30" works but "0x10" is rejected.
    options.clockDriftSeconds = parser.value(clockDrift).toInt(&driftIsNumber, 10);
    if (!driftIsNumber)
        return QStringLiteral("zła liczba sekund dryfu zegara");
    // The clock block holds the years 2000 to 2255 only.
    const int driftedYear = QDateTime::currentDateTime().addSecs(options.clockDriftSeconds).date().year();
    if (driftedYear < 2000 || driftedYear > 2255)
        return QStringLiteral("zegar z takim dryfem poza latami 2000-2255");
    recorder.clockReadable = !parser.isSet(noClockRead);
    // The extension's own options are read last, only after every common one passed, and its error
    // text becomes the result.
    return extension.read ? extension.read(parser) : QString();
}
