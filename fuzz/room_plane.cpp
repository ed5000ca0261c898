// Room plane texts as room characteristics keep them ("n.x;n.y;n.z;d"): any text reads (a
// malformed or non-finite one keeps the plane there was), heights and moves stay finite, and
// what reads writes and reads back the same.

#include "Classes/Building/PlaneDesc.h"
#include "Platform/Core/Log.h"

#include <QtCore/QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
bool finitePlane(const MPlane& p)
{
    return std::isfinite(p.normal.x) && std::isfinite(p.normal.y) && std::isfinite(p.normal.z) && std::isfinite(p.d);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fw::LogCapture quiet;
    quiet.clear();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    fw::Ref<PlaneDesc> desc = PlaneDesc::planeDescWithHeight(250);
    desc->updateWithEncodeString(text);
    if (!finitePlane(desc->plane()))
        std::abort();
    (void)desc->encodeStringRoundedToInts();
    (void)PlaneDesc::encodeString(text, desc->encodeString());

    // The written form reads back as the same plane, to the precision it is written in.
    fw::Ref<PlaneDesc> again = PlaneDesc::planeDescWithEncodeString(desc->encodeString());
    if (again->encodeString() != desc->encodeString())
        std::abort();

    // Moving and tilting either refuses (no heights) or leaves a finite plane.
    desc->moveHeightAboutDelta(12.5f);
    desc->setPt(fw::Point(100, 50), 240);
    desc->moveAboutDelta(-3, {fw::Point(0, 0), fw::Point(100, 0), fw::Point(0, 100)});
    if (!finitePlane(desc->plane()))
        std::abort();
    return 0;
}
