// zegarnik-recorder-sim FOLDER: a simulated recorder on FOLDER/hid.sock, so
// the program and zegarnik-cli can be tried without hardware
// (ZEGARNIK_SIMULATOR=FOLDER). FOLDER/drive stands for the recorder's drive.

#include "sim/simulated_recorder.h"
#include "sim/simulator_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <climits>
#include <csignal>
#include <cstdio>

namespace {

SimulatorServer *runningServer = nullptr;

void stopOnSignal(int)
{
    if (runningServer)
        runningServer->stop();
}

bool parseNumber(const QString &text, int min, int max, int &value)
{
    bool ok = false;
    value = text.toInt(&ok, 0);
    return ok && value >= min && value <= max;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "zegarnik-recorder-sim: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Symulowany rejestrator na gnieździe FOLDER/hid.sock."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("folder gniazda i dysku (drive)"));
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
    const QCommandLineOption productString(
        QStringLiteral("product-string"), QStringLiteral("nazwa produktu"), QStringLiteral("TEKST"));
    const QCommandLineOption disconnectAfter(
        QStringLiteral("disconnect-after"), QStringLiteral("odłączenie po N wymianach"), QStringLiteral("N"));
    const QCommandLineOption stopAfter(QStringLiteral("stop-answering-after"),
        QStringLiteral("brak odpowiedzi po N wymianach"), QStringLiteral("N"));
    const QCommandLineOption pending(QStringLiteral("pending"),
        QStringLiteral("N raportów ze statusem 0x00 przed każdą odpowiedzią"), QStringLiteral("N"),
        QStringLiteral("0"));
    parser.addOptions({ events, start, version, bootloader, productId, productString, disconnectAfter,
        stopAfter, pending });
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("podaj jeden FOLDER"));
    const QString folder = QDir(parser.positionalArguments().first()).absolutePath();

    SimulatedRecorder recorder;
    recorder.recordReports = false;
    int value = 0;
    if (!parseNumber(parser.value(events), 0, SimulatedRecorder::SlotCount, value))
        return fail(QStringLiteral("zła liczba zdarzeń"));
    const QDate firstDay = QDate::fromString(parser.value(start), Qt::ISODate);
    if (!firstDay.isValid() || firstDay.year() < 2000 || firstDay.year() > 2255)
        return fail(QStringLiteral("zła data początkowa"));
    recorder.addDemoEvents(value, QDateTime(firstDay, QTime(6, 30)));
    recorder.clock = QDateTime::currentDateTime();

    const QStringList versionParts = parser.value(version).split(QLatin1Char('.'));
    int major = 0;
    int minor = 0;
    if (versionParts.size() != 2 || !parseNumber(versionParts[0], 0, 255, major)
        || !parseNumber(versionParts[1], 0, 255, minor))
        return fail(QStringLiteral("zła wersja"));
    recorder.firmwareMajor = uint8_t(major);
    recorder.firmwareMinor = uint8_t(minor);
    recorder.inBootloader = parser.isSet(bootloader);
    if (!parseNumber(parser.value(productId), 0, 0xFFFF, value))
        return fail(QStringLiteral("zły identyfikator produktu"));
    recorder.productId = uint16_t(value);
    if (parser.isSet(productString))
        recorder.productString = parser.value(productString);
    if (parser.isSet(disconnectAfter)) {
        if (!parseNumber(parser.value(disconnectAfter), 0, INT_MAX, recorder.faults.disconnectAfter))
            return fail(QStringLiteral("zła liczba wymian"));
    }
    if (parser.isSet(stopAfter)) {
        if (!parseNumber(parser.value(stopAfter), 0, INT_MAX, recorder.faults.stopAnsweringAfter))
            return fail(QStringLiteral("zła liczba wymian"));
    }
    if (!parseNumber(parser.value(pending), 0, 1000, recorder.faults.pendingReportsBeforeReply))
        return fail(QStringLiteral("zła liczba raportów"));

    if (!QDir().mkpath(folder + QStringLiteral("/drive")))
        return fail(QStringLiteral("nie można utworzyć %1/drive").arg(folder));
    QFile readme(folder + QStringLiteral("/drive/readme"));
    if (!readme.exists()) {
        if (!readme.open(QIODevice::WriteOnly) || readme.write("Symulowany dysk rejestratora.\r\n") < 0)
            return fail(QStringLiteral("nie można zapisać %1").arg(readme.fileName()));
        readme.close();
    }

    SimulatorServer server(recorder, folder);
    const QString error = server.listen();
    if (!error.isEmpty())
        return fail(error);
    runningServer = &server;
    std::signal(SIGTERM, stopOnSignal);
    std::signal(SIGINT, stopOnSignal);
    std::printf("zegarnik-recorder-sim: %s\n", qPrintable(folder + QStringLiteral("/hid.sock")));
    std::fflush(stdout);
    server.run();
    runningServer = nullptr;
    return 0;
}
