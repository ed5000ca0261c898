/*
 * Holds the version string, which the first launch notice also sends.
 */
#include "Classes/Application/DomoviaVersion.h"

QString DomoviaVersionString() { return QStringLiteral("0.1.0"); }
