#pragma once
// Reads the sequential archive of fw::Archiver. The data is outside input: every length is
// checked against what is left, nesting is bounded, and a broken stream is an error.

#include "Platform/Core/Value.h"

namespace fw {

class Unarchiver {
public:
    static constexpr int MaximumDepth = 512;

    // Null (and logged) when the data is not a readable archive.
    static Value unarchiveObjectWithData(const QByteArray& data, QString* error = nullptr);
};

}  // namespace fw
