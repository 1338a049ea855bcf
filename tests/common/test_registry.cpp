#include "test_registry.h"

#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <csignal>

namespace testing_support {

int runRegisteredTests(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    // A loopback server of a test may write to a socket its client has just
    // closed. Qt Network ignores SIGPIPE once per process, but QtTest's crash
    // handler puts the default back at the end of each test class, so a later
    // class would die of the signal (or stop for a stack dump) instead of
    // seeing EPIPE. Ignored before every class, the handler leaves it so.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList only;
    std::vector<char *> args(argv, argv + argc);
    if (argc > 1 && argv[1][0] != '-') {
        only = QString::fromLocal8Bit(argv[1]).split(QLatin1Char(','));
        args.erase(args.begin() + 1);
    }
    int failedClasses = 0;
    for (const RegisteredTest &test : registeredTests()) {
        if (!only.isEmpty() && !only.contains(QLatin1String(test.name)))
            continue;
        std::unique_ptr<QObject> object = test.create();
        if (QTest::qExec(object.get(), int(args.size()), args.data()) != 0)
            ++failedClasses;
    }
    return failedClasses;
}

} // namespace testing_support
