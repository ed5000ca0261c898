#pragma once
// The maker's shared framework, a library of its own that links only the platform layer.

#include <QtCore/QString>

namespace OrvaneKit {

// The framework's version, as the application reports it.
QString frameworkVersion();

}  // namespace OrvaneKit
