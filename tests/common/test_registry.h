#pragma once
// Several QtTest classes share one executable per area: each class registers
// itself here and the common main runs them all.

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

struct RegisteredTest {
    const char *name;
    TestFactory create;
};

inline std::vector<RegisteredTest> &registeredTests()
{
    static std::vector<RegisteredTest> tests;
    return tests;
}

inline bool registerTest(const char *name, TestFactory create)
{
    registeredTests().push_back({ name, std::move(create) });
    return true;
}

// Runs every registered class (or only those named by the first argument,
// "ClassA,ClassB"); returns the number of failed classes.
int runRegisteredTests(int argc, char **argv);

} // namespace testing_support

#define ZEGARNIK_TEST(Class)                                                                                 \
    static const bool Class##Registered                                                                      \
        = testing_support::registerTest(#Class, [] { return std::unique_ptr<QObject>(new Class); })
