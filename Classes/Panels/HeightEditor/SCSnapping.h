#pragma once
// Snapping of a dragged height: while a slider drags a handle, its height jumps onto the heights
// that matter nearby (0, where the drag began, the neighbours' heights at the same place) when it
// comes within 15 cm of one; Shift held turns it off. The manager also gives the slider's track a
// grid at whole multiples of the larger length unit.

#include "Platform/Core/Object.h"

#include <functional>
#include <optional>
#include <vector>

class AccessorDoc;
class ConnectInfo;

class ISCSnapHeightCollector {
public:
    virtual ~ISCSnapHeightCollector() = default;
    virtual void addSnapHeight(float height) = 0;
};

class SCConnectInfoSnapManager : public fw::Object, public ISCSnapHeightCollector {
    FW_OBJECT(SCConnectInfoSnapManager, fw::Object)
public:
    // The kind's own manager for the handle (corner, edge, plane, wall end, whole wall).
    static fw::Ref<SCConnectInfoSnapManager> makeForCInfo(ConnectInfo* cinfo, AccessorDoc& accessor);
    // The grid between the bounds: min, the negative and positive multiples of the unit inside,
    // 0 when strictly inside, max (a bound on the grid appears twice).
    static std::vector<float> gridHeights(float min, float max, float unit);
    // Whether Shift is held now (the live keyboard state; tests put their own).
    static std::function<bool()>& shiftIsHeld();

    void initWithCInfo(ConnectInfo* cinfo, AccessorDoc& accessor);
    ConnectInfo* cinfo() const { return _cinfo; }

    void addSnapHeight(float height) override;
    void beginSnap(AccessorDoc& accessor);
    void endSnap();
    float snapHeight(float height) const;
    bool inSnapping() const;
    bool isOpen() const { return _snapHeights.has_value(); }
    std::vector<float> snapHeights() const { return _snapHeights ? *_snapHeights : std::vector<float>(); }
    const std::vector<float>& gridHeights() const { return _gridHeights; }
    float minHeight() const { return _min; }
    float maxHeight() const { return _max; }

protected:
    virtual void doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc& accessor);

private:
    ConnectInfo* _cinfo = nullptr;  // not retained: the slider holds both
    std::optional<std::vector<float>> _snapHeights;
    std::vector<float> _gridHeights;
    float _min = 0, _max = 0;
};

// The collectors, each for one kind of handle.
class SCNCInfoSnapManager : public SCConnectInfoSnapManager {
    FW_OBJECT(SCNCInfoSnapManager, SCConnectInfoSnapManager)
public:
    // The heights the storey's other rooms and free walls have at the node.
    static void findBySameNodeInOtherEditingStubs(ISCSnapHeightCollector& collector, ConnectInfo* cinfo,
                                                  const QString& nodeUnique);

protected:
    void doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc& accessor) override;
};

class SCLCInfoSnapManager : public SCConnectInfoSnapManager {
    FW_OBJECT(SCLCInfoSnapManager, SCConnectInfoSnapManager)
protected:
    void doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc& accessor) override;
};

class SCCCInfoSnapManager : public SCConnectInfoSnapManager {
    FW_OBJECT(SCCCInfoSnapManager, SCConnectInfoSnapManager)
protected:
    void doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc& accessor) override;
};

class SCFCInfoSnapManager : public SCConnectInfoSnapManager {
    FW_OBJECT(SCFCInfoSnapManager, SCConnectInfoSnapManager)
public:
    static void findByCounterFCInfo(ISCSnapHeightCollector& collector, ConnectInfo* fcinfo, AccessorDoc& accessor);

protected:
    void doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc& accessor) override;
};

class SCHCInfoSnapManager : public SCConnectInfoSnapManager {
    FW_OBJECT(SCHCInfoSnapManager, SCConnectInfoSnapManager)
protected:
    void doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc& accessor) override;
};

// The drag of a height along a vertical plane through the handle that faces the camera: the cursor
// ray (origin, direction) meets the plane, and the meeting point's height is the drag's. No height
// when the ray runs away from the plane, parallel to it, or meets it behind its origin.
struct SCDragVec {
    double x = 0, y = 0, z = 0;
};
std::optional<SCDragVec> scDragPlaneIntersection(const SCDragVec& handle, const SCDragVec& camera,
                                                 const SCDragVec& rayOrigin, const SCDragVec& rayDirection);
