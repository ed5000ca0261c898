/*
 * Hands out cursor descriptors. The fixed kinds live in one lazily built instance whose members
 * init fills once, while rotation and resize descriptors are made anew for each request because
 * they carry an angle. The static getters go through _shared, so the first call to one of them
 * builds the whole fixed set. Two free functions map handle indexes to edge angles and angles to
 * edge names.
 */
#include "Classes/Base/CursorFactory.h"

#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(CursorFactory, fw::Object, fw::NotArchivable)

template <class T>
static fw::Ref<ICursorDesc> made()
{
    auto d = fw::make<T>();
    // Decided at compile time, so one helper serves kinds with a callable init(), such as
    // CursorDescZoomIn, which builds its cursor there, as well as kinds without one.
    if constexpr (requires { d->init(); })
        d->init();
    return d;
}

void CursorFactory::init()
{
    _descUndefined = made<CursorDescUndefined>();
    _descArrow = made<CursorDescArrow>();
    _descOpenHand = made<CursorDescOpenHand>();
    _descClosedHand = made<CursorDescClosedHand>();
    _descLockedHand = made<CursorDescLockedHand>();
    _descCrosshair = made<CursorDescCrosshair>();
    _descZoomIn = made<CursorDescZoomIn>();
    _descZoomOut = made<CursorDescZoomOut>();
    _descNoZoom = made<CursorDescNoZoom>();
}

CursorFactory* CursorFactory::_shared()
{
    // Lives until the process ends.
    static CursorFactory* shared = [] {
        auto f = fw::make<CursorFactory>();
        // Runs inside the static's initialiser, which C++ executes once even if several threads
        // make the first call, so no caller sees unfilled members.
        f->init();
        return f.leak();
    }();
    return shared;
}

fw::Ref<ICursorDesc> CursorFactory::cursorDescUndefined() { return _shared()->_descUndefined; }
fw::Ref<ICursorDesc> CursorFactory::cursorDescArrow() { return _shared()->_descArrow; }
fw::Ref<ICursorDesc> CursorFactory::cursorDescOpenHand() { return _shared()->_descOpenHand; }
fw::Ref<ICursorDesc> CursorFactory::cursorDescClosedHand() { return _shared()->_descClosedHand; }
fw::Ref<ICursorDesc> CursorFactory::cursorDescLockedHand() { return _shared()->_descLockedHand; }
fw::Ref<ICursorDesc> CursorFactory::cursorDescCrosshair() { return _shared()->_descCrosshair; }
fw::Ref<ICursorDesc> CursorFactory::cursorDescZoomIn() { return _shared()->_descZoomIn; }
fw::Ref<ICursorDesc> CursorFactory::cursorDescZoomOut() { return _shared()->_descZoomOut; }
fw::Ref<ICursorDesc> CursorFactory::cursorDescNoZoom() { return _shared()->_descNoZoom; }

fw::Ref<ICursorDesc> CursorFactory::cursorDescRotateWithRotation(float rotation)
{
    auto d = fw::make<CursorDescRotate>();
    d->initWithRotationOfItem(rotation);
    return d;
}

fw::Ref<ICursorDesc> CursorFactory::cursorDescResizeWithRotation(float rotation, float edge)
{
    auto d = fw::make<CursorDescResize>();
    // With edge 225 from edgeForIndex(3), an item turned by 30 degrees gets 30 + 225 = 255.
    d->initWithRotationOfItem(rotation, edge);
    return d;
}

float edgeForIndex(unsigned handleIndex)
{
    switch (handleIndex) {
    case 0:
        return 45;
    case 1:
        return 315;
    case 2:
        return 135;
    case 3:
        return 225;
    default:
        fw::logf("%s - %@ : %i", "edgeForIndex", QString("unsupported pHandleIndex"), handleIndex);
        // 0 differs from the four corner angles, yet edgeNameForAngle still has a name for it,
        // Edge_North.
        return 0;
    }
}

QString edgeNameForAngle(float angle)
{
    // NaN and infinity must leave here, because converting them to int below is undefined
    // behaviour.
    if (!std::isfinite(angle))
        return "undefined";
    // Angles are rounded but not folded: 44.6 becomes 45 and gives Edge_NorthWest, while 44.4, 360
    // and -45 give "undefined".
    switch (int(std::round(angle))) {
    case 0:
        return "Edge_North";
    case 45:
        return "Edge_NorthWest";
    case 90:
        return "Edge_West";
    case 135:
        return "Edge_SouthWest";
    case 180:
        return "Edge_South";
    case 225:
        return "Edge_SouthEast";
    case 270:
        return "Edge_East";
    case 315:
        return "Edge_NorthEast";
    default:
        return "undefined";
    }
}
