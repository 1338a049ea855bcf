#pragma once
// The real programs the client tests hand our files to. CI installs their
// packages (scripts/install-client-test-deps.sh), so a missing program is a
// failure that names its package, never a skipped test.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ClientProgramRun {
    QString error; // empty when the program ran and exited with status 0
    QByteArray out;
    QByteArray err;
};

// The path of an installed program, or empty with `error` naming the Debian
// package that brings it.
QString findClientProgram(const QString &name, const QString &package, QString &error);

// Runs the program to its end, killing it after timeoutMs: a hung program
// fails the test instead of hanging it.
ClientProgramRun runClientProgram(const QString &program, const QStringList &arguments, int timeoutMs,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
