#pragma once
// The one place the system gets cursor descriptors from: shared descriptors of the fixed kinds,
// new ones for rotations and resize edges; and the edge angles of resize handles.

#include "Classes/Base/CursorDesc.h"

class CursorFactory : public fw::Object {
    FW_OBJECT(CursorFactory, fw::Object)
public:
    static fw::Ref<ICursorDesc> cursorDescUndefined();
    static fw::Ref<ICursorDesc> cursorDescArrow();
    static fw::Ref<ICursorDesc> cursorDescOpenHand();
    static fw::Ref<ICursorDesc> cursorDescClosedHand();
    static fw::Ref<ICursorDesc> cursorDescLockedHand();
    static fw::Ref<ICursorDesc> cursorDescCrosshair();
    static fw::Ref<ICursorDesc> cursorDescZoomIn();
    static fw::Ref<ICursorDesc> cursorDescZoomOut();
    static fw::Ref<ICursorDesc> cursorDescNoZoom();
    static fw::Ref<ICursorDesc> cursorDescRotateWithRotation(float rotation);
    static fw::Ref<ICursorDesc> cursorDescResizeWithRotation(float rotation, float edge);

    void init();

private:
    static CursorFactory* _shared();
    fw::Ref<ICursorDesc> _descUndefined;
    fw::Ref<ICursorDesc> _descArrow;
    fw::Ref<ICursorDesc> _descOpenHand;
    fw::Ref<ICursorDesc> _descClosedHand;
    fw::Ref<ICursorDesc> _descLockedHand;
    fw::Ref<ICursorDesc> _descCrosshair;
    fw::Ref<ICursorDesc> _descZoomIn;
    fw::Ref<ICursorDesc> _descZoomOut;
    fw::Ref<ICursorDesc> _descNoZoom;
};

// Resize-handle index (0 north-west, 1 north-east, 2 south-west, 3 south-east) to its edge angle
// (45, 315, 135, 225); another index logs and gives 0.
float edgeForIndex(unsigned handleIndex);
// "Edge_North" … "Edge_NorthEast" for the angle rounded to whole degrees, else "undefined".
QString edgeNameForAngle(float angle);
