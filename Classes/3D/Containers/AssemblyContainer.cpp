/*
 * Builds a separate 3D copy of the levels a controller displays and paints it by selection and
 * floor. Construct creates the nodes from the bottom of their dependencies up: mirror planes,
 * walls, corner nodes, ceiling groups, ceilings, openings, stairs, furniture. Each container is
 * entered by its unique in the record of its floor, and the later repaint and the lookups find it
 * there. Faces outside the selection get flat-coloured substitutes, cached per configuration and
 * taken out of the material table on destruction. The two subclasses at the end differ only in the
 * opacity they force on each face.
 */
#include "Classes/3D/Containers/AssemblyContainer.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/DisplayingStubs.h"
#include "Classes/3D/Containers/CeilingGroupContainer.h"
#include "Classes/3D/Containers/FurnitureContainer.h"
#include "Classes/3D/Containers/GapContainer.h"
#include "Classes/3D/Containers/NodeContainer.h"
#include "Classes/3D/Containers/StairContainer.h"
#include "Classes/3D/Containers/StairScene.h"
#include "Classes/3D/Containers/TemplateObjectScene.h"
#include "Classes/3D/Containers/VirtualWallContainer.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <algorithm>

FW_DEFINE_CLASS(AssemblyLevel, fw::Object, fw::NotArchivable)
FW_SEAM_NAME(IAssemblyMaterials);

namespace {
// A provider that does no work. With it an unselected face gets a null substitute, and since
// PropertyWriter skips null materials, such a face keeps the material it already has.
struct AbsentAssemblyMaterials final : IAssemblyMaterials {
    MConfig* addFlatColouredCopy(MaterialConfig*, MConfig*, float, float, float, AccessorDoc*) override
    {
        // The null returned here is never cached by ConvertMConfig, so this line is logged again
        // for each unselected face that asks.
        fw::logMissing("-[TempMConfig initWithMConfig:doRemoveRef:doCopyConfigID:doIncrementName:accessor:]");
        return nullptr;
    }
    void removeConfigs(MaterialConfig*, const std::vector<MConfig*>&) override
    {
        fw::logMissing("-[MaterialConfig removeConfigs:]");
    }
};

// The maps are keyed by unique, so finding a node means walking the values and comparing
// addresses; the cost grows with the number of containers. The cast to the base needs each
// container's full type, not just a forward declaration.
template <class Map>
bool containsNode(const Map& map, ObjectNode* node, QString* outUnique)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (static_cast<ObjectNode*>(it.value()) == node) {
            // The out parameter is written on a match only; a caller that gets false still has its
            // old string.
            if (outUnique)
                *outUnique = it.key();
            return true;
        }
    return false;
}

// The item of the container of one kind that is the node: found answers whether one matched.
template <class Map>
fw::Object* itemOfNode(const Map& map, ObjectNode* node, bool* found)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (static_cast<ObjectNode*>(it.value()) == node) {
            *found = true;
            // Hands back whatever the node holds as its selectable, which may be null even though
            // the node matched.
            return static_cast<ObjectNode*>(it.value())->GetSelectable();
        }
    return nullptr;
}

// Copies the elements in storage order, with no transposing or conversion of axes, so both matrix
// types have to share one layout and size.
pilTransform3D<float> toTransform(const Transform3D& m)
{
    pilTransform3D<float> t;
    std::copy(m.begin(), m.end(), t.Data());
    return t;
}

// An opening or a piece of furniture a level lists without a stand-in: read on its floor, placed
// on the level's start.
class TemplateItemOnLevelStart : public TemplateItemOnItsFloor {
public:
    // The start height is kept apart from the item because the base class knows the item and its
    // floor only, while the height belongs to the displayed level.
    TemplateItemOnLevelStart(XMLSelectable* item, float start) : TemplateItemOnItsFloor(item), _start(start) {}
    // Replaces the base's placement with one measured from the level's start, so the item lands at
    // the height of the level's mirror plane and walls.
    Transform3D displayedTransform() override
    {
        // The opening is tested first; whatever is not a Gap is taken for Furniture. An item of a
        // third kind would reach the furniture function as a null pointer, so only these two may
        // be wrapped.
        if (auto* gap = dynamic_cast<Gap*>(displayedTemplateItem()))
            return Gap::makeTransform3DWithGap(gap, _start);
        return Furniture::makeTransform3DWithFurniture(dynamic_cast<Furniture*>(displayedTemplateItem()), _start);
    }

private:
    // The level's stackHeightStart, or 0 when there was no level to ask.
    float _start;
};

// What a level shows of an opening or a piece of furniture: its stand-in, else the item.
class TemplateItemOnLevel {
public:
    TemplateItemOnLevel(IDisplayingLevel* level, XMLSelectable* item)
        : _shown(level ? level->displayingTemplateItemForUnique(item->unique()) : nullptr),
          _item(item, level ? level->stackHeightStart() : 0)
    {
    }
    IDisplayedTemplateItem* get() { return _shown ? _shown : &_item; }

private:
    // Borrowed from the level; null means the fallback below is shown.
    IDisplayedTemplateItem* _shown;
    TemplateItemOnLevelStart _item;
};

// What a level shows of a stair: its stand-in, else the stair on the building's floors.
class StairOnLevel {
public:
    // Works as TemplateItemOnLevel does, but the fallback takes no start height: a stair finds its
    // place from its own floors.
    StairOnLevel(IDisplayingLevel* level, Stair* stair)
        : _shown(level ? level->displayingStairForUnique(stair->unique()) : nullptr), _stair(stair)
    {
    }
    // The same lifetime rule holds: the fallback's address dies with this wrapper.
    IDisplayedStair* get() { return _shown ? _shown : &_stair; }

private:
    IDisplayedStair* _shown;
    StairOnItsFloors _stair;
};

// Each write either queued on the scene node or made at once under a write context of its own.
class PropertyWriter {
public:
    // A null scene is a valid choice and selects the immediate writes; Construct paints the new
    // nodes that way.
    explicit PropertyWriter(SceneNode* scene) : scene(scene) {}
    void set(ObjectNode* node, const char* name, float value) const
    {
        // Lets callers pass the result of a lookup straight in: a container that was not built is
        // passed over.
        if (!node)
            return;
        if (scene) {
            scene->SetProperty(node, QString::fromLatin1(name), value);
            return;
        }
        // The context is made for this one write and ends with the method, so writes made without
        // a scene are never grouped.
        ObjectNodeWriteContext context(nullptr);
        context.SetProperty(node, QString::fromLatin1(name), value);
    }
    void set(ObjectNode* node, const char* name, MConfig* value) const
    {
        // A null material means "leave it": the node keeps its present one. Callers rely on this,
        // for example for the panel face of a wall on a level without panels. The float overload
        // has no such value, so an opacity of 0 is written like any other.
        if (!node || !value)
            return;
        if (scene) {
            scene->SetProperty(node, QString::fromLatin1(name), value);
            return;
        }
        ObjectNodeWriteContext context(nullptr);
        context.SetProperty(node, QString::fromLatin1(name), value);
    }
    // Sets a material on every material node of that name below the node. The queued way hands the
    // whole search to the scene; the immediate way does the search here and then writes.
    void materialNamed(ObjectNode* node, const QString& name, MaterialConfig* table, MConfig* value) const
    {
        if (!node || !value)
            return;
        if (scene) {
            scene->SetMaterial_Recursive(node, name, table, value);
            return;
        }
        // The nodes are collected before the first write, and a single context then covers all of
        // them. If no node bears the name the list is empty and nothing changes.
        pilMutableArray<ObjectNode*> nodes;
        node->GetMaterialNodesByName(name, nodes);
        ObjectNodeWriteContext context(nullptr);
        for (ObjectNode* n : nodes)
            context.SetMaterial(n, table, value);
    }

private:
    SceneNode* scene;
};

// Any integer other than 0 counts as on. The setting is read afresh at each call, so a change
// shows at the next repaint without rebuilding the assembly.
bool userDefaultOn(const char* key) { return fw::UserDefaults::standardUserDefaults().integerForKey(key) != 0; }
}  // namespace

// A function-local static: it is made on first use, and every caller shares the one object, which
// has no state of its own.
IAssemblyMaterials& IAssemblyMaterials::absent()
{
    static AbsentAssemblyMaterials materials;
    return materials;
}

// ---------------------------------------------------------------------------
// AssemblyLevel

fw::Ref<AssemblyLevel> AssemblyLevel::levelWithFloorUnique(const QString& floorUnique)
{
    // Creation has two steps, and the level is not usable between them. The init call returns the
    // same object, so its result can be dropped.
    auto level = fw::make<AssemblyLevel>();
    level->initWithFloorUnique(floorUnique);
    return level;
}

// The plane starts out null and is set by Construct. Until then ceiling groups made for this level
// would have no parent to hang in.
AssemblyLevel* AssemblyLevel::initWithFloorUnique(const QString& floorUnique)
{
    _floorUnique = floorUnique;
    _reflectionPlaneForCeilingFloors = nullptr;
    return this;
}

// A level without a floor unique could never be found by GetAssemblyLevel, so the plain
// initializer only logs and sets nothing up.
void AssemblyLevel::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AssemblyLevel init]", QString(objectClass().name()));
}

// An unknown unique yields the map's default, a null pointer, which is logged and returned.
// Callers have to check the result, or pass it to code that accepts null as paintMapping does.
ObjectNode* AssemblyLevel::gapContainerForGapUnique(const QString& unique) const
{
    ObjectNode* result = _gapContainers.value(unique);
    if (!result)
        fw::logf("%s - %@ == NULL ( %@ )", "-[AssemblyLevel gapContainerForGapUnique:]", "result", unique);
    return result;
}

// The floor goes into the log beside the stair because a stair can be listed by several levels yet
// is recorded under one floor only.
ObjectNode* AssemblyLevel::stairContainerForStairUnique(const QString& unique) const
{
    ObjectNode* result = _stairContainers.value(unique);
    if (!result)
        fw::logf("%s - %@ == NULL ( %@ )", "-[AssemblyLevel stairContainerForStairUnique:]", "result",
                 fw::format("stair:%@ floor:%@", unique, _floorUnique));
    return result;
}

// Room, free and virtual walls share this one map, so a match does not tell which kind of wall it
// is. The unique is asked of the container rather than read from the map's key.
bool AssemblyLevel::isContainedInLineContainers(ObjectNode* node, QString* out) const
{
    for (LineContainer* c : _lineContainers)
        if (static_cast<ObjectNode*>(c) == node) {
            if (out)
                *out = c->GetUnique();
            return true;
        }
    return false;
}

bool AssemblyLevel::isContainedInGapContainers(ObjectNode* node, QString* out) const { return containsNode(_gapContainers, node, out); }
bool AssemblyLevel::isContainedInStairContainers(ObjectNode* node, QString* out) const { return containsNode(_stairContainers, node, out); }
bool AssemblyLevel::isContainedInFurnitureContainers(ObjectNode* node, QString* out) const
{
    return containsNode(_furnitureContainers, node, out);
}

// A ceiling has two root nodes, one seen as floor and one as ceiling, and both lead to the same
// unique. A null string means that neither map holds the node.
QString AssemblyLevel::ceilingUniqueForObjectRootNode(ObjectNode* node) const
{
    for (CeilingContainer_Floor* c : _ceilingContainers_Floor)
        if (static_cast<ObjectNode*>(c) == node)
            return c->GetCeilingUnique();
    for (CeilingContainer_Ceiling* c : _ceilingContainers_Ceiling)
        if (static_cast<ObjectNode*>(c) == node)
            return c->GetCeilingUnique();
    return QString();
}

// Only the root node of a container matches; a mesh or material node further down finds nothing,
// so the caller has to climb to the root first. Ceiling group containers are not asked.
fw::Object* AssemblyLevel::tryToFetchItemForObjectRootNode(ObjectNode* node) const
{
    if (!node)
        return nullptr;
    // A match without an item ends its kind's search; the next kind is asked.
    bool found = false;
    // One generic lambda serves all the maps, whose value types differ. It clears the flag first,
    // so the answer of one kind does not carry over to the next.
    auto ask = [&](const auto& map) -> fw::Object* {
        found = false;
        return itemOfNode(map, node, &found);
    };
    if (fw::Object* item = ask(_ceilingContainers_Floor))
        return item;
    if (fw::Object* item = ask(_ceilingContainers_Ceiling))
        return item;
    if (fw::Object* item = ask(_lineContainers))
        return item;
    if (fw::Object* item = ask(_nodeContainers))
        return item;
    if (fw::Object* item = ask(_gapContainers))
        return item;
    if (fw::Object* item = ask(_stairContainers))
        return item;
    return ask(_furnitureContainers);
}

// The first step of the assembly's teardown. The items are let go while the container nodes still
// exist. Stairs and furniture are children of the assembly and are deleted with it afterwards; the
// openings are not, so their nodes are deleted here.
void AssemblyLevel::releaseContainers()
{
    for (ObjectNode* c : _stairContainers)
        if (auto* stair = dynamic_cast<StairContainer*>(c))
            stair->ReleaseSelectable(nullptr);
    for (ObjectNode* c : _furnitureContainers)
        if (auto* furniture = dynamic_cast<FurnitureContainer*>(c))
            furniture->ReleaseSelectable();
    for (ObjectNode* c : _gapContainers) {
        if (auto* gap = dynamic_cast<GapContainer*>(c))
            gap->ReleaseSelectable();
        // Construction moved the opening into its wall's stencils, so it is taken out of that
        // parent before it is deleted. This has to happen before the assembly deletes the walls.
        ObjectNode::DetachFromParent(c, false);
        c->Delete();
    }
    // Emptied so that the level keeps no pointer to the openings just deleted, nor to the stairs
    // and furniture that follow. The other maps keep their entries, so the level should not be
    // searched after this.
    _gapContainers.clear();
    _stairContainers.clear();
    _furnitureContainers.clear();
}

// ---------------------------------------------------------------------------
// AssemblyContainer

AssemblyContainer::AssemblyContainer(IDisplayingController* c) : controller(c)
{
    // Without a controller the list of levels stays empty, and the loops over it in Construct and
    // in the repaint have nothing to do.
    if (!controller)
        return;
    document = controller->document();
    // Holding a reference keeps the material table alive until the destructor has taken the
    // substitutes out of it.
    materialConfig = MaterialConfigRef(fw::Seam<IMaterialTable>::get().MaterialConfigOf(document));
    // The list is copied once. Levels that the controller adds later do not enter this assembly.
    levels = controller->levels();
    for (IDisplayingLevel* level : levels)
        if (auto* object = dynamic_cast<fw::Object*>(level))
            retainedLevels.push_back(fw::Ref<fw::Object>(object));
}

// Teardown runs in three steps whose order matters: the items and openings, then the remaining
// nodes, then the substitute materials.
AssemblyContainer::~AssemblyContainer()
{
    for (const fw::Ref<AssemblyLevel>& level : assemblyLevels)
        level->releaseContainers();
    // The copy's nodes go first: they let go of their configurations, the substitutes among
    // them, while the substitutes are in the table and the table is held.
    DeleteSubNodes();
    if (!convertedConfigs.isEmpty()) {
        // Only the substitutes made by ConvertMConfig are listed. The configurations used for
        // selected faces belong to the document's table and stay there.
        std::vector<MConfig*> configs(convertedConfigs.cbegin(), convertedConfigs.cend());
        fw::Seam<IAssemblyMaterials>::get().removeConfigs(materialConfig.get(), configs);
    }
}

// Asks the controller, not the copied list, so it can also find a level that this assembly does
// not display. Null without a controller or for an unknown floor; callers skip the item or fall
// back to its own data.
IDisplayingLevel* AssemblyContainer::levelOf(const QString& floorUnique) const
{
    return controller ? controller->levelForUnique(floorUnique) : nullptr;
}

// A plain search, as there is one record per floor. The pointer is borrowed and never creates a
// record; code that only reads uses this one rather than ensureLevel.
AssemblyLevel* AssemblyContainer::GetAssemblyLevel(const QString& floorUnique) const
{
    for (const fw::Ref<AssemblyLevel>& level : assemblyLevels)
        if (level->floorUnique() == floorUnique)
            return level.get();
    return nullptr;
}

AssemblyLevel* AssemblyContainer::ensureLevel(const QString& floorUnique)
{
    if (AssemblyLevel* level = GetAssemblyLevel(floorUnique))
        return level;
    // The vector may move its references when it grows, but the levels they point to stay where
    // they are. Pointers handed out earlier therefore remain valid.
    assemblyLevels.push_back(AssemblyLevel::levelWithFloorUnique(floorUnique));
    return assemblyLevels.back().get();
}

// For the public lookups, where an unknown floor is worth a log line naming the operation. Null is
// returned all the same.
AssemblyLevel* AssemblyContainer::levelOrLog(const QString& floorUnique, const char* operation) const
{
    AssemblyLevel* level = GetAssemblyLevel(floorUnique);
    if (!level)
        fw::logf("%s - %@ == NULL ( %@ )", operation, "level", floorUnique);
    return level;
}

// Nothing here clears earlier nodes, so a second call would add a second set; it is meant for a
// fresh container. Without a delegate the geometry is still built, but the final painting is left
// out.
void AssemblyContainer::Construct(SceneNode* editorScene, IAssemblySelectionDelegate* delegate, AccessorDoc* accessor)
{
    AccessorServices* services = ServicesOf(accessor);
    // Mirror planes first, one per level, at the level's base.
    for (IDisplayingLevel* level : levels) {
        ReflectionPlaneNode* plane = ReflectionPlaneNode::Create(0, nullptr, pilPlane<float>(pilVector3D<float>(0, 1, 0), -1));
        if (!plane)
            continue;
        // The plane carries the level's height as its own translation: a start of 2.5 puts it at y
        // = 2.5. Ceiling groups become its children, so they move with it.
        plane->SetTransform(pilTransform3D<float>::Translation({0, level->stackHeightStart(), 0}));
        // This is normally where a floor's record comes into being. It has to precede the ceiling
        // groups, which take their parent from it.
        ensureLevel(level->unique())->setReflectionPlane(plane);
        AddSubNode(plane, false);
    }
    // Filed under the floor the wall names, which may differ from the level whose list is being
    // walked.
    auto registerLine = [&](Wall* stub, LineContainer* container) {
        ensureLevel(stub->floorUnique())->addLineContainer(container, stub->unique());
        AddSubNode(container, false);
    };
    // The walls are made with the textures the selection gives them: the repaint below leaves them.
    const QString brick = fw::Seam<ITemplateMaterials>::get().brickConfigID(document);
    // Room walls and free walls are built alike but judged differently when textures are chosen,
    // so the flag travels with the list the wall came from.
    for (IDisplayingLevel* level : levels)
        for (const bool freeWalls : {false, true})
            for (Wall* stub : freeWalls ? level->freeWallStubs() : level->roomWallStubs())
                if (IDisplayingLevel* own = levelOf(stub->floorUnique())) {
                    // All entries start as null. The array lives on the stack for this step only,
                    // and with no delegate a null pointer is passed instead of it.
                    WallTextures textures{};
                    if (delegate)
                        textures = wallTextures(stub, freeWalls, delegate, brick, accessor);
                    // Built from what the level shows of the wall: its stand-in, or the wall.
                    if (WallContainer* c = WallContainer::Create(DisplayedWallOn(own, stub), own, accessor, delegate,
                                                                 delegate ? &textures : nullptr))
                        registerLine(stub, c);
                }
    for (IDisplayingLevel* level : levels)
        for (VirtualWall* stub : level->roomVirtualWallStubs())
            if (IDisplayingLevel* own = levelOf(stub->floorUnique()))
                if (VirtualWallContainer* c = VirtualWallContainer::Create(DisplayedWallOn(own, stub))) {
                    // A virtual wall is made bare and gets its data in this second step. The null
                    // scene makes the update take effect without queueing, before the container is
                    // registered.
                    VirtualWallContainerUpdateData(DisplayedWallOn(own, stub), own, accessor).Apply(nullptr, c);
                    registerLine(stub, c);
                }
    for (IDisplayingLevel* level : levels)
        for (Node* stub : level->nodeStubs())
            if (IDisplayingLevel* own = levelOf(stub->floorUnique()))
                if (NodeContainer* c = NodeContainer::Create(DisplayedNodeOn(own, stub), own, accessor, delegate)) {
                    ensureLevel(stub->floorUnique())->addNodeContainer(c, stub->unique());
                    AddSubNode(c, false);
                }
    // The groups are inner nodes that hold the ceilings. They hang in the mirror plane of their
    // own floor, not directly in the assembly, and there is one for each side.
    for (IDisplayingLevel* level : levels)
        for (CeilingGroup* stub : level->ceilingGroupStubs()) {
            AssemblyLevel* own = ensureLevel(stub->floorUnique());
            // The plane is null if the floor is not among the displayed levels. The groups are
            // then recorded without a parent.
            ReflectionPlaneNode* plane = own->reflectionPlaneForCeilingFloors();
            if (auto* f = CeilingGroupContainer_Floor::Create(stub)) {
                own->addCeilingGroupContainerFloor(f, stub->unique());
                if (plane)
                    plane->AddSubNode(f, false);
            }
            if (auto* c = CeilingGroupContainer_Ceiling::Create(stub)) {
                own->addCeilingGroupContainerCeiling(c, stub->unique());
                if (plane)
                    plane->AddSubNode(c, false);
            }
        }
    // Comes after all the groups are in place: each ceiling looks for its two groups and is not
    // built on a side where there is none.
    for (IDisplayingLevel* level : levels)
        constructCeilings(level, accessor);
    // Comes after all the walls, because every opening is hung in the container of its wall.
    for (IDisplayingLevel* level : levels)
        constructGaps(level, accessor);

    // The stairs' openings hang in this copy's group nodes, not in the building's.
    const StairScene::PanelHost host = [this](CeilingGroup* group, bool floorSide) -> ObjectNode* {
        if (!group)
            return nullptr;
        AssemblyLevel* level = GetAssemblyLevel(group->floorUnique());
        if (!level)
            return nullptr;
        // The two sides have unrelated pointer types, so one branch is cast to the base to give
        // the expression a common type.
        return floorSide ? static_cast<ObjectNode*>(level->ceilingGroupContainerFloorForCeilingGroupUnique(group->unique()))
                         : level->ceilingGroupContainerCeilingForCeilingGroupUnique(group->unique());
    };
    for (IDisplayingLevel* level : levels)
        for (Stair* stub : level->stairStubs()) {
            // A stair reaching several floors is built once, with its flights and openings.
            if (AssemblyLevel* own = GetAssemblyLevel(stub->floorUnique()); own && own->hasStairContainer(stub->unique()))
                continue;
            // Built from what its level shows of it: its stand-in (on the levels), or the stair.
            StairOnLevel shown(levelOf(stub->floorUnique()), stub);
            // A null container is passed as there is none to update yet. The cast takes the result
            // for a StairContainer without checking, so the scene has to return that kind or null.
            auto* c = static_cast<StairContainer*>(buildingStairScene().updateStairContainer(nullptr, stub, services));
            if (!c)
                continue;
            StairScene::UpdateStencils(c, shown.get(), accessor, nullptr, host);
            StairScene::UpdateStairPanelTransforms(c, stub, accessor, nullptr);
            ensureLevel(stub->floorUnique())->addStairContainer(c, stub->unique());
            AddSubNode(c, false);
            c->SetTransform(toTransform(shown.get()->displayedTransform()));
        }
    for (IDisplayingLevel* level : levels)
        for (Furniture* stub : level->furnitureStubs()) {
            TemplateItemOnLevel shown(levelOf(stub->floorUnique()), stub);
            ObjectNode* c = UpdateTemplateContainer(nullptr, shown.get(), services);
            if (!c)
                continue;
            ensureLevel(stub->floorUnique())->addFurnitureContainer(c, stub->unique());
            AddSubNode(c, false);
            c->SetTransform(toTransform(shown.get()->displayedTransform()));
        }
    // Room ids are written to finished wall containers, so this waits until the walls are
    // registered. Virtual walls are left out.
    for (IDisplayingLevel* level : levels) {
        setRoomIds(level->roomWallStubs());
        setRoomIds(level->freeWallStubs());
    }
    (void)editorScene;  // the containers are posted by the editor with the assembly
    // The final argument leaves the wall textures alone, as the walls were created with them.
    // Opacities and all other materials are set here, at once, since no scene is passed.
    updateMaterials(delegate, nullptr, accessor, false);
}

// Every ceiling yields two containers, the upper surface under the floor group and the lower under
// the ceiling group. The sides are independent: one without its group is logged and left out while
// the other is still built.
void AssemblyContainer::constructCeilings(IDisplayingLevel* level, AccessorDoc*)
{
    for (Ceiling* stub : level->ceilingStubs()) {
        // May be null when the controller does not know the floor; it is handed on as it is.
        IDisplayingLevel* own = levelOf(stub->floorUnique());
        AssemblyLevel* assemblyLevel = ensureLevel(stub->floorUnique());
        if (auto* group = assemblyLevel->ceilingGroupContainerFloorForCeilingGroupUnique(stub->ceilingGroupUnique())) {
            if (auto* c = CeilingContainer_Floor::Create(DisplayedCeilingOn(own, stub), own)) {
                assemblyLevel->addCeilingContainerFloor(c, stub->unique());
                group->AddSubNode(c, false);
            }
        } else {
            fw::logf("%s - %@ == NULL", "ConstructCeilings", "ceilingGroupContainer_Floor");
        }
        if (auto* group = assemblyLevel->ceilingGroupContainerCeilingForCeilingGroupUnique(stub->ceilingGroupUnique())) {
            if (auto* c = CeilingContainer_Ceiling::Create(DisplayedCeilingOn(own, stub), own)) {
                assemblyLevel->addCeilingContainerCeiling(c, stub->unique());
                group->AddSubNode(c, false);
            }
        } else {
            fw::logf("%s - %@ == NULL", "ConstructCeilings", "ceilingGroupContainer_Ceiling");
        }
    }
}

// Both the opening and its wall are looked up under the opening's floor. A wall recorded under
// another floor would not be found, and the opening would be logged and left out.
void AssemblyContainer::constructGaps(IDisplayingLevel* level, AccessorDoc* accessor)
{
    for (Gap* stub : level->gapStubs()) {
        Wall* wall = stub->wall();
        if (!wall)
            continue;  // an undocked opening is not shown
        AssemblyLevel* own = ensureLevel(stub->floorUnique());
        LineContainer* wallContainer = own->lineContainerForWallUnique(wall->unique());
        if (!wallContainer) {
            fw::logf("%s - %@ == NULL", "ConstructGaps", "wallContainer");
            continue;
        }
        TemplateItemOnLevel shown(levelOf(stub->floorUnique()), stub);
        ObjectNode* c = UpdateTemplateContainer(nullptr, shown.get(), ServicesOf(accessor));
        if (!c)
            continue;
        // The map entry is what later finds the opening for painting and for teardown, since it is
        // about to leave the assembly's own children.
        own->addGapContainer(c, stub->unique());
        AddSubNode(c, false);
        wallContainer->AddStencilSubNode(c, false);  // out of the assembly's children
        c->SetTransform(toTransform(shown.get()->displayedTransform()));
    }
}

// Gives each side of a wall the number of the room it faces, taken from the floor's map. Walls
// without a container, or floors without such a map, are passed over in silence.
void AssemblyContainer::setRoomIds(const std::vector<Wall*>& stubs)
{
    for (Wall* stub : stubs) {
        IDisplayingLevel* level = levelOf(stub->floorUnique());
        AssemblyLevel* own = GetAssemblyLevel(stub->floorUnique());
        LineContainer* c = own ? own->lineContainerForWallUnique(stub->unique()) : nullptr;
        auto* map = level ? dynamic_cast<ItemToCGIDMap_Floor*>(level->floorRefs().itemToCGIDMap.get()) : nullptr;
        if (!c || !map)
            continue;
        // Each side is handled by itself. A null unique means no room on that side, and the mesh
        // keeps the id it has.
        const QString left = stub->leftSideCeilingUnique(), right = stub->rightSideCeilingUnique();
        if (!left.isNull()) {
            ObjectNodeWriteContext context(nullptr);
            context.SetProperty(c, QStringLiteral("_leftMeshNode.roomId"), map->cgidForCeilingUnique(left));
        }
        if (!right.isNull()) {
            ObjectNodeWriteContext context(nullptr);
            context.SetProperty(c, QStringLiteral("_rightMeshNode.roomId"), map->cgidForCeilingUnique(right));
        }
    }
}

// Picks the material a face is shown with: the document's own when the face is selected, else a
// flat-coloured copy. Two unselected faces with the same id share one copy; a selected third face
// with that id gets the original.
MConfig* AssemblyContainer::ConvertMConfig(const QString& configID, bool partOfSelection, AccessorDoc* accessor)
{
    // An empty id ends here with a log line. The null result makes the writers leave the face as
    // it is.
    if (configID.isEmpty()) {
        fw::logf("%s - %@ == NULL", "ConvertMConfig", "fpConfigID");
        return nullptr;
    }
    IMaterialTable& table = fw::Seam<IMaterialTable>::get();
    // Decided before the cache is consulted, so a substitute made earlier for the same id never
    // reaches a selected face.
    if (partOfSelection)
        return materialConfig ? table.ConfigForID(materialConfig.get(), configID) : nullptr;
    if (MConfig* cached = convertedConfigs.value(configID))
        return cached;
    // The source can be null, if there is no table or the id is unknown, and is passed on to the
    // provider in that state.
    MConfig* source = materialConfig ? table.ConfigForID(materialConfig.get(), configID) : nullptr;
    MConfig* converted = fw::Seam<IAssemblyMaterials>::get().addFlatColouredCopy(
        materialConfig.get(), source, kUnselectedRed, kUnselectedGreen, kUnselectedBlue, accessor);
    // Only real copies are stored. The destructor removes exactly what is listed here, and an id
    // that failed is tried again at the next call.
    if (converted)
        convertedConfigs.insert(configID, converted);
    return converted;
}

// Works out one material per wall face, in the order of WallContainer's faces. Construct uses it
// to create the walls and updateMaterials to repaint them, so both give the same result.
AssemblyContainer::WallTextures AssemblyContainer::wallTextures(Wall* stub, bool freeWall, IAssemblySelectionDelegate* delegate,
                                                               const QString& brick, AccessorDoc* accessor)
{
    // The loop in updateMaterials runs over FaceCount and indexes this array and the key table
    // alike, so a size that differs has to fail at compile time.
    static_assert(std::tuple_size_v<WallTextures> == WallContainer::FaceCount);
    auto convert = [&](const QString& id, bool selected) { return ConvertMConfig(id, selected, accessor); };
    WallTextures out{};
    // A side counts as having a material of its own by two different tests: a free wall by its
    // editor flags, a room wall by whether a ceiling adjoins it. A room wall with a ceiling on the
    // left only shows its own left material and brick on the right.
    const bool hasLeft = freeWall ? stub->hasLeftSideMConfigEditor() : stub->hasLeftSideCeiling();
    const bool hasRight = freeWall ? stub->hasRightSideMConfigEditor() : stub->hasRightSideCeiling();
    out[WallContainer::LeftFace] = convert(hasLeft ? stub->leftConfigID() : brick, delegate->wallsLeftSideIsPartOfSelection(stub));
    out[WallContainer::RightFace] = convert(hasRight ? stub->rightConfigID() : brick, delegate->wallsRightSideIsPartOfSelection(stub));
    MConfig* top = convert(stub->topConfigID(), delegate->wallsTopSideIsPartOfSelection(stub));
    out[WallContainer::TopFace] = top;
    MConfig* bottom = convert(stub->bottomConfigID(), delegate->wallsBottomSideIsPartOfSelection(stub));
    // The end faces have no configuration or selection test of their own here; they follow the
    // bottom, selection included.
    for (WallContainer::Face f : {WallContainer::BottomFace, WallContainer::OriginFace, WallContainer::DestinationFace})
        out[f] = bottom;
    // The panels show the top's; a level without them leaves theirs as it is.
    IDisplayingLevel* level = levelOf(stub->floorUnique());
    if (level && (level->hasFloorPanel() || level->hasCeilingPanel()))
        out[WallContainer::PanelFace] = top;
    return out;
}

// The public repaint, for use after Construct when the selection changes. Unlike the first
// painting it also renews the wall textures.
void AssemblyContainer::UpdateMaterials(IAssemblySelectionDelegate* delegate, SceneNode* sceneNode, AccessorDoc* accessor)
{
    updateMaterials(delegate, sceneNode, accessor, true);
}

// Goes through every displayed item again and writes material and opacity to the container found
// for it. No nodes are added or removed, so items that came after Construct are not shown by it.
void AssemblyContainer::updateMaterials(IAssemblySelectionDelegate* delegate, SceneNode* sceneNode, AccessorDoc* accessor,
                                        bool wallTexturesToo)
{
    // Only logged: the work goes on, with the writes queued on that scene.
    if (sceneNode)
        fw::logf("%s - %@ != NULL", "UpdateMaterials", "fpSceneNode");
    // Without a delegate there is no selection to judge by, so neither materials nor opacities are
    // touched.
    if (!delegate)
        return;
    // One writer for the whole pass, so all writes go the same way, queued or immediate.
    const PropertyWriter write(sceneNode);
    AccessorServices* services = ServicesOf(accessor);
    const QString selectedFloor = delegate->selectedFloorUnique();
    const QString brick = fw::Seam<ITemplateMaterials>::get().brickConfigID(document);
    auto convert = [&](const QString& id, bool selected) { return ConvertMConfig(id, selected, accessor); };

    for (const fw::Ref<AssemblyLevel>& level : assemblyLevels)
        if (ReflectionPlaneNode* plane = level->reflectionPlaneForCeilingFloors())
            plane->SetEnabled(true);

    auto paintWall = [&](Wall* stub, bool freeWall) {
        const QString floorUnique = stub->floorUnique();
        AssemblyLevel* own = GetAssemblyLevel(floorUnique);
        ObjectNode* c = own ? own->lineContainerForWallUnique(stub->unique()) : nullptr;
        if (!c)
            return;
        // Tells whether the wall stands on the selected floor. It is independent of the selection
        // of single faces: materials follow the selection, opacities receive this flag.
        const bool s = floorUnique == selectedFloor;
        if (wallTexturesToo) {
            const WallTextures textures = wallTextures(stub, freeWall, delegate, brick, accessor);
            // The index means the same in the key table and in the texture array. Null entries are
            // skipped by the writer.
            for (int f = 0; f < WallContainer::FaceCount; ++f)
                write.set(c, WallContainer::kMaterialKeys[f], textures[size_t(f)]);
        }
        write.set(c, "_originMaterialNode.forcedOpacity", DoUseForcedOpacityForWallOriginSide(stub, s));
        write.set(c, "_destinationMaterialNode.forcedOpacity", DoUseForcedOpacityForWallDestinationSide(stub, s));
        write.set(c, "_leftMaterialNode.forcedOpacity", DoUseForcedOpacityForWallLeftSide(stub, s));
        write.set(c, "_rightMaterialNode.forcedOpacity", DoUseForcedOpacityForWallRightSide(stub, s));
        write.set(c, "_topMaterialNode.forcedOpacity", DoUseForcedOpacityForWallTopSide(stub, s));
        // A room wall's bottom keeps the opacity it has.
        if (freeWall)
            write.set(c, "_bottomMaterialNode.forcedOpacity", DoUseForcedOpacityForWallBottomSide(stub, s));
        write.set(c, "_floorCeilingPanelMaterialNode.forcedOpacity", DoUseForcedOpacityForWallPanel(stub, s));
    };
    for (IDisplayingLevel* level : levels)
        for (Wall* stub : level->roomWallStubs())
            paintWall(stub, false);
    for (IDisplayingLevel* level : levels)
        for (Wall* stub : level->freeWallStubs())
            paintWall(stub, true);

    for (IDisplayingLevel* level : levels)
        for (VirtualWall* stub : level->roomVirtualWallStubs()) {
            AssemblyLevel* own = GetAssemblyLevel(stub->floorUnique());
            ObjectNode* c = own ? own->lineContainerForWallUnique(stub->unique()) : nullptr;
            if (!c)
                continue;
            const bool s = stub->floorUnique() == selectedFloor;
            // Selection is judged per side, and the lower and upper halves of a side share the
            // answer.
            const bool l = delegate->wallsLeftSideIsPartOfSelection(stub), r = delegate->wallsRightSideIsPartOfSelection(stub);
            write.set(c, "lowerLeftTexture", convert(stub->lowerLeftConfigID(services), l));
            write.set(c, "upperLeftTexture", convert(stub->upperLeftConfigID(services), l));
            write.set(c, "lowerRightTexture", convert(stub->lowerRightConfigID(services), r));
            write.set(c, "upperRightTexture", convert(stub->upperRightConfigID(services), r));
            write.set(c, "_lowerLeftMaterialNode.forcedOpacity", DoUseForcedOpacityForVirtualWallLowerLeftSide(stub, s));
            write.set(c, "_lowerRightMaterialNode.forcedOpacity", DoUseForcedOpacityForVirtualWallLowerRightSide(stub, s));
            write.set(c, "_upperLeftMaterialNode.forcedOpacity", DoUseForcedOpacityForVirtualWallUpperLeftSide(stub, s));
            write.set(c, "_upperRightMaterialNode.forcedOpacity", DoUseForcedOpacityForVirtualWallUpperRightSide(stub, s));
        }

    for (IDisplayingLevel* level : levels)
        for (Node* stub : level->nodeStubs()) {
            AssemblyLevel* own = GetAssemblyLevel(stub->floorUnique());
            ObjectNode* c = own ? own->nodeContainerForNodeUnique(stub->unique()) : nullptr;
            if (!c)
                continue;
            // Corner nodes have no material of their own here: inside and outside both show brick,
            // original or substitute according to the selection.
            MConfig* exterior = convert(brick, delegate->nodeIsPartOfSelection(stub));
            write.set(c, "interiorTexture", exterior);
            write.set(c, "exteriorTexture", exterior);
            const float opacity = DoUseForcedOpacityForNode(stub, stub->floorUnique() == selectedFloor);
            write.set(c, "_interiorMaterialNode.forcedOpacity", opacity);
            write.set(c, "_exteriorMaterialNode.forcedOpacity", opacity);
        }

    for (IDisplayingLevel* level : levels)
        for (Ceiling* stub : level->ceilingStubs()) {
            AssemblyLevel* own = GetAssemblyLevel(stub->floorUnique());
            const bool sel = delegate->ceilingIsPartOfSelection(stub);
            const bool s = stub->floorUnique() == selectedFloor;
            CeilingContainer_Floor* f = own ? own->ceilingContainerFloorForCeilingUnique(stub->unique()) : nullptr;
            CeilingContainer_Ceiling* c = own ? own->ceilingContainerCeilingForCeilingUnique(stub->unique()) : nullptr;
            // The container may be null here, which the writer accepts. The check below is needed
            // only where the container itself is dereferenced.
            write.set(f, "floorTexture", convert(stub->floorConfigID(), sel));
            write.set(f, "flippedFloorTexture", convert(brick, sel));
            write.set(c, "ceilingTexture", convert(stub->ceilingConfigID(), sel));
            // The opacity goes to the container's first material node directly, so the property
            // name has no node prefix as the wall's do.
            if (f)
                write.set(f->GetFirstMaterialNode(), "forcedOpacity", DoUseForcedOpacityForCeilingFloorSide(stub, s));
            else
                fw::logf("%s - %@ == NULL", "UpdateMaterials", "ceilingContainerFloor");
            if (c)
                write.set(c->GetFirstMaterialNode(), "forcedOpacity", DoUseForcedOpacityForCeilingCeilingSide(stub, s));
            else
                fw::logf("%s - %@ == NULL", "UpdateMaterials", "ceilingContainerCeiling");
        }

    // Template objects: each material name of the item's mapping in the subtree.
    auto paintMapping = [&](ObjectNode* c, XMLSelectable* stub, bool selected) {
        fw::Dictionary* mapping = stub->mconfigIDMapping();
        if (!c || !mapping)
            return;
        for (const auto& [name, id] : *mapping)
            write.materialNamed(c, name, materialConfig.get(), convert(id.toString(), selected));
    };
    for (IDisplayingLevel* level : levels)
        for (Gap* stub : level->gapStubs())
            if (stub->wall())
                if (AssemblyLevel* own = GetAssemblyLevel(stub->floorUnique()))
                    paintMapping(own->gapContainerForGapUnique(stub->unique()), stub, delegate->gapIsPartOfSelection(stub));
    for (IDisplayingLevel* level : levels)
        for (Furniture* stub : level->furnitureStubs())
            if (AssemblyLevel* own = GetAssemblyLevel(stub->floorUnique()))
                paintMapping(own->furnitureContainerForFurnitureUnique(stub->unique()), stub,
                             delegate->furnitureIsPartOfSelection(stub));
    for (IDisplayingLevel* level : levels)
        for (Stair* stub : level->stairStubs())
            if (AssemblyLevel* own = GetAssemblyLevel(stub->floorUnique()))
                paintMapping(own->stairContainerForStairUnique(stub->unique()), stub, delegate->stairIsPartOfSelection(stub));
}

// --- lookups ---------------------------------------------------------------------------------

ReflectionPlaneNode* AssemblyContainer::GetReflectionPlaneForFloorUnique(const QString& floorUnique) const
{
    AssemblyLevel* level = levelOrLog(floorUnique, "GetReflectionPlaneForFloorUnique");
    return level ? level->reflectionPlaneForCeilingFloors() : nullptr;
}

// Generates the public lookups, which differ only in type and in the level method they forward to.
// The operation's name also serves as log text. A null result can mean either an unknown floor or
// an unknown item on it; the former is always logged here.
#define ASSEMBLY_LOOKUP(Type, Operation, LevelOperation)                                          \
    Type AssemblyContainer::Operation(const QString& unique, const QString& floorUnique) const   \
    {                                                                                             \
        AssemblyLevel* level = levelOrLog(floorUnique, #Operation);                               \
        return level ? level->LevelOperation(unique) : nullptr;                                   \
    }
ASSEMBLY_LOOKUP(LineContainer*, GetLineContainerForWallUnique, lineContainerForWallUnique)
ASSEMBLY_LOOKUP(NodeContainer*, GetNodeContainerForNodeUnique, nodeContainerForNodeUnique)
ASSEMBLY_LOOKUP(CeilingContainer_Floor*, GetCeilingContainerFloorForCeilingUnique, ceilingContainerFloorForCeilingUnique)
ASSEMBLY_LOOKUP(CeilingContainer_Ceiling*, GetCeilingContainerCeilingForCeilingUnique, ceilingContainerCeilingForCeilingUnique)
ASSEMBLY_LOOKUP(CeilingGroupContainer_Floor*, GetCeilingGroupContainerFloorForCeilingGroupUnique,
                ceilingGroupContainerFloorForCeilingGroupUnique)
ASSEMBLY_LOOKUP(CeilingGroupContainer_Ceiling*, GetCeilingGroupContainerCeilingForCeilingGroupUnique,
                ceilingGroupContainerCeilingForCeilingGroupUnique)
ASSEMBLY_LOOKUP(ObjectNode*, GetGapContainerForGapUnique, gapContainerForGapUnique)
ASSEMBLY_LOOKUP(ObjectNode*, GetStairContainerForStairUnique, stairContainerForStairUnique)
ASSEMBLY_LOOKUP(ObjectNode*, GetFurnitureContainerForFurnitureUnique, furnitureContainerForFurnitureUnique)
#undef ASSEMBLY_LOOKUP

bool AssemblyContainer::IsContainedInLineContainers(ObjectNode* node, QString* out) const
{
    // Stops at the first level that holds the node. The out string is written by that level only,
    // so it stays unchanged when the answer is false.
    return std::any_of(assemblyLevels.begin(), assemblyLevels.end(),
                       [&](const fw::Ref<AssemblyLevel>& l) { return l->isContainedInLineContainers(node, out); });
}

bool AssemblyContainer::IsContainedInGapContainers(ObjectNode* node, QString* out) const
{
    return std::any_of(assemblyLevels.begin(), assemblyLevels.end(),
                       [&](const fw::Ref<AssemblyLevel>& l) { return l->isContainedInGapContainers(node, out); });
}

bool AssemblyContainer::IsContainedInStairContainers(ObjectNode* node, QString* out) const
{
    return std::any_of(assemblyLevels.begin(), assemblyLevels.end(),
                       [&](const fw::Ref<AssemblyLevel>& l) { return l->isContainedInStairContainers(node, out); });
}

bool AssemblyContainer::IsContainedInFurnitureContainers(ObjectNode* node, QString* out) const
{
    return std::any_of(assemblyLevels.begin(), assemblyLevels.end(),
                       [&](const fw::Ref<AssemblyLevel>& l) { return l->isContainedInFurnitureContainers(node, out); });
}

// The test is for a null string, not an empty one, because a level answers null when it does not
// hold the node.
QString AssemblyContainer::GetCeilingUniqueForObjectRootNode(ObjectNode* node) const
{
    for (const fw::Ref<AssemblyLevel>& level : assemblyLevels)
        if (QString unique = level->ceilingUniqueForObjectRootNode(node); !unique.isNull())
            return unique;
    return QString();
}

// A level that holds the node but finds no item for it gives null like the others, so the search
// simply moves on.
fw::Object* AssemblyContainer::TryToFetchItemForObjectRootNode(ObjectNode* node) const
{
    for (const fw::Ref<AssemblyLevel>& level : assemblyLevels)
        if (fw::Object* item = level->tryToFetchItemForObjectRootNode(node))
            return item;
    return nullptr;
}

// The floor is found by way of the item. A container whose item is null therefore yields a null
// string, even though it is recorded on a floor.
QString AssemblyContainer::GetFloorUniqueForObjectRootNode(ObjectNode* node) const
{
    for (const fw::Ref<AssemblyLevel>& level : assemblyLevels)
        if (level->tryToFetchItemForObjectRootNode(node))
            return level->floorUnique();
    return QString();
}

// ---------------------------------------------------------------------------
// The sloped-ceiling editor's policy

MemoryPool<CeilingAssemblyContainer>& CeilingAssemblyContainer::Pool()
{
    // Made on first use and never destroyed, so containers deleted late, even during static
    // teardown, still have a pool to return to.
    static auto* pool = new MemoryPool<CeilingAssemblyContainer>;
    return *pool;
}

// The object is built in a slot of the pool, so it must be ended with Delete and not with a delete
// expression. Null is returned when the pool gives no slot. The container is still empty:
// Construct has to follow.
CeilingAssemblyContainer* CeilingAssemblyContainer::Create(IDisplayingController* controller)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) CeilingAssemblyContainer(controller) : nullptr;
}

// Has to name the same pool that Create took the slot from; each of the two subclasses has its
// own.
void CeilingAssemblyContainer::Delete() { DeleteInto(this, Pool()); }

namespace {
// This policy knows no half-transparent state: a face is forced either fully opaque or fully
// transparent.
float shown(bool on) { return on ? 1.0f : 0.0f; }
}  // namespace

// The second argument says whether the wall is on the selected floor. Free walls show on every
// floor, while a room wall's end face shows on the selected floor only.
float CeilingAssemblyContainer::DoUseForcedOpacityForWallOriginSide(Wall* w, bool s) { return shown(s || w->isFreeWall()); }
float CeilingAssemblyContainer::DoUseForcedOpacityForWallDestinationSide(Wall* w, bool s) { return shown(s || w->isFreeWall()); }
// Sides that face a room stay visible on other floors too. For a room wall elsewhere with a
// ceiling on its left only, the left side gives 1 and the right side 0.
float CeilingAssemblyContainer::DoUseForcedOpacityForWallLeftSide(Wall* w, bool s)
{
    return shown(s || w->hasLeftSideCeiling() || w->isFreeWall());
}
float CeilingAssemblyContainer::DoUseForcedOpacityForWallRightSide(Wall* w, bool s)
{
    return shown(s || w->hasRightSideCeiling() || w->isFreeWall());
}
float CeilingAssemblyContainer::DoUseForcedOpacityForWallTopSide(Wall* w, bool s) { return shown(s || w->isFreeWall()); }
// Asked for free walls only, as updateMaterials does not write the bottom of a room wall; for
// those the result is always 1.
float CeilingAssemblyContainer::DoUseForcedOpacityForWallBottomSide(Wall* w, bool s) { return shown(s || w->isFreeWall()); }
float CeilingAssemblyContainer::DoUseForcedOpacityForWallPanel(Wall* w, bool s) { return shown(s || w->isFreeWall()); }
// Virtual walls, corner nodes and ceilings follow the selected floor alone, without the exceptions
// made for walls.
float CeilingAssemblyContainer::DoUseForcedOpacityForVirtualWallUpperLeftSide(VirtualWall*, bool s) { return shown(s); }
float CeilingAssemblyContainer::DoUseForcedOpacityForVirtualWallUpperRightSide(VirtualWall*, bool s) { return shown(s); }
float CeilingAssemblyContainer::DoUseForcedOpacityForVirtualWallLowerLeftSide(VirtualWall*, bool s) { return shown(s); }
float CeilingAssemblyContainer::DoUseForcedOpacityForVirtualWallLowerRightSide(VirtualWall*, bool s) { return shown(s); }
float CeilingAssemblyContainer::DoUseForcedOpacityForNode(Node*, bool s) { return shown(s); }
float CeilingAssemblyContainer::DoUseForcedOpacityForCeilingFloorSide(Ceiling*, bool s) { return shown(s); }
float CeilingAssemblyContainer::DoUseForcedOpacityForCeilingCeilingSide(Ceiling*, bool s) { return shown(s); }

// ---------------------------------------------------------------------------
// The floor-properties editor's policy

MemoryPool<FloorAssemblyContainer>& FloorAssemblyContainer::Pool()
{
    // A pool of its own, since the slots are sized for this type; it too is never destroyed.
    static auto* pool = new MemoryPool<FloorAssemblyContainer>;
    return *pool;
}

FloorAssemblyContainer* FloorAssemblyContainer::Create(IDisplayingController* controller)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) FloorAssemblyContainer(controller) : nullptr;
}

void FloorAssemblyContainer::Delete() { DeleteInto(this, Pool()); }

namespace {
// Walls are 0.25 or 1 according to one user setting, whatever the floor. This policy ignores the
// selected-floor flag throughout.
float wallOpacity() { return userDefaultOn("fpEditorHasTransparentWalls") ? 0.25f : 1.0f; }
}  // namespace

float FloorAssemblyContainer::DoUseForcedOpacityForWallOriginSide(Wall*, bool) { return wallOpacity(); }
float FloorAssemblyContainer::DoUseForcedOpacityForWallDestinationSide(Wall*, bool) { return wallOpacity(); }
float FloorAssemblyContainer::DoUseForcedOpacityForWallLeftSide(Wall*, bool) { return wallOpacity(); }
float FloorAssemblyContainer::DoUseForcedOpacityForWallRightSide(Wall*, bool) { return wallOpacity(); }
float FloorAssemblyContainer::DoUseForcedOpacityForWallTopSide(Wall*, bool) { return wallOpacity(); }
float FloorAssemblyContainer::DoUseForcedOpacityForWallBottomSide(Wall*, bool) { return wallOpacity(); }
// The panel does not follow the setting for transparent walls. It is opaque where the wall's level
// has a ceiling panel and 0.25 elsewhere, which includes a wall whose level cannot be found.
float FloorAssemblyContainer::DoUseForcedOpacityForWallPanel(Wall* w, bool)
{
    IDisplayingLevel* level = levelOf(w->floorUnique());
    return level && level->hasCeilingPanel() ? 1.0f : 0.25f;
}
float FloorAssemblyContainer::DoUseForcedOpacityForVirtualWallUpperLeftSide(VirtualWall*, bool) { return wallOpacity(); }
float FloorAssemblyContainer::DoUseForcedOpacityForVirtualWallUpperRightSide(VirtualWall*, bool) { return wallOpacity(); }
float FloorAssemblyContainer::DoUseForcedOpacityForVirtualWallLowerLeftSide(VirtualWall*, bool) { return wallOpacity(); }
float FloorAssemblyContainer::DoUseForcedOpacityForVirtualWallLowerRightSide(VirtualWall*, bool) { return wallOpacity(); }
float FloorAssemblyContainer::DoUseForcedOpacityForNode(Node*, bool) { return wallOpacity(); }

// Shared by both sides of a ceiling; the operation only names the caller in the log. With the
// setting off every surface is opaque.
float FloorAssemblyContainer::surfaceOpacity(Ceiling* stub, const char* operation) const
{
    if (!userDefaultOn("fpEditorHasTransparentFloorsAndCeilings"))
        return 1.0f;
    // Guards the call to front below, which is undefined on an empty list. Opaque is the answer
    // then, as with the setting off.
    if (GetLevels().empty()) {
        fw::logf("%s - %@", operation, "no floor stubs defined");
        return 1.0f;
    }
    // The first displayed level counts, not the selected one. With levels A and B in that order, a
    // ceiling on A gives 1 and one on B gives 0.25.
    return stub->floorUnique() == GetLevels().front()->unique() ? 1.0f : 0.25f;
}

float FloorAssemblyContainer::DoUseForcedOpacityForCeilingFloorSide(Ceiling* stub, bool)
{
    return surfaceOpacity(stub, "DoUseForcedOpacityForCeilingFloorSide");
}

float FloorAssemblyContainer::DoUseForcedOpacityForCeilingCeilingSide(Ceiling* stub, bool)
{
    return surfaceOpacity(stub, "DoUseForcedOpacityForCeilingCeilingSide");
}
