// zegarnik-cli restore: a daily copy of the data files (store/daily_copies.h)
// put back in place of the current ones, which are kept aside first.

#include "cli/restore_command.h"

#include "cli/data_folder_guard.h"
#include "platform/clock.h"
#include "store/copy_restore.h"
#include "store/daily_copies.h"

#include <QDir>

namespace {

// Printed only when --help comes before any unknown option or third argument, since the loop
// checks arguments in order.
const char RestoreHelp[]
    = "Użycie: zegarnik-cli [--dir KATALOG] restore RRRR-MM-DD [KATALOG]\n"
      "\n"
      "Przywraca pliki danych (users.txt, company.txt, events.dat) z kopii zapasowej\n"
      "zrobionej przed pierwszym zapisem danego dnia w podkatalogu Kopie/RRRR-MM-DD.\n"
      "Bieżące pliki są najpierw odkładane do Kopie/przed-przywróceniem-RRRR-MM-DD-GGMMSS,\n"
      "który nigdy nie jest usuwany samoczynnie. Plik, którego kopia nie zawiera, jest\n"
      "odkładany i usuwany, tak że katalog danych zawiera dokładnie pliki z kopii.\n"
      "KATALOG (domyślnie katalog z --dir albo bieżący) to katalog danych.\n"
      "Na czas przywracania blokuje katalog danych (plik zegarnik.lock w nim); nie działa,\n"
      "gdy katalog jest używany przez program Zegarnik tego lub innego użytkownika, innego\n"
      "komputera lub inne polecenie.\n"
      "\n"
      "  --help              ta pomoc\n"
      "\n"
      "Kod wyjścia: 0 - kopia przywrócona, 1 - błąd wywołania (zła data, nadmiarowy\n"
      "argument), 2 - błąd danych (brak katalogu, brak kopii z tego dnia, nieudany zapis),\n"
      "4 - katalog danych używany przez inny program Zegarnik.\n";

// Used only in the "no such copy" message, so the user sees which dates can be restored; the names
// are joined with commas.
QString availableCopies(const QString &dataDir)
{
    QStringList names;
    for (const QDate date : dailyCopyDates(dataDir))
        names.append(dailyCopyName(date));
    if (names.isEmpty())
        return QStringLiteral("nie ma żadnej kopii");
    return QStringLiteral("dostępne kopie: %1").arg(names.join(QStringLiteral(", ")));
}

// An empty asideFolder means nothing was moved aside; otherwise it is a name inside the daily
// copies directory, joined here to give a full path.
void printRestored(const CliContext &context, const QString &dataDir, QDate date, const RestoreResult &result)
{
    QTextStream &out = context.out;
    out << "Przywrócono kopię z dnia " << dailyCopyName(date) << " w katalogu "
        << QDir::toNativeSeparators(dataDir) << ".\n";
    if (result.asideFolder.isEmpty())
        out << "Katalog danych nie zawierał plików danych, nic nie odłożono.\n";
    else
        out << "Dotychczasowe pliki odłożono do "
            << QDir::toNativeSeparators(QDir(dailyCopiesDir(dataDir)).filePath(result.asideFolder)) << ".\n";
    for (const QString &name : result.restored)
        out << "  " << name << ": przywrócony z kopii\n";
    for (const QString &name : result.removed)
        out << "  " << name << ": usunięty (kopia go nie zawiera; jest wśród odłożonych)\n";
    out.flush();
}

} // namespace

int runRestore(const CliContext &context, const QStringList &args)
{
    QStringList positional;
    for (const QString &arg : args) {
        if (arg == u"--help")
            return cliHelp(context, RestoreHelp);
        // Anything else starting with '-' is an unknown option, so a data directory whose name
        // starts with '-' is refused here.
        if (arg.startsWith(u'-'))
            return cliFail(context, CliUsageError, QStringLiteral("nieznana opcja: %1").arg(arg));
        // At most the date and a directory; a third argument is refused as soon as it is met.
        if (positional.size() == 2)
            return cliFail(context, CliUsageError, QStringLiteral("nieoczekiwany argument: %1").arg(arg));
        positional.append(arg);
    }
    if (positional.isEmpty())
        return cliFail(context, CliUsageError, QStringLiteral("brak daty kopii (RRRR-MM-DD)"));
    // An unparseable date gives an invalid QDate and a usage error, before the directory is
    // checked.
    const QDate date = dailyCopyDate(positional[0]);
    if (!date.isValid())
        return cliFail(context, CliUsageError,
            QStringLiteral("zła data: %1 (oczekiwano RRRR-MM-DD, np. 2024-03-15)").arg(positional[0]));
    // A relative directory is resolved against the current one; without it the data directory from
    // --dir or the default is used.
    const QString dataDir = positional.size() > 1 ? QDir(positional[1]).absolutePath() : context.dataDir;
    if (!QDir(dataDir).exists())
        return cliFail(context, CliDataError, QStringLiteral("brak katalogu %1").arg(dataDir));

    int status = CliOk;
    // The lock is held until this function returns; on null, takeDataFolderLock has already set
    // status.
    const auto lock = takeDataFolderLock(context, dataDir, status);
    if (!lock)
        return status;
    // The clock's current time is passed in rather than read inside restoreDailyCopy.
    const RestoreResult result = restoreDailyCopy(dataDir, date, systemClock().now());
    // Restored prints and succeeds, NoSuchCopy names the copies directory and the dates available,
    // and Failed falls through to the message below.
    switch (result.outcome) {
    case RestoreOutcome::Restored:
        printRestored(context, dataDir, date, result);
        return CliOk;
    case RestoreOutcome::NoSuchCopy:
        return cliFail(context, CliDataError,
            QStringLiteral("brak kopii z dnia %1 w %2; %3")
                .arg(dailyCopyName(date), QDir::toNativeSeparators(dailyCopiesDir(dataDir)),
                    availableCopies(dataDir)));
    case RestoreOutcome::Failed:
        break;
    }
    QString message = QStringLiteral("przywracanie nie powiodło się: %1").arg(result.error);
    // When the failure came after some files were changed, the message names every file already
    // restored or removed, so the user knows the directory is partly restored.
    if (!result.restored.isEmpty() || !result.removed.isEmpty())
        message += QStringLiteral("; już zmienione: %1")
                       .arg((result.restored + result.removed).join(QStringLiteral(", ")));
    return cliFail(context, CliDataError, message);
}
