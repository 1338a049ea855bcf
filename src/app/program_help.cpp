/*
 * Answers the help option with a plain scan of argv and a fixed UTF-8 text, so main() can print it
 * and return before any Qt object exists.
 */
#include "app/program_help.h"

#include <cstring>

bool asksForHelp(int argc, const char *const *argv)
{
    // Starts at 1 to skip the program's name; the option may stand anywhere, so "zegarnik
    // --desktop -h" also asks for help, but only exact matches count.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

QByteArray programHelpText()
{
    return QByteArrayLiteral(
        "Użycie: zegarnik [--desktop]\n"
        "Ewidencja czasu pracy pracowników z rejestratorem RFID: okno programu.\n"
        "\n"
        "Katalogiem danych (users.txt, company.txt, events.dat, Log/, Kopie/) jest\n"
        "bieżący katalog; brakujące pliki powstają przy pierwszym zapisie.\n"
        "\n"
        "Opcje:\n"
        "  --desktop   katalogiem danych jest ~/.local/share/zegarnik (tak uruchamia\n"
        "              program pozycja w menu pulpitu)\n"
        "  --help, -h  wypisuje ten opis i kończy działanie\n"
        "\n"
        "Polecenia bez okna (pobieranie zdarzeń, raporty, zegar, aktualizacja,\n"
        "przywracanie kopii): zegarnik-cli --help.\n");
}
