/*
 * Feeds argument lists through CliOptionReader with two known options, output, which takes a value
 * named PLIK, and company, which takes none, and checks the uses the reader returns in order.
 * readAll writes each use as its name, the text as written and its value, with "-" for no value
 * and an empty name for anything the reader does not know.
 */
#include "cli/option_reader.h"
#include "test_registry.h"

#include <QTest>

namespace {

// Each use as "name written value", the value "-" when there is none.
QStringList readAll(const QStringList &args)
{
    // output is declared with a value name and company without one, yet the rows show company
    // still accepts a value given after "=".
    CliOptionReader reader({ { QStringLiteral("output"), QString(), QStringLiteral("PLIK") },
                               { QStringLiteral("company"), QString() } },
        args);
    QStringList uses;
    while (!reader.atEnd()) {
        const CliOptionUse use = reader.next();
        // value_or turns a missing value into "-", so an empty value after "=" shows as nothing
        // after the last space.
        uses += QStringList { use.name, use.written, use.value.value_or(QStringLiteral("-")) }.join(u' ');
    }
    return uses;
}

} // namespace

class TestOptionReader : public QObject {
    Q_OBJECT
private slots:
    void readsInOrder_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QStringList>("uses");
        QTest::newRow("value as the next argument")
            << QStringLiteral("--output a.txt --company")
            << QStringList { QStringLiteral("output --output a.txt"), QStringLiteral("company --company -") };
        // Only the first "=" separates the name from the value.
        QTest::newRow("value after =") << QStringLiteral("--output=a=b.txt")
                                       << QStringList { QStringLiteral("output --output a=b.txt") };
        QTest::newRow("empty value after =")
            << QStringLiteral("--output= --company")
            << QStringList { QStringLiteral("output --output "), QStringLiteral("company --company -") };
        // A following argument that starts with "--" is read as the next option, which leaves
        // output with no value.
        QTest::newRow("an option is left to be read, not taken as a value")
            << QStringLiteral("--output --company")
            << QStringList { QStringLiteral("output --output -"), QStringLiteral("company --company -") };
        QTest::newRow("a value may start with one dash")
            << QStringLiteral("--output -a.txt") << QStringList { QStringLiteral("output --output -a.txt") };
        QTest::newRow("value missing at the end")
            << QStringLiteral("--output") << QStringList { QStringLiteral("output --output -") };
        QTest::newRow("flag given a value")
            << QStringLiteral("--company=yes") << QStringList { QStringLiteral("company --company yes") };
        // The unknown option's name stays empty, and the value given after its "=" is dropped.
        QTest::newRow("unknown option, its value dropped")
            << QStringLiteral("--colour=red --company")
            << QStringList { QStringLiteral(" --colour -"), QStringLiteral("company --company -") };
        // After an unknown option, the next word becomes a use of its own rather than a value.
        QTest::newRow("an unknown option takes no value") << QStringLiteral(
            "--colour red") << QStringList { QStringLiteral(" --colour -"), QStringLiteral(" red -") };
        // Single-dash arguments are neither split at "=" nor matched to a long option name.
        QTest::newRow("single dash, whole") << QStringLiteral(
            "-c=1 -output") << QStringList { QStringLiteral(" -c=1 -"), QStringLiteral(" -output -") };
        QTest::newRow("double dash is no end of the options") << QStringLiteral(
            "-- --company") << QStringList { QStringLiteral(" -- -"), QStringLiteral("company --company -") };
    }
    void readsInOrder()
    {
        QFETCH(QString, arguments);
        QFETCH(QStringList, uses);
        // Each row's string is split on single spaces, so it spells out the arguments exactly.
        QCOMPARE(readAll(arguments.split(u' ')), uses);
    }
};

ZEGARNIK_TEST(TestOptionReader);
#include "tst_option_reader.moc"
