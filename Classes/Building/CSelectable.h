#pragma once
// The plan items derived from rooms: a ceiling (a room over all walls) and a ceiling group (a
// room over the real walls, the named room). Each wraps one room for its whole life and derives
// from it, lazily and cached: the triangulation, the inner corners on the room side of the
// walls, the outlines for hit tests and membership, the line that carries the room's name, and
// the area with its text in the user's area unit. Room surfaces are rebuilt from the walls
// after loading and never archived.

#include "Classes/Base/MLine.h"
#include "Classes/Base/PlanPolygon.h"
#include "Classes/Base/PreferenceListeners.h"
#include "Classes/Building/Room.h"
#include "Classes/Building/Triangulation.h"
#include "Classes/Model/IRoomMaps.h"
#include "Classes/Model/Selectable.h"

#include <optional>
#include <utility>

class AccessorFloor;
class Node;
class Poly;
class Wall;

// What a characteristic copies of a room surface (a ceiling group has only its name).
struct RoomSurfaceSettings {
    QString floorConfigID, ceilingConfigID, floorPlaneDescStr, ceilingPlaneDescStr;
    QStringList nodeUniquesForSCTriangle;
    std::optional<bool> ceilingPartIsVisibleInScene, floorPartIsVisibleInScene;
};

// The line across the room on which the plan centres the name and area texts.
class CeilingDetails {
public:
    CeilingDetails() = default;  // empty
    explicit CeilingDetails(const MLine& line);
    bool isEmpty() const { return !_line; }
    MLine line() const;  // two zero points (logged) when empty
    QString ceilingDetailsDescription() const;

private:
    std::optional<MLine> _line;
};

class CSelectable : public Selectable, public IPreferenceListener<AreaUnitPreference>, public ITriangulationSource, public RoomChangeListener, public IRoomSurfaceChange,
                    public IWallSideRoom {
    FW_OBJECT(CSelectable, Selectable)
public:
    ~CSelectable() override;

    Room* room() const { return _room.get(); }
    QString unique() override { return _room ? _room->unique() : QString(); }
    QString name() const;
    virtual RoomSurfaceSettings roomSurfaceSettings() const { return {}; }
    // The mean of the room's node origins.
    virtual fw::Point centerPoint() const;

    // What walls read of the room on their side.
    QString floorConfigIDForWalls() const override { return roomSurfaceSettings().floorConfigID; }
    QString ceilingConfigIDForWalls() const override { return roomSurfaceSettings().ceilingConfigID; }
    float planeHeightForWalls(bool, const fw::Point&) const override;
    bool roomContainsPointForGaps(const fw::Point& point) override;
    bool triangleForWallNodeUniques(const QString& unique1, const QString& unique2, double* area, fw::Point* centre) override;

    // Cached derivations.
    Triangulation* triangulation() override;
    bool hasTriangles();
    bool roomIsValid() override;
    const NodeStubList& innerPoints() override;
    const PlanPolygon* separationPath();  // null for fewer than three walls
    const CeilingDetails& ceilingDetails();
    float area();
    QString areaString();

    // Plan geometry.
    const PlanPolygon& innerPointPath();  // kept until the corners change
    bool containsPoint(const fw::Point& point);  // NaN points are never inside
    fw::Rect closeBounds() override;
    // The lowest floor and the highest ceiling height of the room over its outline corners,
    // above the floor's base (0 without planes).
    virtual void wncGetMinHeight(float* minHeight, float* maxHeight, AccessorServices* accessor);
    // Over the outline's bounding rectangle (the zero rectangle without one), between those heights.
    AABB calculateAABB(AccessorServices* accessor) override;
    // The rounded rectangle around the room's node origins.
    fw::Rect bounds(float zoomFactor) override;
    fw::Rect outerBounds();
    fw::Point balancePoint();
    std::vector<fw::Object*> gapsAttachedToRoomWalls() const;
    INodeStub* innerPointForNodeUnique(const QString& unique);
    // The rectangle around the text at the middle of the name line.
    fw::Rect invalForCeilingDetails();

    // Change notices.
    void nodeWasAdded(IRoomNode* node, Room* room) override;
    void nodeWasRemoved(IRoomNode* node, Room* room) override;
    void triangulationDidChange(Triangulation* triangulation) override;
    void triangulationDidReload(Triangulation* triangulation) override;
    void _handleWNCChange() override;
    void _handleWNCChangeWithoutSceneUpdates();
    // The area unit changed: the area text is stale.
    void areaUnitDidChange();
    void registerItemKVO() override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change, void* context) override;
    void preferenceDidChange(AreaUnitPreference) override;
    void unregisterItemKVO() override;
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;

    // The forecasts stored under the room's unique after a node is inserted or removed.
    virtual void storeForecastedCharacteristicBeforeAddingNodeUnique(const QString& nodeUnique) = 0;
    virtual void storeForecastedCharacteristicBeforeRemovingNodeUnique(const QString& nodeUnique) = 0;

    // As a selectable.
    bool isBackgroundObject() const { return true; }
    bool checkObjectInRect(fw::Rect) override { return false; }
    bool isWNCSelectable() override { return true; }
    void translateAbout(fw::Point) override {}
    bool keyPathHasEffectOnTransform3D(const QString& keyPath) override;
    bool keyPathHasEffectOnModel3D(const QString& keyPath) override { return keyPathHasEffectOnTransform3D(keyPath); }
    fw::Ref<fw::Object> cpdesc() override;
    fw::Ref<fw::Object> cpdesc(AccessorServices*) override { return cpdesc(); }
    // Room surfaces are found again from the walls: coding them is refused.
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;

    // Whether the room's corners moved since the wall sides were last checked; asking clears it.
    bool takeWallSidesToCheck() { return std::exchange(_wallSidesToCheck, false); }

protected:
    CSelectable();
    bool initWithAccessor(AccessorFloor& accessor, Room* room);
    // The subclass's corners; a count other than the room's node count falls back to the nodes.
    virtual NodeStubList _tryToBuildInnerPoints() = 0;
    // The node shared by a room wall and the next one.
    static Node* _sharedNode(Wall* wall, Wall* next, const char* function);
    std::vector<Wall*> _roomWalls() const;
    bool _nodeAtBreakBetweenWall(Wall* wall1, Wall* wall2, Node* node);
    void _dropGeometry();
    // Tells the floor's record that what the storey stack reads of the surface may have changed.
    void _noteChange();
    Floor* _floorOrAccessorFloor() const;

private:
    // The name line through the best triangle (null when neither scan finds a line long enough).
    std::optional<MLine> _detailsForPoly(const Poly& poly);
    static float _rankingForPoly(const Poly& poly);
    // The best-ranked triangle; ties keep the earlier one.
    static const Poly* _bestPoly(const Triangulation& triangulation);
    // Whether the name, drawn at the document's zoom, fits on the line.
    bool _lineIsLongEnoughForName(const MLine& line);
    void _rebuildCeilingDetails(Triangulation* triangulation);
    NodeStubList _buildInnerPoints();
    std::optional<PlanPolygon> _buildSeparationPath();

    fw::Ref<Room> _room;
    fw::Ref<Triangulation> _triangulation;
    int _roomValidity = -1;
    std::optional<NodeStubList> _innerPoints;
    // Built from the same corners as they are (each frame asks every room whether the camera is in it).
    std::optional<PlanPolygon> _innerPointPath;
    std::optional<std::optional<PlanPolygon>> _separationPath;
    std::optional<CeilingDetails> _ceilingDetails;
    std::optional<float> _area;
    void dropArea();
    std::optional<QString> _areaString;
    // The bounds of the room's nodes with the write stamp of each node's properties when they
    // were worked out: a node moved (or a list of other nodes) makes them stale.
    struct NodeStamp {
        const Node* node = nullptr;
        quint64 stamp = 0;
    };
    std::optional<fw::Rect> _nodeBounds;
    std::vector<NodeStamp> _nodeBoundsStamps;
    bool _nodeBoundsHold() const;
    bool _observesAreaUnit = false;
    bool _wallSidesToCheck = true;
};
