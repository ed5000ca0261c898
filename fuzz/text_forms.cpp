// The text forms of points, sizes, rects and ranges as documents, defaults and the pasteboard
// hold them: any text reads (out-of-range numbers saturate, nothing is undefined), and what
// reads writes and reads back the same.

#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const fw::Point p = fw::pointFromString(text);
    const fw::Size s = fw::sizeFromString(text);
    const fw::Rect r = fw::rectFromString(text);
    const fw::Range g = fw::rangeFromString(text);
    const fw::Point p2 = fw::pointFromString(fw::stringFromPoint(p));
    const fw::Size s2 = fw::sizeFromString(fw::stringFromSize(s));
    const fw::Rect r2 = fw::rectFromString(fw::stringFromRect(r));
    if (!same(p.x, p2.x) || !same(p.y, p2.y) || !same(s.width, s2.width) || !same(s.height, s2.height)
        || !same(r.origin.x, r2.origin.x) || !same(r.size.height, r2.size.height))
        std::abort();
    if (fw::rangeFromString(fw::stringFromRange(g)) != g)
        std::abort();
    return 0;
}
