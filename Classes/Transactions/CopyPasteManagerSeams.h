#pragma once
// What the copy descriptions and the copy-paste manager need of the building, its floors and
// room surfaces, the item factory and the plan view, which stand above this layer. Reached with
// fw::Seam<ICPBuilding>::get() and installed at the composition root; until then its absent()
// default does nothing visible and logs once.

#include "Classes/Model/ICharacteristicCache.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

class AccessorDoc;
class AccessorFloor;
class Building;
class Floor;
class GraphicsView;
class ICharacteristicCache;
class IModelDocument;
class Node;
class Wall;

struct ICPBuilding {
    virtual ~ICPBuilding() = default;

    // Floors.
    virtual Floor* floorForUnique(Building* building, const QString& unique) = 0;
    // The unique of the floor directly above or below; null when there is none.
    virtual QString overlyingFloorUnique(Building* building, const QString& floorUnique) = 0;
    virtual QString underlyingFloorUnique(Building* building, const QString& floorUnique) = 0;
    // Sorts the floors into the building's current order, lowest first.
    virtual void sortFloorsInCurrentOrder(Building* building, std::vector<Floor*>& floors) = 0;
    virtual void setDockingNode(Floor* floor, fw::Object* node) = 0;
    virtual fw::Rect closeBoundsForWNCItemsInItems(const fw::Array& items) = 0;
    // The selection without what a deletion must leave alone (the camera, inner rooms).
    virtual fw::Ref<fw::Array> filteredForDeleting(const fw::Array& items) = 0;

    // Room surfaces: ceilings and ceiling groups.
    virtual bool isRoomSurface(fw::Object* item) = 0;
    virtual bool isExactlyCeiling(fw::Object* item) = 0;
    virtual bool isCeilingGroup(fw::Object* item) = 0;
    virtual std::vector<Node*> roomNodes(fw::Object* surface) = 0;
    virtual std::vector<Wall*> roomWalls(fw::Object* surface) = 0;
    virtual QString roomUniqueWithNodeUniques(const QStringList& uniques) = 0;
    // The ceilings of the floor whose room holds the wall or the node.
    virtual fw::Ref<fw::Array> ceilingsForWall(Wall* wall, AccessorDoc& accessor, Floor* floor) = 0;
    virtual fw::Ref<fw::Array> ceilingsForNode(Node* node, AccessorDoc& accessor, Floor* floor) = 0;

    // Characteristic caches (what the user set on rooms, by room unique).
    virtual fw::Ref<ICharacteristicCache> makeCharacteristicCache(IModelDocument* document) = 0;

    // The item factory; each answers the new item or null.
    virtual fw::Object* createNode(const fw::Dictionary* properties, const QString& unique, AccessorFloor& accessor) = 0;
    virtual fw::Object* createWall(Node* origin, Node* destination, const fw::Dictionary* properties, bool isVirtualWall,
                                   AccessorFloor& accessor) = 0;
    virtual fw::Object* createGap(bool isDoor, fw::Point origin, const fw::Dictionary* properties, const QString& name,
                                  const QString& incompletePath, const fw::Dictionary* mconfigIDMapping, Wall* wall,
                                  AccessorFloor& accessor) = 0;
    virtual fw::Object* createFurniture(const QString& incompletePath, const fw::Dictionary* properties,
                                        const QString& name, fw::Point origin, const fw::Dictionary* mconfigIDMapping,
                                        bool isImported, bool isStair, fw::Object* sketchImageGray,
                                        fw::Object* sketchImageBlue, AccessorFloor& accessor) = 0;
    virtual void deleteItems(const fw::Array& items, AccessorFloor& accessor) = 0;
    virtual void deleteSelectedItems(AccessorFloor& accessor) = 0;

    // The plan view.
    virtual bool viewBlocksDeleting(GraphicsView* floorView) = 0;
    virtual void hideAlignHandle(GraphicsView* floorView) = 0;
    virtual void focusItems(GraphicsView* floorView, const fw::Array& items, bool preserveAfterOptRectChange) = 0;

    static ICPBuilding& absent();
};

// The undo steps of cutting and deleting plan items (the editor's delete commands).
struct ICPUndoDelete {
    virtual ~ICPUndoDelete() = default;
    virtual void prepareUndoCut(const fw::Array& items, AccessorDoc& accessor) = 0;
    virtual void prepareUndoDelete(const fw::Array& items, AccessorDoc& accessor) = 0;
    static ICPUndoDelete& absent();
};
