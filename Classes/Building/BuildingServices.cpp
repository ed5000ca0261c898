/*
 * Implements five interfaces through which code that knows only abstract layers, floors and
 * accessors reaches the concrete Floor, Building and Ceiling classes. The adapters hold no data: a
 * call checks its floor or building where one is needed, turns the abstract accessor into the
 * transaction the model expects, and forwards. When one of these is absent, the call gives a
 * neutral answer or does nothing. Each adapter type is private to this file and is handed out by a
 * function at the end of its section, which returns one shared instance.
 */
#include "Classes/Building/BuildingServices.h"
#include "Classes/Building/PlanReadingCoder.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/TransactionFloors.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/NodeSurroundingsSeams.h"
#include "Classes/Model/WNCFloorSeams.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"

namespace {
class PlanFloors final : public IPlanFloors {
public:
    QString floorUnique(Floor* floor) override { return floor ? floor->unique() : QString(); }
    FloorRefs* floorRefs(Floor* floor) override { return floor ? &floor->floorRefs() : nullptr; }
    // The layer arrives as its base type, so the cast decides: a null layer, or one that is not a
    // Building, has no selected floor and gives null.
    Floor* selectedFloor(GraphicsLayer* layer) override
    {
        auto* building = dynamic_cast<Building*>(layer);
        return building ? building->selectedFloor() : nullptr;
    }
    fw::Point closeBoundsCenterForItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items) override
    {
        // Floor's calculation takes an fw::Array, so the items are gathered into a temporary one
        // that lives just for this call. An empty vector is passed on as an empty array, and Floor
        // decides what its centre is.
        auto array = fw::make<fw::Array>();
        for (const auto& i : items)
            array->addObject(fw::Value(i));
        return Floor::closeBoundsCenterForItems(*array);
    }
};

class TemplateObjectFloors final : public ITemplateObjectFloors {
public:
    // Returns a borrowed pointer to the floor's own map, not a copy, so changes made through it
    // are changes to the floor.
    fw::Object* roomMap(Floor* floor, RoomMap which) override
    {
        if (!floor)
            return nullptr;
        FloorRefs& refs = floor->floorRefs();
        // Any value other than itemToCGID selects the gap-to-daylight map, so a further RoomMap
        // enumerator would end up there unless this line is extended.
        return which == RoomMap::itemToCGID ? refs.itemToCGIDMap.get() : refs.gapToDaylightMap.get();
    }
    float documentZoomFactor(Floor* floor) override
    {
        IModelDocument* d = floor ? floor->document() : nullptr;
        const float z = d ? d->zoomFactor() : 1.0f;
        // The result is always positive, so a caller can divide by it: a zoom of 0.25 is returned
        // as it is, while 0, a negative value or a missing document gives 1.
        return z > 0 ? z : 1.0f;
    }
    // The implicit conversion to the base class needs the full definition of Building, which
    // callers holding just a forward declaration lack.
    GraphicsLayer* buildingLayer(Building* building) override { return building; }
    void encodeFloor(fw::KeyedArchiver& coder, Floor* floor, const QString& key) override
    {
        coder.encodeObject(fw::Value(static_cast<fw::Object*>(floor)), key);
    }
    Floor* decodeFloor(fw::KeyedUnarchiver& coder, const QString& key) override
    {
        // The floor object is kept by the building's list; the reference here is not retained.
        return coder.decodeObjectOfClass<Floor>(key).get();
    }
    // The coder is asked first, and the floor's own link serves as a fallback for a coder that is
    // no IPlanReadingCoder or that names no building. The result is null when neither source knows
    // one.
    Building* buildingWhileDecoding(fw::KeyedUnarchiver& coder, Floor* floor) override
    {
        auto* reading = dynamic_cast<IPlanReadingCoder*>(&coder);
        Building* building = reading ? reading->buildingBeingRead() : nullptr;
        if (!building && floor)
            building = floor->building();
        return building;
    }
    // Same order as for the building: the document known to the coder wins over the floor's.
    // Whichever is found is then converted to its handle.
    DocumentHandle* documentWhileDecoding(fw::KeyedUnarchiver& coder, Floor* floor) override
    {
        IModelDocument* document = Floor::documentBeingRead(coder);
        if (!document && floor)
            document = floor->document();
        return document ? document->myDocument() : nullptr;
    }
    // The document hands out the unique, so a floor without a document gets a null string and the
    // caller must not use that as an identifier.
    QString nextGapUnique(Floor* floor) override
    {
        IModelDocument* d = floor ? floor->document() : nullptr;
        return d ? d->nextGapUnique() : QString();
    }
    float stackHeightStart(Floor* floor) override { return floor ? floor->stackHeightStart() : 0; }
    // Works inside the caller's transaction when the services carry one, and otherwise borrows one
    // from a local read scope. A result of 0 can mean a real height of 0 as well as a missing
    // floor or accessor.
    float baseHeightAtPoint(fw::Point p, const fw::Dictionary* properties, Floor* floor, AccessorServices* services) override
    {
        AccessorDoc* accessor = WNCAccessorScope::docOf(services);
        // The scope has to be a local of the whole function: an accessor taken from it is still in
        // use in the return statement, so a narrower block would end the scope too early.
        WNCAccessorScope scope(floor, AccessorReason::AdHocRead, false);
        if (!accessor)
            accessor = scope.get();
        return accessor && floor ? BaseHeightAtPoint_Relative(p, properties, floor, *accessor) : 0;
    }
    // Picks its accessor in the same way as baseHeightAtPoint, but measures the floor plane and
    // therefore needs no item properties.
    float floorPlaneHeightAtPoint(fw::Point p, Floor* floor, AccessorServices* services) override
    {
        AccessorDoc* accessor = WNCAccessorScope::docOf(services);
        WNCAccessorScope scope(floor, AccessorReason::AdHocRead, false);
        if (!accessor)
            accessor = scope.get();
        return accessor && floor ? HeightOnFloorPlaneForPoint_Relative(p, floor, *accessor) : 0;
    }
};
}  // namespace

ITemplateObjectFloors& buildingTemplateObjectFloors()
{
    // Constructed on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static TemplateObjectFloors floors;
    return floors;
}

IPlanFloors& buildingPlanFloors()
{
    static PlanFloors floors;
    return floors;
}

namespace {
// The methods that take AccessorServices need an open transaction behind it; without one they fall
// back to a neutral value or leave the model unchanged.
class WNCFloors final : public IWNCFloors {
public:
    IModelDocument* modelDocument(Floor* floor) override { return floor ? floor->document() : nullptr; }
    fw::Object* wallToCeilingMap(Floor* floor) override { return floor ? floor->floorRefs().wallToCeilingMap.get() : nullptr; }
    fw::Object* dockingNode(Floor* floor) override { return floor ? floor->dockingNode() : nullptr; }
    // Null has several causes here: no floor, no transaction, or a lookup that found nothing.
    // Callers cannot tell them apart.
    fw::Object* ceilingForUnique(Floor* floor, const QString& unique, AccessorServices& accessor) override
    {
        AccessorDoc* a = accessor.transaction();
        return floor && a ? floor->getCeilingForUnique(unique, *a) : nullptr;
    }
    // A null item is answered with false, since a dynamic_cast of null yields null.
    bool isCeiling(fw::Object* item) override { return dynamic_cast<Ceiling*>(item) != nullptr; }
    void dragSelectionDependentObjectsAbout(Floor* floor, fw::Point vector, AccessorServices& accessor) override
    {
        if (AccessorDoc* a = accessor.transaction(); floor && a)
            floor->dragSelectionDependentObjectsAbout(vector, *a);
    }
    float extWallForcedOpacity(Building* building, AccessorServices& accessor) override
    {
        AccessorDoc* a = accessor.transaction();
        // Without a building or a transaction the answer is 1, not 0 as for the wall width below.
        return building && a ? building->getCurrentExtWallForcedOpacity(*a) : 1.0f;
    }
    QString brickConfigID(Building* building) override { return building ? building->brickConfigID() : QString(); }
    QString brickStubConfigID(Building* building) override
    {
        return building ? building->brickStubConfigID() : QString();
    }
    float defaultWallWidth(Building* building) override { return building ? building->defaultWallWidth() : 0.0f; }
    QString defaultWallTextureConfigID(Building* building) override
    {
        return building ? building->defaultWallTextureConfigID() : QString("");
    }
    void setBrickTextureWithUndo(Building* building, const fw::Value& configID, AccessorServices& accessor,
                                 bool force) override
    {
        // The write goes through the building's property setter under this key, so key and setter
        // must stay in step with what brickConfigID reads. The force flag is passed on unchanged.
        if (AccessorDoc* a = accessor.transaction(); building && a)
            building->gboUndoSupportSetPropertyValue(configID, "mconfig_id_brickTexture", *a, force);
    }
    void deleteNode(Node* node, AccessorServices& accessor) override
    {
        // Deletion needs the floor-level transaction, unlike the other methods here, which ask for
        // the document-level one. If the accessor has none, the node stays in place.
        if (AccessorFloor* a = accessor.floorTransaction())
            FloorItemFactory::deleteNode(node, *a);
    }
};

// Gives transactions direct access to the model's lists and representatives. The pointers returned
// are borrowed, so the floor or building must outlive their use.
class TransactionFloors final : public ITransactionFloors {
public:
    // Maps a list kind to where the floor keeps it: items, ceilings and ceiling groups are in its
    // FloorRefs, while walls, nodes, gaps and furnitures are in its FloorInternals. The live list
    // is returned, so edits take effect on the floor at once.
    fw::Array* floorList(Floor* floor, FloorList which) override
    {
        if (!floor)
            return nullptr;
        switch (which) {
        case FloorList::Items: return floor->floorRefs().items.get();
        case FloorList::Walls: return floor->floorInternals().walls.get();
        case FloorList::Nodes: return floor->floorInternals().nodes.get();
        case FloorList::Ceilings: return floor->floorRefs().ceilings.get();
        case FloorList::CeilingGroups: return floor->floorRefs().ceilingGroups.get();
        case FloorList::Gaps: return floor->floorInternals().gaps.get();
        case FloorList::Furnitures: return floor->floorInternals().furnitures.get();
        }
        // Reached for a value outside the enumerators. Leaving out a default label lets compilers
        // warn when a new list kind is not handled above.
        return nullptr;
    }
    IModelDocument* document(Floor* floor) override { return floor ? floor->document() : nullptr; }
    Building* building(Floor* floor) override { return floor ? floor->building() : nullptr; }
    QString sourceFloorUnique(Floor* floor) override { return floor ? floor->sourceFloorUnique() : QString(); }
    Floor* asFloor(const fw::Value& value) override { return value.as<Floor>(); }
    fw::Object* asObject(Floor* floor) override { return floor; }
    fw::Array* floors(Building* building) override { return building ? building->floors() : nullptr; }
    Floor* selectedFloor(Building* building) override { return building ? building->selectedFloor() : nullptr; }
    void selectFloor(Building* building, Floor* floor) override
    {
        if (building)
            building->selectFloor(floor);
    }
    GraphicsLayer* layer(Building* building) override { return building; }
    fw::Object* cameraRep(Building* building) override
    {
        return building ? building->buildingRefs().cameraRep.get() : nullptr;
    }
    void setCameraRep(Building* building, fw::Object* cameraRep) override
    {
        // Wrapping the raw pointer in a Ref makes the building a holder of the object, whereas
        // cameraRep() lends it out without passing on a reference.
        if (building)
            building->buildingRefs().cameraRep = fw::Ref<fw::Object>(cameraRep);
    }
    fw::Object* multiSelectionRep(Building* building) override
    {
        return building ? building->buildingRefs().multiSelectionRep.get() : nullptr;
    }
};

// Forwards to the free query functions, which need a document transaction. Without one the result
// is a null reference rather than an empty array, so callers must check it before iterating. The
// node itself is passed on unchecked.
struct BuildingNodeSurroundings final : INodeSurroundings {
    fw::Ref<fw::Array> ceilingsForNode(Node* node, AccessorServices& accessor, Floor* floor) override
    {
        AccessorDoc* a = accessor.transaction();
        return a ? CeilingsForNode(node, *a, floor) : fw::Ref<fw::Array>();
    }
    fw::Ref<fw::Array> ceilingGroupsForNode(Node* node, AccessorServices& accessor, Floor* floor) override
    {
        AccessorDoc* a = accessor.transaction();
        return a ? CeilingGroupsForNode(node, *a, floor) : fw::Ref<fw::Array>();
    }
    fw::Ref<fw::Array> roomsForNode(Node* node, AccessorServices& accessor, Floor* floor) override
    {
        AccessorDoc* a = accessor.transaction();
        return a ? RoomsForNode(node, *a, floor) : fw::Ref<fw::Array>();
    }
};
}  // namespace

ITransactionFloors& buildingTransactionFloors()
{
    static TransactionFloors floors;
    return floors;
}

IWNCFloors& buildingWNCFloors()
{
    static WNCFloors floors;
    return floors;
}

INodeSurroundings& buildingNodeSurroundings()
{
    // Since the adapter has no state of its own, one instance can serve all documents and floors.
    static BuildingNodeSurroundings surroundings;
    return surroundings;
}
