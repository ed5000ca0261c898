#pragma once
// The sequential archive: one value written as a versioned, typed byte stream, over a
// closed set of kinds (null, booleans, integers, floats, doubles, strings, data, dates,
// points, sizes, rects, ranges, colours, and arrays and dictionaries of these). No class is
// ever named in it, so reading builds nothing but plain values. The byte layout is in
// docs/architecture/archive.md and changes only with a version step.

#include "Platform/Core/Value.h"

namespace fw {

class Archiver {
public:
    static constexpr char Magic[4] = {'F', 'W', 'S', 'A'};
    static constexpr quint8 Version = 1;

    // Empty (and logged) when the value holds something outside the closed set.
    static QByteArray archivedDataWithRootObject(const Value& root, QString* error = nullptr);
};

}  // namespace fw
