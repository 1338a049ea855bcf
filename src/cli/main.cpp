#include "cli/cli.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    const int status = runCli(app.arguments().mid(1), out, err, isatty(STDERR_FILENO) != 0);
    out.flush();
    err.flush();
    return status;
}
