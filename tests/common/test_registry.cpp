#include "test_registry.h"

#include <QStandardPaths>
#include <QStringList>
#include <QTest>

namespace testing_support {

int runRegisteredTests(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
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
