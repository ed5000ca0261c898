#pragma once
// One room of a floor as found over all walls, virtual ones included: its name, floor and
// ceiling planes (possibly sloped), floor and ceiling materials, the parts shown in 3D and the
// sloped-ceiling triangle. A new ceiling starts from the characteristic it is made with.

#include "Classes/3D/Scene/MeshPIDRegistry.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/CeilingCells.h"
#include "Classes/Building/CeilingSceneSeams.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Model/DisplayedItems.h"
#include "Classes/Model/SFItem.h"

class AccessorDoc;
class Characteristic;
class CeilingGroup;

class Ceiling : public CSelectable, public ISFItem, public IRQItem, public IDisplayedCeiling {
    FW_OBJECT(Ceiling, CSelectable)
public:
    Ceiling();
    bool initWithAccessor(AccessorFloor& accessor, Room* room, Characteristic* characteristic);

    PlaneDesc* floorPlaneDesc() const { return _floorPlane.get(); }
    PlaneDesc* ceilingPlaneDesc() const { return _ceilingPlane.get(); }
    QString floorConfigID() const;
    QString ceilingConfigID() const;
    bool ceilingPartIsVisibleInScene() const;
    bool floorPartIsVisibleInScene() const;
    QStringList nodeUniquesForSCTriangle() const;
    void setNodeUniquesForSCTriangle(const QStringList& uniques) { _triangleNodeUniques = uniques; }
    RoomSurfaceSettings roomSurfaceSettings() const override;
    int configIDUseCount(const QString& configID) override;
    // Height of the ceiling plane relative to the floor's base at a plan point.
    float ceilingHeightAt(const fw::Point& point) const;
    float planeHeightForWalls(bool floorPlane, const fw::Point& at) const override;
    fw::Object* ceilingGroupForWalls(AccessorServices* accessor) override;
    QString validatedNameForWalls() const override { return name(); }

    // The ceiling's group through the floor's ceiling-to-group map.
    QString ceilingGroupUnique() const;
    CeilingGroup* ceilingGroup(AccessorDoc& accessor) const;
    bool isAloneInGroup() const;
    // 1 + the ceiling's place among its group's ceilings (1 when it is not found).
    int indexInCeilingGroup(AccessorDoc& accessor) const;
    // The name under which the sloped-ceiling editor's undo entries show the room.
    QString nameForSCUndo(AccessorDoc& accessor) const;
    // The inspector's entries (the field editors' descriptions) of the ceiling's keys.
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    // "isAloneInGroup": the entries of the ceiling within its room shown only for a room of
    // several ceilings; "properties.shapeModeForCeiling": the height field or the advanced one.
    void fieAdjustToChangeForKeyPath(const QString& keyPath, const fw::Value& value, fw::Object* target,
                                     AccessorServices* accessor);
    void showSCEditorPanel();
    // The room's wall sides that face it take the material ("properties.mconfig_id_wallTexture").
    void changeWallMaterialWithKeyPath(const QString& keyPath, const fw::Value& value, AccessorDoc* accessor);
    // Moves every wall of the room to the side opposite to where they lie on balance, as one undo
    // step; under the live accessor, else one of its own.
    void flipDelta();
    void _flipDelta(AccessorDoc* accessor);
    bool isVirtualCeiling() const;
    QString ceilingHashString() const;
    // The ceiling of the floor whose inner-point path holds the point; of nested ones the later.
    static Ceiling* ceilingForPoint(const fw::Point& point, Floor* floor, AccessorDoc& accessor);

    bool checkPointInObject(fw::Point point) override;
    fw::Rect highlightBounds(float zoomFactor) override { return bounds(zoomFactor); }
    // From the area, whose every drop notes a write.
    void calculateSortLevel(AccessorServices* accessor) override;
    SortLevelInputs sortLevelInputs() const override { return SortLevelInputs::NotedData; }
    void documentDidLoadFirstTime(AccessorServices* accessor) override;
    void documentDidLoadFromDisk(AccessorServices* accessor) override { documentDidLoadFirstTime(accessor); }
    void removeFromDocument(AccessorServices* accessor) override;
    void prepareDelete() override;

    // The virtual key paths of the inspector ("properties.ceilingName", plane texts, ...).
    fw::Value valueForKeyPath(const QString& keyPath) override;
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;

    void storeForecastedCharacteristicBeforeAddingNodeUnique(const QString& nodeUnique) override;
    void storeForecastedCharacteristicBeforeRemovingNodeUnique(const QString& nodeUnique) override;
    fw::Ref<fw::Object> cpdesc() override;

    // The pick ids of the ceiling surface's and the floor surface's meshes, held while the
    // ceiling lives.
    const CeilingMeshPIDSet& meshPIDSet() const { return _meshPIDSet; }
    // The floor and ceiling surfaces in the scene.
    const RoomSurfaceSceneRefs& sceneRefs() const { return _sceneRefs; }
    // The scene side forgets containers that went with their group's nodes.
    RoomSurfaceSceneRefs& sceneRefsForScene() { return _sceneRefs; }
    void constructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void deconstructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    bool hasObjects3D() override { return _sceneRefs.floorContainer || _sceneRefs.ceilingContainer; }
    std::vector<void*> allObjects3D() override;
    void sf_updateVertices(SFContext* context) override;
    void sf_updateFloorMaterial(SFContext* context) override;
    void sf_updateCeilingMaterial(SFContext* context) override;
    void sf_floorStructureDidChange(SFContext* context) override;
    // The exterior pass: the underside of an upper floor takes the building's exterior material.
    void sf_updateExtWallForcedOpacity(SFContext* context) override;
    void rq_invokeAllSceneUpdates(ISFQueue* marker) override;

    // IDisplayedCeiling: the room on its own floor.
    fw::Object* displayedObject() override { return this; }
    QString displayedUnique() override { return unique(); }
    QString displayedFloorUnique() override { return floorUnique(); }
    PlaneDesc* displayedFloorPlane() override { return floorPlaneDesc(); }
    PlaneDesc* displayedCeilingPlane() override { return ceilingPlaneDesc(); }
    Triangulation* displayedTriangulation() override { return triangulation(); }
    bool displayedContainsPoint(fw::Point point) override { return containsPoint(point); }
    QString displayedFloorConfigID() override { return floorConfigID(); }
    QString displayedCeilingConfigID() override { return ceilingConfigID(); }
    bool displayedFloorPartIsVisible() override { return floorPartIsVisibleInScene(); }
    bool displayedCeilingPartIsVisible() override { return ceilingPartIsVisibleInScene(); }
    int32_t displayedPickId(bool floorSide) override { return floorSide ? _meshPIDSet.floorId : _meshPIDSet.ceilingId; }

protected:
    NodeStubList _tryToBuildInnerPoints() override;
    bool innerPointsEncloseNothing() override;

private:
    void _addStandardProperties(Characteristic* characteristic);
    // A written key that the scene shows (materials, planes, visible parts) queues its update.
    void _queueSceneUpdateForKeyPath(const QString& keyPath);
    MLine _sideLine(Wall* wall) const;

    fw::Ref<PlaneDesc> _floorPlane, _ceilingPlane;
    QStringList _triangleNodeUniques;
    RoomSurfaceSceneRefs _sceneRefs;
    CeilingMeshPIDSet _meshPIDSet;
};

// Ceiling::ceilingForPoint for many points while the floor's ceilings stand still (placing every
// room's bulbs): the ceilings are sorted into cells of the plan once, each point looks at its cell.
// Kept across updates, it is brought to the floor's list by comparing it with the ceilings it
// holds (the ones that came are filed, the ones that went taken out) and files again only the
// ceilings filed where the corners of ceilings changed.
class CeilingPointFinder {
public:
    CeilingPointFinder(Floor* floor, AccessorDoc& accessor);
    Ceiling* ceilingForPoint(const fw::Point& point) const;
    // The floor's ceilings as they are now, where only those filed in one of the areas (closed
    // rectangles) can have other corners than when it was made or last brought up. False, and
    // nothing changed, when the list did not keep the order of the ceilings that stay (or too
    // many went, or the ceilings that came since it was made outnumber those it was made with or
    // would be kept for every point: cells sized for few would test each point against many):
    // it is made again then.
    bool bringUp(Floor* floor, AccessorDoc& accessor, const std::vector<fw::Rect>& changedAreas);
    // How many ceilings the last bringing up read the corners of, and the ceilings a point is
    // tested against (in list order); for tests.
    size_t lastReread() const { return reread_; }
    std::vector<Ceiling*> candidatesAt(const fw::Point& point) const;

private:
    void make(fw::Array* list);
    // The list's items in order with their places in ceilings_ (-1 for an item of another kind);
    // held, so that no item made after one went can take its address and pass for it.
    std::vector<std::pair<fw::Ref<fw::Object>, qint64>> items_;
    std::vector<Ceiling*> ceilings_;  // in list order; null where one went
    std::vector<fw::Rect> filed_;     // the corner box each was filed with
    size_t gone_ = 0;
    size_t reread_ = 0;
    size_t madeWith_ = 0;      // the ceilings it was made with
    size_t cameSince_ = 0;     // the ceilings filed since
    size_t everywhereMade_ = 0;  // the ceilings kept for every point when made
    CeilingCells cells_;  // positions in ceilings_
};
