#include "scoped_runtime_dir.h"
#include "test_registry.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : QByteArray("offscreen"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    // The session guards of every test, and of every program a test starts,
    // in a session folder of this run's own, gone when the run ends.
    const ScopedRuntimeDir session;
    return testing_support::runRegisteredTests(argc, argv);
}
