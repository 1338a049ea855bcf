#pragma once
// A command's options, read with QCommandLineParser one at a time in the
// order given, so that the first mistake on the line is the one reported.

#include <QCommandLineParser>
#include <optional>

// One argument of the command line, as an option.
struct CliOptionUse {
    QString argument; // the whole argument
    QString written; // as written, without "=value": "--month", "--colour", "extra"
    QString name; // the option's name; empty for "extra", "-x", "--" or an option the command lacks
    std::optional<QString> value; // after "=", or the next argument for an option taking a value
};

class CliOptionReader {
public:
    CliOptionReader(const QList<QCommandLineOption> &options, const QStringList &args);

    bool atEnd() const { return m_args.isEmpty(); }
    CliOptionUse next();

private:
    QCommandLineParser m_parser;
    QStringList m_namesTakingValues;
    QStringList m_args;
};
