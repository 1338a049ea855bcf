/*
 * Reads zegarnik-cli's global options, hands the rest to one command from the command table, and
 * holds the small output helpers that commands share. runCli strips the leading --help and --dir
 * options, matches the first argument left against cliCommands() by exact name, and passes that
 * command the remaining arguments. cliNeedsGui repeats the same scan without printing anything, so
 * main() can choose the application type before runCli runs; the two scans have to stay in step.
 */
#include "cli/cli.h"

#include "cli/command_table.h"
#include "store/kept_files.h"

#include <QDir>

namespace {

void printHelp(QTextStream &out)
{
    out << "Użycie: zegarnik-cli [--dir KATALOG] POLECENIE [OPCJE]\n\n"
           "Towarzysz programu Zegarnik działający bez okna.\n\n"
           "Opcje ogólne:\n"
           "  --dir KATALOG   katalog danych (users.txt, company.txt, events.dat);\n"
           "                  domyślnie bieżący katalog\n"
           "  --help          ta pomoc; \"zegarnik-cli POLECENIE --help\" opisuje polecenie\n\n"
           "Polecenia:\n";
    // Names are padded to twelve columns; a longer name just pushes its synopsis to the right.
    for (const CliCommand &command : cliCommands())
        out << "  " << QString::fromUtf8(command.name).leftJustified(12)
            << QString::fromUtf8(command.synopsis) << '\n';
    out.flush();
}

} // namespace

int cliFail(const CliContext &context, int status, const QString &message)
{
    context.err << "zegarnik-cli: " << message << '\n';
    context.err.flush();
    return status;
}

void warnOfKeptFiles(const CliContext &context, const Database &db)
{
    for (const KeptFile &kept : db.keptFiles)
        context.err << "zegarnik-cli: " << keptFileMessage(kept) << '\n';
    context.err.flush();
}

int cliHelp(const CliContext &context, const char *text)
{
    context.out << QString::fromUtf8(text);
    context.out.flush();
    return CliOk;
}

bool cliNeedsGui(const QStringList &arguments)
{
    // The global options as runCli reads them; any mistake there is reported
    // by runCli, which needs no GUI for it.
    qsizetype at = 0;
    // Only --dir is skipped, together with its value; any other double-dash option, --help
    // included, means no GUI, and runCli then answers or reports it.
    while (at < arguments.size() && arguments[at].startsWith(QLatin1String("--"))) {
        if (arguments[at] != QLatin1String("--dir"))
            return false;
        // Steps over the value as well; a trailing --dir with no value leaves at past the end, so
        // the check below returns false.
        at += 2;
    }
    if (at >= arguments.size())
        return false;
    for (const CliCommand &command : cliCommands()) {
        if (arguments[at] == QLatin1String(command.name))
            return command.needsGui && command.needsGui(arguments.mid(at + 1));
    }
    return false;
}

int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err, bool errIsTerminal,
    const QString &instanceName)
{
    CliContext context { QDir::currentPath(), out, err, errIsTerminal, instanceName };
    // Not QCommandLineParser: it would accept "--dir=KATALOG", read "-x" as an option rather
    // than a command, and "--" as the end of the options. Here --dir takes the next argument
    // whatever it is, and the command is the first argument without two dashes.
    QStringList args = arguments;
    // Options are read only before the command: in "--dir /tmp report --dir x" the last two
    // arguments go to the report command.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--help")) {
            printHelp(out);
            return CliOk;
        }
        if (option == QLatin1String("--dir")) {
            if (args.isEmpty())
                return cliFail(context, CliUsageError, QStringLiteral("opcja --dir wymaga katalogu"));
            // A later --dir replaces an earlier one; a relative path is made absolute against the
            // current directory at this point.
            context.dataDir = QDir(args.takeFirst()).absolutePath();
            continue;
        }
        return cliFail(context, CliUsageError, QStringLiteral("nieznana opcja: %1").arg(option));
    }
    if (args.isEmpty()) {
        // A missing command is a usage error, so the help goes to standard error instead of
        // standard output.
        printHelp(err);
        return CliUsageError;
    }
    const QString name = args.takeFirst();
    for (const CliCommand &command : cliCommands()) {
        if (name == QLatin1String(command.name))
            return command.run(context, args);
    }
    return cliFail(context, CliUsageError, QStringLiteral("nieznane polecenie: %1").arg(name));
}
