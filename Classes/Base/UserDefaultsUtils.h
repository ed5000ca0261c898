#pragma once
// Integer defaults written at start-up when missing, each set under its own prefix
// (the snapping options, the options of each 2D render style).

#include "Platform/Core/Dictionary.h"

class UserDefaultsUtils {
public:
    // For every key, writes the number's integer value under "<prefix>_<key>" when the standard
    // user defaults have no object there; existing entries are never changed.
    static void ensureEntries(const fw::Dictionary& entries, const QString& prefix);
};
