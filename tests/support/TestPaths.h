#pragma once
// Where this checkout's tests and resources lie. The paths are compiled into TestPaths.cpp alone:
// on every test's compile line they would make each checkout's objects differ in the shared compiler
// cache, and CI's fresh clone would compile every test again.
#include <QtCore/QString>
#include <QtCore/QStringList>

// The tests/ folder of this checkout.
QString testSourceDir();
// The program's Resources/ folder of this checkout.
QString testResourcesDir();
// The files below a folder of this checkout (relative to its root: "Classes") whose names match one
// of the patterns, as absolute paths.
QStringList checkoutFilesUnder(const QString& folder, const QStringList& patterns);

// Data a test needs from beside the checkout (../shared): skipped in a checkout without it, a
// failure in CI (DOMOVIA_CI set), where a missing folder would let a fault pass unseen.
#define SKIP_WITHOUT_SHARED_DATA(message)                                                                        \
    do {                                                                                                        \
        if (qEnvironmentVariableIsSet("DOMOVIA_CI"))                                                            \
            FAIL() << message << " (DOMOVIA_CI is set: CI must have the shared data)";                          \
        GTEST_SKIP() << message;                                                                                \
    } while (0)
