#include "tests/support/TestPaths.h"

QString testSourceDir() { return QStringLiteral(DOMOVIA_TEST_SOURCE_DIR); }

QString testResourcesDir() { return QStringLiteral(DOMOVIA_RESOURCES_DIR); }
