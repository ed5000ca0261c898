#pragma once
// Where this checkout's tests and resources lie. The paths are compiled into TestPaths.cpp alone:
// on every test's compile line they would make each checkout's objects differ in the shared compiler
// cache, and CI's fresh clone would compile every test again.
#include <QtCore/QString>

// The tests/ folder of this checkout.
QString testSourceDir();
// The program's Resources/ folder of this checkout.
QString testResourcesDir();

// Data a test needs from beside the checkout (../shared): skipped in a checkout without it, a
// failure in CI (DOMOVIA_CI set), where a missing folder would let a fault pass unseen.
#define SKIP_WITHOUT_SHARED_DATA(message)                                                                        \
    do {                                                                                                        \
        if (qEnvironmentVariableIsSet("DOMOVIA_CI"))                                                            \
            FAIL() << message << " (DOMOVIA_CI is set: CI must have the shared data)";                          \
        GTEST_SKIP() << message;                                                                                \
    } while (0)
