// What zegarnik-cli says to a wrong or questioning command line, word for
// word: scripts and people read these lines.

#include "cli_run.h"
#include "device/hid_port.h"
#include "sim/simulated_hid_port.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QTest>
#include <QUuid>

namespace {

CliRun run(const QStringList &arguments)
{
    // Nothing here may get as far as the guard; should it, it is not the program's.
    return runCliCaptured(arguments);
}

QStringList words(const char *line)
{
    // Splitting on spaces cannot produce an empty argument, so the row that needs one builds its
    // list by hand.
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

QString fixtureDir()
{
    return QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/reports/march2024");
}

QString missingDir()
{
    // A path taken to be absent, used for the errors about a missing folder; its text appears in
    // the expected messages.
    return QDir::tempPath() + QStringLiteral("/zegarnik-no-such-dir");
}

// report over the fixture directory with the given options.
QStringList report(const char *options)
{
    // The global --dir precedes the command, so the report options start at the fourth word.
    return QStringList { QStringLiteral("--dir"), fixtureDir(), QStringLiteral("report") } + words(options);
}

QString helpText(const QString &name)
{
    // The expected help texts are UTF-8 files compared whole, so any change to the wording needs
    // these files changed too.
    return QString::fromUtf8(readTestFile(QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/cli/") + name));
}

} // namespace

// Every row runs the command line in process and compares both streams and the status exactly.
class TestUsageMessages : public QObject {
    Q_OBJECT

    SimulatedHidPort noRecorder;

private slots:
    // Before each test function a simulated port replaces the device, so a command that got as far
    // as a recorder would reach no real hardware; cleanup removes it again.
    void init() { setHidPortForTesting(&noRecorder); }
    void cleanup() { setHidPortForTesting(nullptr); }

    void oneLineOnStandardError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        auto row = [](const char *name, const QStringList &arguments, int status, const QString &message) {
            QTest::newRow(name) << arguments << status << message;
        };
        // The bad value is quoted inside the message; an empty value leaves nothing between the
        // colon's space and the parenthesis.
        const QString badMonth = QStringLiteral("zły miesiąc: %1 (oczekiwano RRRR-MM, np. 2024-03)");

        // Global options are checked before the command is looked at, so an unknown one fails even
        // when --help follows.
        row("unknown global option", words("--bogus report"), CliUsageError,
            QStringLiteral("nieznana opcja: --bogus"));
        row("unknown global option before --help", words("--bogus --help"), CliUsageError,
            QStringLiteral("nieznana opcja: --bogus"));
        row("--dir without a directory", words("--dir"), CliUsageError,
            QStringLiteral("opcja --dir wymaga katalogu"));
        // --dir takes its folder only as the next word; --dir=value and --help=value are unknown
        // options, not other spellings of them.
        row("--dir=value is no global option", words("--dir=/tmp report"), CliUsageError,
            QStringLiteral("nieznana opcja: --dir=/tmp"));
        row("--help=value is no global option", words("--help=yes"), CliUsageError,
            QStringLiteral("nieznana opcja: --help=yes"));
        row("-- is no global option", words("-- report"), CliUsageError,
            QStringLiteral("nieznana opcja: --"));
        // At global level a single-dash word is not an option but a command name, and so an
        // unknown command.
        row("a single dash starts a command name", words("-x report"), CliUsageError,
            QStringLiteral("nieznane polecenie: -x"));
        // The unknown command is reported even though --help follows it.
        row("unknown command", words("--dir /tmp nope --help"), CliUsageError,
            QStringLiteral("nieznane polecenie: nope"));
        // An empty argument is a command name too, so the message ends right after the colon.
        row("empty command", QStringList { QString() }, CliUsageError,
            QStringLiteral("nieznane polecenie: "));

        row("report: unknown option", report("--colour"), CliUsageError,
            QStringLiteral("nieznana opcja: --colour"));
        // With =, only the part before it is named as the unknown option, while a word without
        // leading dashes, or with a single one, is named whole, = included.
        row("report: unknown option with a value", report("--colour=red"), CliUsageError,
            QStringLiteral("nieznana opcja: --colour"));
        row("report: stray argument", report("--month 2024-03 extra"), CliUsageError,
            QStringLiteral("nieznana opcja: extra"));
        row("report: stray argument with =", report("extra=1"), CliUsageError,
            QStringLiteral("nieznana opcja: extra=1"));
        row("report: single dash", report("-month 2024-03"), CliUsageError,
            QStringLiteral("nieznana opcja: -month"));
        row("report: single dash with =", report("-x=1"), CliUsageError,
            QStringLiteral("nieznana opcja: -x=1"));
        // A lone dash and a bare double dash are unknown options; --=x is named as -- because the
        // text before = is just that.
        row("report: lone dash", report("-"), CliUsageError, QStringLiteral("nieznana opcja: -"));
        row("report: double dash", report("-- --month 2024-03"), CliUsageError,
            QStringLiteral("nieznana opcja: --"));
        row("report: double dash with a value", report("--=x"), CliUsageError,
            QStringLiteral("nieznana opcja: --"));
        // Option names are case-sensitive.
        row("report: option in capitals", report("--MONTH 2024-03"), CliUsageError,
            QStringLiteral("nieznana opcja: --MONTH"));
        // After report, a command name is only a stray word, and it is reported before --help is
        // reached.
        row("report: a command name is an argument", report("download --help"), CliUsageError,
            QStringLiteral("nieznana opcja: download"));
        // Flags reject any =, even with nothing after it.
        row("report: --company with a value", report("--company=yes"), CliUsageError,
            QStringLiteral("opcja --company nie przyjmuje wartości"));
        row("report: --company with an empty value", report("--company="), CliUsageError,
            QStringLiteral("opcja --company nie przyjmuje wartości"));
        row("report: value missing at the end", report("--kind daily --month"), CliUsageError,
            QStringLiteral("opcja --month wymaga wartości"));
        // A next word beginning with --, known or not, is not taken as the value, so the option
        // before it lacks one.
        row("report: an option is no value", report("--output --company"), CliUsageError,
            QStringLiteral("opcja --output wymaga wartości"));
        row("report: an unknown option is no value", report("--employee --colour"), CliUsageError,
            QStringLiteral("opcja --employee wymaga wartości"));
        // --month= gives an empty value, which is checked as a month rather than reported as
        // missing.
        row("report: empty month after =", report("--month="), CliUsageError, badMonth.arg(QString()));
        row("report: bad month", report("--month 2024-13"), CliUsageError, badMonth.arg(u"2024-13"));
        row("report: bad kind", report("--kind weekly"), CliUsageError,
            QStringLiteral("nieznany rodzaj raportu: weekly (single, selected, daily lub summary)"));
        row("report: bad format", report("--format=html"), CliUsageError,
            QStringLiteral("nieznany format: html (txt, csv-excel, csv-plain lub pdf)"));
        // The whole list is echoed, so the message shows where the empty entry sits.
        row("report: empty card in --select", report("--select ,00a1b2c3d4"), CliUsageError,
            QStringLiteral("pusta karta na liście --select: ,00a1b2c3d4"));
        // When options are absent, month is reported before kind and kind before format;
        // requirements that depend on the kind come after these three.
        row("report: no month", report("--kind daily --format txt"), CliUsageError,
            QStringLiteral("brak opcji --month"));
        row("report: no kind", report("--month 2024-03 --format txt"), CliUsageError,
            QStringLiteral("brak opcji --kind"));
        row("report: no format", report("--month 2024-03 --kind daily"), CliUsageError,
            QStringLiteral("brak opcji --format"));
        // single needs --employee, --employee belongs only to single, and --select belongs only to
        // selected.
        row("report: single without --employee", report("--month 2024-03 --kind single --format txt"),
            CliUsageError, QStringLiteral("raport single wymaga opcji --employee"));
        row("report: --employee for daily",
            report("--month 2024-03 --kind daily --format txt --employee 00a1b2c3d4"), CliUsageError,
            QStringLiteral("opcja --employee dotyczy tylko raportu single"));
        row("report: --select for single",
            report("--month 2024-03 --kind single --employee 00a1b2c3d4 --format txt --select 00a1b2c3d4"),
            CliUsageError, QStringLiteral("opcja --select dotyczy tylko raportu selected"));

        // The first mistake on the line is the one reported.
        row("report: bad month before an unknown option", report("--month 2024-13 --colour"), CliUsageError,
            badMonth.arg(u"2024-13"));
        row("report: unknown option before a bad month", report("--colour --month 2024-13"), CliUsageError,
            QStringLiteral("nieznana opcja: --colour"));
        row("report: bad kind before a bad month", report("--kind weekly --month 2024-13"), CliUsageError,
            QStringLiteral("nieznany rodzaj raportu: weekly (single, selected, daily lub summary)"));
        row("report: bad value before a missing one", report("--format html --output --company"),
            CliUsageError, QStringLiteral("nieznany format: html (txt, csv-excel, csv-plain lub pdf)"));
        row("report: --company=value before an unknown option", report("--company=1 --colour"), CliUsageError,
            QStringLiteral("opcja --company nie przyjmuje wartości"));
        row("report: unknown option before --help", report("--colour --help"), CliUsageError,
            QStringLiteral("nieznana opcja: --colour"));
        // A later good value does not save an earlier bad one, because values are checked in the
        // order they are met.
        row("report: bad month, then a good one", report("--month 2024-13 --month 2024-03"), CliUsageError,
            badMonth.arg(u"2024-13"));
        // A stray word is reported before the options that are missing, since it is met while
        // reading.
        row("report: a mistake before the missing options", report("--format txt extra"), CliUsageError,
            QStringLiteral("nieznana opcja: extra"));
        // Among missing options, the month comes before the employee that single requires.
        row("report: missing month before a missing --employee", report("--kind single --format txt"),
            CliUsageError, QStringLiteral("brak opcji --month"));

        // A value taken as given: one dash, or anything after =.
        row("report: a value may start with a dash",
            report("--month 2024-03 --kind single --format txt --employee -x"), CliDataError,
            QStringLiteral("nieznana karta: -x"));
        row("report: a value after = may look like an option",
            report("--month 2024-03 --kind single --format txt --employee=--company"), CliDataError,
            QStringLiteral("nieznana karta: --company"));
        // A later occurrence replaces an earlier one, so the unknown last card is a data error
        // though a known one came first.
        row("report: the last value counts",
            report("--month 2024-03 --kind single --format txt --employee 00a1b2c3d4 --employee x"),
            CliDataError, QStringLiteral("nieznana karta: x"));
        // Parsing succeeds here, so the missing folder is a data error whose message names the
        // path.
        row("report: missing data directory",
            QStringList { QStringLiteral("--dir"), missingDir() }
                + words("report --month 2024-03 --kind daily --format txt"),
            CliDataError, QStringLiteral("brak katalogu danych: ") + missingDir());

        // These four commands take no argument at all: a global option, --help=value or a word
        // before --help is unexpected.
        for (const char *command : { "download", "set-clock", "info", "update" }) {
            const QString name = QString::fromUtf8(command);
            QTest::addRow("%s: argument", command)
                << QStringList { name, QStringLiteral("extra") } << int(CliUsageError)
                << QStringLiteral("nieoczekiwany argument: extra");
            QTest::addRow("%s: option", command)
                << QStringList { name, QStringLiteral("--dir"), QStringLiteral("/tmp") } << int(CliUsageError)
                << QStringLiteral("nieoczekiwany argument: --dir");
            QTest::addRow("%s: --help=value", command)
                << QStringList { name, QStringLiteral("--help=yes") } << int(CliUsageError)
                << QStringLiteral("nieoczekiwany argument: --help=yes");
            QTest::addRow("%s: argument before --help", command)
                << QStringList { name, QStringLiteral("extra"), QStringLiteral("--help") }
                << int(CliUsageError) << QStringLiteral("nieoczekiwany argument: extra");
        }
        // For these commands the missing-folder message is worded differently from report's.
        row("download: missing data directory",
            QStringList { QStringLiteral("--dir"), missingDir() } + words("download"), CliDataError,
            QStringLiteral("brak katalogu ") + missingDir());
        row("update: missing data directory",
            QStringList { QStringLiteral("--dir"), missingDir() } + words("update --check"), CliDataError,
            QStringLiteral("brak katalogu ") + missingDir());

        // restore takes one date written RRRR-MM-DD, and it must be a real day.
        const QString badDate = QStringLiteral("zła data: %1 (oczekiwano RRRR-MM-DD, np. 2024-03-15)");
        row("restore: no date", words("restore"), CliUsageError,
            QStringLiteral("brak daty kopii (RRRR-MM-DD)"));
        row("restore: one-digit month", words("restore 2024-3-11"), CliUsageError, badDate.arg(u"2024-3-11"));
        // February 2024 has 29 days, so the 30th is no date and gets the bad-date message.
        row("restore: no such day", words("restore 2024-02-30"), CliUsageError, badDate.arg(u"2024-02-30"));
        row("restore: a month only", words("restore 2024-03"), CliUsageError, badDate.arg(u"2024-03"));
        // restore accepts no option besides --help.
        row("restore: an option", words("restore --force 2024-03-11"), CliUsageError,
            QStringLiteral("nieznana opcja: --force"));
        // A date and one more argument are accepted; the third word is the unexpected one.
        row("restore: a third argument", words("restore 2024-03-11 a b"), CliUsageError,
            QStringLiteral("nieoczekiwany argument: b"));
        // The word after the date is the folder, and an absent folder is a data error.
        row("restore: missing folder", words("restore 2024-03-11") << missingDir(), CliDataError,
            QStringLiteral("brak katalogu ") + missingDir());
    }
    // The whole of standard error is compared: the program prefix, the message and a single
    // closing newline.
    void oneLineOnStandardError()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const CliRun result = run(arguments);
        QCOMPARE(result.err, QStringLiteral("zegarnik-cli: ") + message + u'\n');
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, QString());
    }

    // --help wins over mistakes after it but not over those before it. It also wins over a missing
    // data folder, since it is answered before the folder is checked.
    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        QTest::newRow("--help") << words("--help") << QStringLiteral("help.txt");
        QTest::newRow("--help after --dir") << words("--dir /tmp --help") << QStringLiteral("help.txt");
        QTest::newRow("--help before a mistake") << words("--help --bogus") << QStringLiteral("help.txt");
        for (const char *command : { "download", "set-clock", "info", "report", "update" }) {
            const QString name = QString::fromUtf8(command);
            const QString text = name + QStringLiteral("-help.txt");
            QTest::addRow("%s --help", command) << QStringList { name, QStringLiteral("--help") } << text;
            QTest::addRow("%s --help before an argument", command)
                << QStringList { name, QStringLiteral("--help"), QStringLiteral("extra") } << text;
            QTest::addRow("%s --help without the data directory", command)
                << QStringList { QStringLiteral("--dir"), missingDir(), name, QStringLiteral("--help") }
                << text;
        }
        // report accepts --help=value as help, unlike the global level and the commands without
        // arguments.
        QTest::newRow("report --help=value")
            << words("report --help=yes") << QStringLiteral("report-help.txt");
        QTest::newRow("report --help before a mistake")
            << words("report --month 2024-03 --help --colour") << QStringLiteral("report-help.txt");
        QTest::newRow("restore --help") << words("restore --help") << QStringLiteral("restore-help.txt");
        // For restore, --help is still recognised after the date.
        QTest::newRow("restore --help after the date")
            << words("restore 2024-03-11 --help") << QStringLiteral("restore-help.txt");
        QTest::newRow("restore --help before a mistake")
            << words("restore --help --force") << QStringLiteral("restore-help.txt");
    }
    void help()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        const CliRun result = run(arguments);
        QCOMPARE(result.out, helpText(text));
        QCOMPARE(result.status, int(CliOk));
        QCOMPARE(result.err, QString());
    }

    // Without a command the global help goes to standard error with a usage-error status, and
    // nothing goes to standard output.
    void helpOnStandardErrorWithoutACommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("only --dir") << words("--dir /tmp");
        // --dir takes --help as its folder, which leaves no command at all.
        QTest::newRow("--dir takes the next argument whatever it is") << words("--dir --help");
    }
    void helpOnStandardErrorWithoutACommand()
    {
        QFETCH(QStringList, arguments);
        const CliRun result = run(arguments);
        QCOMPARE(result.err, helpText(QStringLiteral("help.txt")));
        QCOMPARE(result.status, int(CliUsageError));
        QCOMPARE(result.out, QString());
    }
};

ZEGARNIK_TEST(TestUsageMessages);
#include "tst_usage_messages.moc"
