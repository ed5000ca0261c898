#pragma once
// A wall without substance: a line between two nodes that divides an area into two rooms. It has
// zero width, no outline corners, is drawn and hit as a thin line and, in 3D, shows only the steps
// between the two rooms' floors and ceilings.

#include "Classes/Model/Wall.h"

class VirtualWall : public Wall {
    FW_OBJECT(VirtualWall, Wall)
public:
    using Wall::addStandardProperties;
    using Wall::checkPointInObject;
    VirtualWall* initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, Node* originNode,
                                  Node* destinationNode);
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;

    bool isVirtualWall() const override { return true; }
    float lineWidth() const override { return 0; }
    int wallType() override { return isFreeWall() ? 4 : 3; }
    bool selectableHasMeshes() override { return false; }
    bool canDisplayHeightInFieWNCHeight() override { return false; }
    int configIDUseCount(const QString&) override { return 0; }
    bool affectsAnyMeshes() { return isFreeWall(); }
    void calculateSortLevel(AccessorServices* accessor) override;
    SortLevelInputs sortLevelInputs() const override { return SortLevelInputs::Class; }
    void addStandardProperties(AccessorServices* accessor) override;
    void fieAdjustToChangeForKeyPath(const QString&, const fw::Value&, fw::Object*, AccessorServices*) override {}

    // Lines and corners.
    MLine originLine() override;
    MLine destinationLine() override;
    MLine leftLine() override;
    MLine rightLine() override;
    MLine centralLine() override;
    uint64_t faceLinesState() const override;
    IntersectionList intersections(const IntersectionCacheCombination* combination) override;

    // Hit tests and bounds.
    fw::BezierPath* intersectionPath() override { return nullptr; }
    bool checkPointInObject(fw::Point point, int hitMode) override;
    bool checkObjectInRect(fw::Rect rect) override;
    void updateIsUnderCursor(fw::Point point) override;
protected:
    void _rebuildBounds() override;
public:
    fw::Rect closeBounds() override;

    // Materials.
    QString leftConfigID() override;
    QString rightConfigID() override;
    QString topConfigID() override;
    QString bottomConfigID() override;
    QString lowerLeftConfigID(AccessorServices* accessor);
    QString upperLeftConfigID(AccessorServices* accessor);
    QString lowerRightConfigID(AccessorServices* accessor);
    QString upperRightConfigID(AccessorServices* accessor);
    static bool lowerLeftVisible(VirtualWall* wall, AccessorServices* accessor);
    static bool lowerRightVisible(VirtualWall* wall, AccessorServices* accessor);
    static bool upperLeftVisible(VirtualWall* wall, AccessorServices* accessor);
    static bool upperRightVisible(VirtualWall* wall, AccessorServices* accessor);
    bool displayedStripIsVisible(int strip, AccessorServices* accessor) override;
    void wncGetMinHeight(float* minHeight, float* maxHeight, AccessorServices* accessor) override;
    // Over its close bounds, from the floor's base up to the higher of its two nodes.
    AABB calculateAABB(AccessorServices* accessor) override;

    // Scene feed.
    void sf_floorStructureDidChange(SFContext*) override {}
    void sf_updateExtWallForcedOpacity(SFContext*) override {}
    void sf_updateLeftMaterial(SFContext* context) override;
    void sf_updateRightMaterial(SFContext* context) override;
    void sf_changeCGIDsOnLeftSide(SFContext* context) override;
    void sf_changeCGIDsOnRightSide(SFContext* context) override;
    void collectInspectorObjects(const fw::Value& objectNodeSet) override;
    void collectInspectorSubNodes(const fw::Value& objectNodeSet, fw::Object* ceiling) override;

private:
    MLine _line();
    // The four faces' visibility from the side rooms' heights at the centre (lower left, lower
    // right, upper left, upper right).
    static std::array<bool, 4> _faceVisibility(VirtualWall* wall, AccessorServices* accessor);
    QString _sideConfig(bool left, const char* key, AccessorServices* accessor);
};
