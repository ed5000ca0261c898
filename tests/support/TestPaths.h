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
