#pragma once
#include <QtCore/QString>

// The program's version as shown to the user and sent with update checks.
QString DomoviaVersionString();
