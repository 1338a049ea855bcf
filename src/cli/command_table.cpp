/*
 * Holds one static table of command names, one-line synopses, entry points and optional GUI
 * predicates; runCli and cliNeedsGui search it by exact name, and printHelp lists it in this
 * order.
 */
#include "cli/command_table.h"

#include "cli/device_commands.h"
#include "cli/report_command.h"
#include "cli/restore_command.h"
#include "cli/update_command.h"

std::span<const CliCommand> cliCommands()
{
    // Only report has a GUI predicate; the other commands keep the null default.
    static constexpr CliCommand commands[] = {
        { "download", "pobiera zdarzenia z rejestratora do KATALOGU i zapisuje events.dat", runDownload },
        { "set-clock", "ustawia zegar rejestratora na czas lokalny", runSetClock },
        { "info", "nazwa produktu i wersja oprogramowania rejestratora", runInfo },
        { "update", "aktualizuje oprogramowanie i obraz dysku rejestratora z serwera", runUpdate },
        { "report", "tworzy raport miesiąca: ewidencję, wybranych pracowników lub dzienny", runReport,
            reportNeedsGui },
        { "restore", "przywraca pliki danych z dziennej kopii zapasowej z podanego dnia", runRestore },
    };
    return commands;
}
