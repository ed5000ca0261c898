#pragma once
// Where this checkout's tests and resources lie. The paths are compiled into TestPaths.cpp alone:
// on every test's compile line they would make each checkout's objects differ in the shared compiler
// cache, and CI's fresh clone would compile every test again.
#include <QtCore/QString>

// The tests/ folder of this checkout.
QString testSourceDir();
// The program's Resources/ folder of this checkout.
QString testResourcesDir();
