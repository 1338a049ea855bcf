#pragma once
// zegarnik-cli run inside the test's own process, with what it prints caught.

#include "cli/cli.h"

#include <QStringList>
#include <QTextStream>
#include <QUuid>

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// An instance guard of this test run's own, so that neither a program running
// on the machine nor another test run ever stands in the way.
inline const QString &testInstanceName()
{
    static const QString name = QStringLiteral("zegarnik-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return name;
}

inline CliRun runCliCaptured(const QStringList &arguments, bool errIsTerminal = false)
{
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = runCli(arguments, out, err, errIsTerminal, testInstanceName());
    out.flush();
    err.flush();
    return run;
}
