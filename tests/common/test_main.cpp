/*
 * Starts a console Qt application in the C locale, then runs the registered test classes.
 */
#include "test_registry.h"

#include <QCoreApplication>
#include <QLocale>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    return testing_support::runRegisteredTests(argc, argv);
}
