/*
 * Finds and runs the external programs the client tests check their output with. findClientProgram
 * searches PATH and, on a miss, writes a message naming the package into the caller's error.
 * runClientProgram bounds both the start and the run by one timeout, and returns the captured
 * output with an error text that is empty only after a normal exit with code 0.
 */
#include "client_program.h"

#include <QProcess>
#include <QStandardPaths>

QString findClientProgram(const QString &name, const QString &package, QString &error)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        error = QStringLiteral("%1 not found: install the Debian package %2 "
                               "(as root: sh scripts/install-client-test-deps.sh)")
                    .arg(name, package);
    return path;
}

ClientProgramRun runClientProgram(const QString &program, const QStringList &arguments, int timeoutMs,
    const QProcessEnvironment &environment)
{
    ClientProgramRun run;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        run.error = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return run;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Once killed, the process is waited for without a limit, so the output read below is what
        // it wrote before it died.
        process.waitForFinished();
        run.error = QStringLiteral("%1 did not finish within %2 s").arg(program).arg(timeoutMs / 1000);
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // A timeout message set above is kept, so the exit check adds an error only when none is
    // recorded yet.
    if (run.error.isEmpty() && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
        run.error = QStringLiteral("%1 %2 failed (status %3): %4")
                        .arg(program, arguments.join(u' '))
                        .arg(process.exitCode())
                        .arg(QString::fromLocal8Bit(run.err));
    return run;
}
