#include "cli/option_reader.h"

CliOptionReader::CliOptionReader(const QList<QCommandLineOption> &options, const QStringList &args)
    : m_args(args)
{
    m_parser.addOptions(options);
    for (const QCommandLineOption &option : options) {
        if (!option.valueName().isEmpty())
            m_namesTakingValues += option.names();
    }
}

CliOptionUse CliOptionReader::next()
{
    CliOptionUse use;
    use.argument = m_args.takeFirst();
    use.written = use.argument.startsWith(u"--") ? use.argument.section(u'=', 0, 0) : use.argument;
    // The parser skips the first argument, the program's name.
    const bool complete = m_parser.parse({ QString(), use.argument });
    const QStringList names = m_parser.optionNames();
    if (names.isEmpty())
        return use;
    use.name = names.first();
    if (!m_namesTakingValues.contains(use.name)) {
        // The parser refuses "--flag=value"; the command says what it makes of it.
        if (!complete)
            use.value = use.argument.section(u'=', 1);
        return use;
    }
    if (complete) {
        use.value = m_parser.value(use.name);
        return use;
    }
    // "--output --company" is a forgotten value, not a file named "--company".
    if (!m_args.isEmpty() && !m_args.first().startsWith(u"--"))
        use.value = m_args.takeFirst();
    return use;
}
