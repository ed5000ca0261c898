#include "OrvaneKit/OrvaneKit.h"

namespace OrvaneKit {

QString frameworkVersion() { return QStringLiteral("0.1"); }

}  // namespace OrvaneKit
