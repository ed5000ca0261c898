/*
 * Forwards a preview's questions about a storey to the model: a stub holds its item weakly, asks
 * it afresh on each call and falls back to a default once the item is gone. Neighbouring items are
 * found by unique on the level's display, so what is learnt about a neighbour comes from that
 * neighbour's stub, with any edited height included. An init call must come first, because it sets
 * the item and the level that the other methods read. updateScreen() then runs the other way: it
 * fetches the preview's assembly, finds the container by item and floor unique, and writes the
 * current state into it.
 */
#include "Classes/Panels/Floor/FPDisplayingStubs.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FPLevelDisplay.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/NodeContainer.h"
#include "Classes/3D/Containers/VirtualWallContainer.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/CeilingShape.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"

#include <algorithm>

// The second argument repeats the base given in the class's FW_OBJECT line in the header, and
// bases come before the classes derived from them. A new stub kind needs both entries, naming the
// same base.
FW_DEFINE_CLASS(DisplayingStub, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(DisplayingNodeStub, DisplayingStub, fw::NotArchivable)
FW_DEFINE_CLASS(DisplayingCeilingStub, DisplayingStub, fw::NotArchivable)
FW_DEFINE_CLASS(DisplayingCeilingGroupStub, DisplayingStub, fw::NotArchivable)
FW_DEFINE_CLASS(DisplayingWallStub, DisplayingStub, fw::NotArchivable)
FW_DEFINE_CLASS(DisplayingRoomWallStub, DisplayingWallStub, fw::NotArchivable)
FW_DEFINE_CLASS(DisplayingFreeWallStub, DisplayingWallStub, fw::NotArchivable)
FW_DEFINE_CLASS(DisplayingRoomVirtualWallStub, DisplayingWallStub, fw::NotArchivable)
FW_DEFINE_CLASS(DisplayingGapStub, DisplayingStub, fw::NotArchivable)
FW_DEFINE_CLASS(DisplayingFurnitureStub, DisplayingStub, fw::NotArchivable)
FW_DEFINE_CLASS(DisplayingStairStub, DisplayingFurnitureStub, fw::NotArchivable)
FW_DEFINE_CLASS(FPEditingNodeStub, DisplayingNodeStub, fw::NotArchivable)
FW_DEFINE_CLASS(FPEditingFreeWallStub, DisplayingFreeWallStub, fw::NotArchivable)
FW_DEFINE_CLASS(FPEditingCeilingStub, DisplayingCeilingStub, fw::NotArchivable)
FW_DEFINE_CLASS(FPDisplayingGapStub, DisplayingGapStub, fw::NotArchivable)
FW_DEFINE_CLASS(FPDisplayingFurnitureStub, DisplayingFurnitureStub, fw::NotArchivable)
FW_DEFINE_CLASS(FPDisplayingStairStub, DisplayingStairStub, fw::NotArchivable)

namespace {
// The strong reference from lock() ends with this call, so the returned pointer is for immediate
// use and relies on the item's owner keeping it alive. The dynamic_cast also yields null when the
// item is alive but of another class than T.
template <class T>
T* fpdsItem(const fw::WeakRef<Selectable>& item)
{
    // The level outlives none of its items' floors; a stub of a removed item answers nothing.
    return dynamic_cast<T*>(item.lock().get());
}

// Names the object's own class rather than the one whose method is running. A class name of
// FPDisplayingStairStub with the selector "setStringPropertyForKey:value:" gives
// "-[FPDisplayingStairStub setStringPropertyForKey:value:]".
QString fpdsOperation(const fw::Object* o, const char* selector)
{
    return QStringLiteral("-[%1 %2]").arg(o->className(), QString::fromLatin1(selector));
}

// The elements are copied in storage order with no transposing or conversion, so both types must
// lay out their matrix alike and the target must have room for every element of m.
pilTransform3D<float> fpdsPlaced(const Transform3D& m)
{
    pilTransform3D<float> t;
    std::copy(m.begin(), m.end(), t.Data());
    return t;
}

// An item's container placed again: posted through the preview's queue when careful and the
// preview has a scene, else written directly (the caller holds the scene's write lock).
void fpdsPlace(ObjectNode* container, const Transform3D& m, SceneNode* graph, bool carefully)
{
    // Asking for care is not enough by itself: without a scene node the call falls through to the
    // direct write below, so a caller needs the write lock whenever graph can be null.
    if (carefully && graph) {
        graph->SetNodeTransform(container, fpdsPlaced(m));
        return;
    }
    ObjectNodeWriteContext context(nullptr);
    context.SetTransform(container, fpdsPlaced(m));
}
}  // namespace

// ---------------------------------------------------------------------------
// Common answers

DisplayingStub* DisplayingStub::initWithItem(Selectable* item, EditingFloorStub* level)
{
    // Until this has run the weak reference is empty and the level is null, and the getters give
    // their defaults. The level is stored as a plain pointer, so it has to outlive the stub.
    // Returning this lets creation and initialisation be chained.
    _item = fw::WeakRef<Selectable>(item);
    _level = level;
    return this;
}

Selectable* DisplayingStub::representedSelectable() const { return fpdsItem<Selectable>(_item); }
IDisplayingLevel* DisplayingStub::displayingLevel() const { return _level ? &_level->display() : nullptr; }

fw::Point DisplayingStub::centerPoint() const
{
    // The item is looked up once and kept in a local, so the test and the call use the same
    // result. The other forwarding methods in this group follow the same pattern.
    Selectable* s = representedSelectable();
    return s ? s->centerPoint() : fw::Point();
}

fw::Rect DisplayingStub::closeBounds() const
{
    Selectable* s = representedSelectable();
    return s ? s->closeBounds() : fw::Rect();
}

fw::Dictionary* DisplayingStub::properties() const
{
    Selectable* s = representedSelectable();
    // Null here means the item is gone or has no dictionary, so callers must test the result.
    // undoPropertiesDescsForKey() differs: for a missing item it hands back an empty array that
    // can be walked without a test.
    return s ? s->properties() : nullptr;
}

fw::Dictionary* DisplayingStub::userInterfaceProperties() const
{
    Selectable* s = representedSelectable();
    return s ? s->userInterfaceProperties() : nullptr;
}

fw::Ref<fw::Array> DisplayingStub::undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor)
{
    Selectable* s = representedSelectable();
    return s ? s->undoPropertiesDescsForKey(key, accessor) : fw::make<fw::Array>();
}

QString DisplayingStub::unique()
{
    Selectable* s = representedSelectable();
    return s ? s->unique() : QString();
}

// From here to document() the answers come from the level and not from the item, so they still
// hold after the item has been removed.
QString DisplayingStub::floorUnique() { return _level ? _level->unique() : QString(); }
Floor* DisplayingStub::floor() const { return _level ? _level->representedFloor() : nullptr; }
Building* DisplayingStub::building() const { return _level ? _level->building() : nullptr; }
DocumentHandle* DisplayingStub::document() const { return _level ? _level->document() : nullptr; }

// The brackets of an edit reach the real item even though the setters of this stub refuse to
// change it. If the item goes away between begin and end, the end call is dropped silently.
void DisplayingStub::editDidBeginForKey(const QString& key, AccessorServices* accessor)
{
    if (Selectable* s = representedSelectable())
        s->editDidBeginForKey(key, accessor);
}

void DisplayingStub::editDidEndForKey(const QString& key, AccessorServices* accessor)
{
    if (Selectable* s = representedSelectable())
        s->editDidEndForKey(key, accessor);
}

// Kinds that own no container of their own, such as the ceiling group stub, inherit this empty
// version and can still be called in a loop over a level's stubs.
void DisplayingStub::updateScreen(AccessorDoc&, bool) {}

// A non-null result proves that _level and its controller exist, which is why the updateScreen()
// methods use _level without a further test once they have a container. A null result has already
// been logged, so callers log a missing container only when they did get an assembly.
FloorAssemblyContainer* DisplayingStub::assemblyContainer(const char* operation) const
{
    FloorPropertiesController* controller = _level ? _level->floorPropertiesController() : nullptr;
    FloorAssemblyContainer* assembly = controller ? controller->assemblyContainer() : nullptr;
    if (!assembly)
        fw::logf("%s - %@ == NULL", fpdsOperation(this, operation), "assemblyContainer");
    return assembly;
}

void DisplayingStub::overwrittenBySubclasses(const char* selector) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", fpdsOperation(this, selector), className());
}

void DisplayingStub::refused(const char* selector) const
{
    fw::logf("%s - call forbidden! '%@'", fpdsOperation(this, selector), "inspector not used");
}

void DisplayingStub::setFloatPropertyForKey(const QString&, float, float, float)
{
    refused("setFloatPropertyForKey:value:min:max:");
}
void DisplayingStub::setVirtualFloatPropertyForKey(const QString&, float, float)
{
    refused("setVirtualFloatPropertyForKey:min:max:");
}
void DisplayingStub::setStringPropertyForKey(const QString&, const QString&) { refused("setStringPropertyForKey:value:"); }
void DisplayingStub::setUIPropertiesForKey(const QString&) { refused("setUIPropertiesForKey:"); }
void DisplayingStub::removeUIPropertiesForKey(const QString&) { refused("removeUIPropertiesForKey:"); }

fw::Ref<fw::Dictionary> DisplayingStub::uiPropertiesForKey(const QString&)
{
    // The refusals that must return something give an empty dictionary or list rather than null,
    // so the caller can read the result as usual and simply finds nothing in it.
    refused("uiPropertiesForKey:");
    return fw::Dictionary::create();
}

QStringList DisplayingStub::uiPropertiesSortOrder()
{
    refused("uiPropertiesSortOrder");
    return {};
}

// ---------------------------------------------------------------------------
// Nodes

Node* DisplayingNodeStub::node() const { return fpdsItem<Node>(_item); }
fw::Point DisplayingNodeStub::origin() const { return node() ? node()->origin() : fw::Point(); }
float DisplayingNodeStub::height() const { return node() ? node()->height() : 0; }
float DisplayingNodeStub::offsetToFloor() const { return node() ? node()->offsetToFloor() : 0; }
bool DisplayingNodeStub::hasIntersectionPath() const { return node() && node()->hasIntersectionPath(); }
bool DisplayingNodeStub::isSelected() const { return node() && node()->isSelected(); }

void DisplayingNodeStub::displayedForcedOpacity(NodeForcedOpacityDesc* desc, IAssemblySelectionDelegate* delegate,
                                                AccessorServices* accessor)
{
    // All three are needed for the selection rule: the delegate to ask, the node to ask about and
    // the description to fill. If one is missing the shared shape's version decides, and it
    // receives desc and delegate as they came, null included.
    Node* n = node();
    if (!delegate || !n || !desc) {
        DisplayingNodeShape::displayedForcedOpacity(desc, delegate, accessor);
        return;
    }
    desc->exterior = delegate->nodeIsPartOfSelection(n) ? 1.0f : 0.0f;
}

void DisplayingNodeStub::updateScreen(AccessorDoc& accessor, bool)
{
    // A node without a column has no container.
    if (!hasIntersectionPath())
        return;
    // The column test above comes first so that a node without a column returns before anything is
    // looked up, and no missing container is logged for what is a normal state.
    FloorAssemblyContainer* assembly = assemblyContainer("updateScreen:carefully:");
    NodeContainer* c = assembly ? assembly->GetNodeContainerForNodeUnique(unique(), floorUnique()) : nullptr;
    if (!c) {
        if (assembly)
            fw::logf("%s - %@ == NULL", "-[DisplayingNodeStub updateScreen:carefully:]", "lineContainer");
        return;
    }
    // The stub is handed over instead of the node, so heights asked for through it pass through
    // the virtual height() and include the delta that FPEditingNodeStub adds.
    NodeContainerUpdateData(this, &_level->display(), &accessor).ApplyToContainer(nullptr, c);
}

// The base call is qualified because a plain height() would call this override again without end.
// With a node height of 2.5 and a delta of 0.25 the answer is 2.75; with the node gone it is the
// delta alone, not 0.
float FPEditingNodeStub::height() const { return DisplayingNodeStub::height() + (_level ? _level->fpDelta() : 0); }

// ---------------------------------------------------------------------------
// Ceilings and their groups

Ceiling* DisplayingCeilingStub::representedCeiling() const { return fpdsItem<Ceiling>(_item); }
QString DisplayingCeilingStub::ceilingGroupUnique() const
{
    return representedCeiling() ? representedCeiling()->ceilingGroupUnique() : QString();
}
bool DisplayingCeilingStub::containsPoint(fw::Point point) const
{
    return representedCeiling() && representedCeiling()->containsPoint(point);
}
fw::Point DisplayingCeilingStub::center() const { return representedCeiling() ? representedCeiling()->centerPoint() : fw::Point(); }

DisplayingCeilingGroupStub* DisplayingCeilingStub::ceilingGroup() const
{
    // The group is found through the unique stored on the ceiling, so the result is the level's
    // own stub and stays owned by the level. A missing level and an unknown unique end in the same
    // log line.
    DisplayingCeilingGroupStub* result = _level ? _level->display().ceilingGroupStubForUnique(ceilingGroupUnique()) : nullptr;
    if (!result)
        fw::logf("%s - %@ == NULL", "-[DisplayingCeilingStub ceilingGroup:]", "result");
    return result;
}

namespace {
// Compares the stub's room with the rooms of another level and answers only when the match is
// unambiguous. A null level, as below the lowest or above the highest storey, gives null without a
// log.
DisplayingCeilingStub* fpdsSameShapeOn(const DisplayingCeilingStub* stub, EditingFloorStub* level)
{
    Ceiling* own = stub->representedCeiling();
    if (!own || !level)
        return nullptr;
    // The two vectors run in parallel: stubs[i] stands for ceilings[i]. Both are filled in the
    // same branch, and stubs whose ceiling is gone are skipped in both, so an index found in one
    // is valid in the other. The references also keep the ceilings alive during the comparison.
    std::vector<fw::Ref<Ceiling>> ceilings;
    std::vector<DisplayingCeilingStub*> stubs;
    for (DisplayingStub* s : level->display().displayingStubs())
        if (auto* c = dynamic_cast<DisplayingCeilingStub*>(s); c && c->representedCeiling()) {
            ceilings.emplace_back(c->representedCeiling());
            stubs.push_back(c);
        }
    const std::vector<fw::Ref<Ceiling>> same = CeilingShape::ceilingsWithIdenticalShapes(own, ceilings);
    // If three rooms are compared and two share the shape, the size is 2 and the answer is null,
    // since neither can be preferred. If just the third matches, the loop below finds it at index
    // 2 and returns stubs[2].
    if (same.size() != 1)
        return nullptr;
    // This search expects the comparison to return the very objects it was given, as the match is
    // found by comparing references and not shapes.
    for (size_t i = 0; i < ceilings.size(); ++i)
        if (ceilings[i] == same.front())
            return stubs[i];
    return nullptr;
}
}  // namespace

DisplayingCeilingStub* DisplayingCeilingStub::underlyingCeiling() const
{
    return fpdsSameShapeOn(this, _level ? _level->underlyingLevel() : nullptr);
}

DisplayingCeilingStub* DisplayingCeilingStub::overlyingCeiling() const
{
    return fpdsSameShapeOn(this, _level ? _level->overlyingLevel() : nullptr);
}

std::vector<DisplayingGapStub*> DisplayingCeilingStub::gapsAttachedToRoomWalls() const
{
    std::vector<DisplayingGapStub*> out;
    Ceiling* c = representedCeiling();
    if (!c)
        return out;
    const std::vector<fw::Object*> gaps = c->gapsAttachedToRoomWalls();
    out.reserve(gaps.size());
    // The model names its openings as objects, while the caller needs the level's stubs, so each
    // is translated through its unique. The result can be shorter than the model's list, and its
    // indices then no longer match those of the model.
    for (fw::Object* g : gaps) {
        const QString u = uniqueOf(g);
        if (DisplayingGapStub* stub = _level ? _level->display().gapStubForUnique(u) : nullptr)
            out.push_back(stub);
        else
            fw::logf("%s - %@ == NULL ( %@ )", "-[DisplayingCeilingStub gapsAttachedToRoomWalls]", "destGap", u);
    }
    return out;
}

void DisplayingCeilingStub::updateScreen(AccessorDoc&, bool)
{
    FloorAssemblyContainer* assembly = assemblyContainer("updateScreen:carefully:");
    if (!assembly)
        return;
    // Neither side of the room uses the accessor or the careful flag: both are written directly
    // whatever the caller passes, so the write lock is needed in either case.
    const char* operation = "-[DisplayingCeilingStub updateScreen:carefully:]";
    if (CeilingContainer_Floor* f = assembly->GetCeilingContainerFloorForCeilingUnique(unique(), floorUnique()))
        CeilingContainerUpdateData(this, &_level->display(), CeilingContainerUpdateData::FloorSide).ApplyToFloorContainer(f);
    else
        fw::logf("%s - %@ == NULL", operation, "ceilingContainer_Floor");
    if (CeilingContainer_Ceiling* c = assembly->GetCeilingContainerCeilingForCeilingUnique(unique(), floorUnique()))
        CeilingContainerUpdateData(this, &_level->display(), CeilingContainerUpdateData::CeilingSide).ApplyToCeilingContainer(c);
    else
        fw::logf("%s - %@ == NULL", operation, "ceilingContainer_Ceiling");
}

PlaneDesc* DisplayingCeilingStub::floorPlaneDesc()
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", fpdsOperation(this, "floorPlaneDesc"), className());
    return nullptr;
}

PlaneDesc* DisplayingCeilingStub::ceilingPlaneDesc()
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", fpdsOperation(this, "ceilingPlaneDesc"), className());
    return nullptr;
}

PlaneDesc* FPEditingCeilingStub::floorPlaneDesc()
{
    Ceiling* c = representedCeiling();
    return c ? c->floorPlaneDesc() : nullptr;
}

PlaneDesc* FPEditingCeilingStub::ceilingPlaneDesc()
{
    Ceiling* c = representedCeiling();
    PlaneDesc* own = c ? c->ceilingPlaneDesc() : nullptr;
    const float delta = _level ? _level->fpDelta() : 0;
    // With no plane or an unchanged height the model's own plane is returned and nothing is built.
    // The exact comparison with 0 is enough for that, because even a tiny delta is simply applied.
    if (!own || delta == 0)
        return own;
    // Storing the result keeps it alive after the return, since the caller gets a bare pointer.
    // The next call with a non-zero delta replaces it, so use or copy a plane before asking this
    // stub again. A wall with the same room on both sides asks the same stub for its left and its
    // right ceiling plane.
    _raised = FloorPropertiesController::planeDescRaisedBy(own, delta);
    return _raised.get();
}

CeilingGroup* DisplayingCeilingGroupStub::ceilingGroupItem() const { return fpdsItem<CeilingGroup>(_item); }
// A group that is gone answers 0, so this number alone cannot tell a missing group from one whose
// cgid() is 0.
int DisplayingCeilingGroupStub::cgid() const { return ceilingGroupItem() ? ceilingGroupItem()->cgid() : 0; }
bool DisplayingCeilingGroupStub::containsPoint(fw::Point point) const
{
    return ceilingGroupItem() && ceilingGroupItem()->containsPoint(point);
}
Building* DisplayingCeilingGroupStub::building() const { return ceilingGroupItem() ? ceilingGroupItem()->building() : nullptr; }
DocumentHandle* DisplayingCeilingGroupStub::document() const { return ceilingGroupItem() ? ceilingGroupItem()->document() : nullptr; }

// ---------------------------------------------------------------------------
// Walls

DisplayingWallStub* DisplayingWallStub::initWithWall(Wall* wall, EditingFloorStub* level)
{
    // The item is set before the type is checked, so a wall of type 3 passed to a
    // DisplayingRoomWallStub, which expects 1, is logged and then used. Code that depends on the
    // kind should therefore ask the wall, as updateScreen() does, and not rely on the stub's
    // class.
    initWithItem(wall, level);
    // Kept all the same: every answer still comes from that wall.
    if (wall && wall->wallType() != expectedWallType())
        fw::logf("%s - %@ : %i", fpdsOperation(this, "initWithWall:level:"), "invalid wall type", wall->wallType());
    return this;
}

Wall* DisplayingWallStub::wall() const { return fpdsItem<Wall>(_item); }
int DisplayingWallStub::wallType() const { return wall() ? wall()->wallType() : 0; }
bool DisplayingWallStub::isVirtualWall() const { return wall() && wall()->isVirtualWall(); }
bool DisplayingWallStub::isFreeWall() const { return wall() && wall()->isFreeWall(); }
MLine DisplayingWallStub::leftLine() const { return wall() ? wall()->leftLine() : MLine(); }
MLine DisplayingWallStub::rightLine() const { return wall() ? wall()->rightLine() : MLine(); }
MLine DisplayingWallStub::originLine() const { return wall() ? wall()->originLine() : MLine(); }
MLine DisplayingWallStub::destinationLine() const { return wall() ? wall()->destinationLine() : MLine(); }
QString DisplayingWallStub::leftSideCeilingUnique() const { return wall() ? wall()->leftSideCeilingUnique() : QString(); }
QString DisplayingWallStub::rightSideCeilingUnique() const { return wall() ? wall()->rightSideCeilingUnique() : QString(); }

DisplayingNodeStub* DisplayingWallStub::originNode() const
{
    // The model node serves only to supply the unique. Returning the level's stub means that a
    // height read from the result is the previewed one, not the stored one.
    Node* n = wall() ? wall()->originNode() : nullptr;
    return n && _level ? _level->display().nodeStubForUnique(n->unique()) : nullptr;
}

DisplayingNodeStub* DisplayingWallStub::destinationNode() const
{
    Node* n = wall() ? wall()->destinationNode() : nullptr;
    return n && _level ? _level->display().nodeStubForUnique(n->unique()) : nullptr;
}

DisplayingCeilingStub* DisplayingWallStub::leftSideCeiling() const
{
    const QString u = leftSideCeilingUnique();
    // A null unique means that no room lies on this side, which is normal for a wall, so the
    // lookup is skipped.
    return u.isNull() || !_level ? nullptr : _level->display().ceilingStubForUnique(u);
}

DisplayingCeilingStub* DisplayingWallStub::rightSideCeiling() const
{
    const QString u = rightSideCeilingUnique();
    return u.isNull() || !_level ? nullptr : _level->display().ceilingStubForUnique(u);
}

std::vector<DisplayingGapStub*> DisplayingWallStub::gaps() const
{
    std::vector<DisplayingGapStub*> out;
    // The wall lists its openings by unique, and a null list counts as no openings. The reference
    // holds the array for the length of the loop.
    fw::Ref<fw::Array> uniques = wall() ? wall()->gapUniques() : nullptr;
    if (!uniques)
        return out;
    out.reserve(size_t(uniques->count()));
    for (const fw::Value& v : *uniques) {
        const QString u = v.toString();
        if (DisplayingGapStub* gap = _level ? _level->display().gapStubForUnique(u) : nullptr)
            out.push_back(gap);
        else
            fw::logf("%s - %@ == NULL ( %@ )", fpdsOperation(this, "gaps"), "gap", u);
    }
    return out;
}

// Because the room's stub is asked, an FPEditingCeilingStub returns its raised plane here, while
// leftFloorPlane() and rightFloorPlane() get the floor plane unchanged. A room wall thus follows
// the edited height through its rooms and needs no delta of its own.
PlaneDesc* DisplayingWallStub::leftCeilingPlane() const { return leftSideCeiling() ? leftSideCeiling()->ceilingPlaneDesc() : nullptr; }
PlaneDesc* DisplayingWallStub::rightCeilingPlane() const
{
    return rightSideCeiling() ? rightSideCeiling()->ceilingPlaneDesc() : nullptr;
}
PlaneDesc* DisplayingWallStub::leftFloorPlane() const { return leftSideCeiling() ? leftSideCeiling()->floorPlaneDesc() : nullptr; }
PlaneDesc* DisplayingWallStub::rightFloorPlane() const { return rightSideCeiling() ? rightSideCeiling()->floorPlaneDesc() : nullptr; }

float DisplayingWallStub::originHeight() const { return wall() ? wall()->originHeight() : 0; }
float DisplayingWallStub::destinationHeight() const { return wall() ? wall()->destinationHeight() : 0; }
float DisplayingWallStub::originOffsetToFloor() const { return wall() ? wall()->originOffsetToFloor() : 0; }
float DisplayingWallStub::destinationOffsetToFloor() const { return wall() ? wall()->destinationOffsetToFloor() : 0; }

float DisplayingWallStub::displayedEndHeight(bool atOrigin, bool offset)
{
    // Goes through the virtual getters, so the overrides of FPEditingFreeWallStub take effect
    // here. (true, false) gives originHeight(), and (false, true) gives
    // destinationOffsetToFloor().
    return atOrigin ? (offset ? originOffsetToFloor() : originHeight()) : (offset ? destinationOffsetToFloor() : destinationHeight());
}

void DisplayingWallStub::updateScreen(AccessorDoc& accessor, bool)
{
    FloorAssemblyContainer* assembly = assemblyContainer("updateScreen:carefully:");
    LineContainer* c = assembly ? assembly->GetLineContainerForWallUnique(unique(), floorUnique()) : nullptr;
    if (!c) {
        if (assembly)
            fw::logf("%s - %@ == NULL", fpdsOperation(this, "updateScreen:carefully:"), "lineContainer");
        return;
    }
    // Both kinds of wall live in a LineContainer found by the same lookup, but they are filled by
    // different update data. The choice rests on the wall itself, so it stays right for a wall
    // that did not match the stub's expected type.
    if (isVirtualWall())
        VirtualWallContainerUpdateData(this, &_level->display(), &accessor).Apply(nullptr, c);
    else
        WallContainerUpdateData(this, &_level->display(), &accessor).Apply(nullptr, c);
}

void DisplayingWallStub::displayedForcedOpacity(WallForcedOpacityDesc* desc, IAssemblySelectionDelegate* delegate,
                                                AccessorServices* accessor)
{
    Wall* w = wall();
    if (!delegate || !w || !desc) {
        DisplayingWallShape::displayedForcedOpacity(desc, delegate, accessor);
        return;
    }
    const auto shown = [](bool part) { return part ? 1.0f : 0.0f; };
    // The delegate decides each side on its own, so a wall can show one face while the other five
    // are hidden. The panel further down does not depend on the selection and is set to 1 even
    // when no side is selected.
    desc->left = shown(delegate->wallsLeftSideIsPartOfSelection(w));
    desc->right = shown(delegate->wallsRightSideIsPartOfSelection(w));
    desc->origin = shown(delegate->wallsOriginSideIsPartOfSelection(w));
    desc->destination = shown(delegate->wallsDestinationSideIsPartOfSelection(w));
    desc->top = shown(delegate->wallsTopSideIsPartOfSelection(w));
    desc->bottom = shown(delegate->wallsBottomSideIsPartOfSelection(w));
    desc->panel = 1;
}

// Can be null while wall() is not: initWithWall() keeps a wall of another type, and the cast to
// VirtualWall then fails.
VirtualWall* DisplayingRoomVirtualWallStub::virtualWall() const { return fpdsItem<VirtualWall>(_item); }

float FPEditingFreeWallStub::originHeight() const { return DisplayingFreeWallStub::originHeight() + (_level ? _level->fpDelta() : 0); }
float FPEditingFreeWallStub::destinationHeight() const
{
    return DisplayingFreeWallStub::destinationHeight() + (_level ? _level->fpDelta() : 0);
}
float FPEditingFreeWallStub::originOffsetToFloor() const
{
    return DisplayingFreeWallStub::originOffsetToFloor() + (_level ? _level->fpDelta() : 0);
}
float FPEditingFreeWallStub::destinationOffsetToFloor() const
{
    return DisplayingFreeWallStub::destinationOffsetToFloor() + (_level ? _level->fpDelta() : 0);
}

// ---------------------------------------------------------------------------
// Doors and windows, furniture, stairs

Gap* DisplayingGapStub::gap() const { return fpdsItem<Gap>(_item); }
fw::Point DisplayingGapStub::origin() const { return gap() ? gap()->origin() : fw::Point(); }
fw::Size DisplayingGapStub::size() const { return gap() ? gap()->size() : fw::Size(); }
float DisplayingGapStub::angle() const { return gap() ? gap()->angle() : 0; }
bool DisplayingGapStub::isDockedToWall() const { return gap() && gap()->isDockedToWall(); }

DisplayingWallStub* DisplayingGapStub::wall() const
{
    Wall* w = gap() ? gap()->wall() : nullptr;
    // The lookup covers non-virtual walls only, so a gap whose wall is not among them on this
    // level gets null, just like a gap without a wall.
    return w && _level ? _level->display().nonVirtualWallForUnique(w->unique()) : nullptr;
}

void DisplayingGapStub::updateScreen(AccessorDoc&, bool) { overwrittenBySubclasses("updateScreen:carefully:"); }

void FPDisplayingGapStub::updateScreen(AccessorDoc&, bool carefully)
{
    FloorAssemblyContainer* assembly = assemblyContainer("updateScreen:carefully:");
    ObjectNode* c = assembly ? assembly->GetGapContainerForGapUnique(unique(), floorUnique()) : nullptr;
    if (!c)
        return;  // the lookup logged it
    // _level needs no test here, because a container can only have come from an assembly, and that
    // came from the level's controller.
    FloorPropertiesController* controller = _level->floorPropertiesController();
    fpdsPlace(c, Gap::makeTransform3DWithGap(gap(), _level->stackHeightStart()), controller ? controller->sceneNode() : nullptr,
              carefully);
}

XMLSelectable* DisplayingGapStub::displayedTemplateItem() { return gap(); }
IFloor* DisplayingGapStub::displayedStorey() { return _level ? &_level->display() : nullptr; }
Transform3D DisplayingGapStub::displayedTransform()
{
    // The level's start height lifts the opening to its storey. Without a level the height used is
    // 0, and without the gap the result is a default transform.
    return gap() ? Gap::makeTransform3DWithGap(gap(), _level ? _level->stackHeightStart() : 0) : Transform3D{};
}

DisplayingWallStub* DisplayingGapStub::wallSetBySF() const
{
    fw::logf("%s - call forbidden! '%@'", "-[DisplayingGapStub wallSetBySF]", "should be used only in BuildingScene");
    return nullptr;
}

Furniture* DisplayingFurnitureStub::furniture() const { return fpdsItem<Furniture>(_item); }
QString DisplayingFurnitureStub::incompletePath() const { return furniture() ? furniture()->incompletePath() : QString(); }
Transform3D DisplayingFurnitureStub::makeTransform3D() const
{
    // displayedTransform() and the sheet's updateScreen() both take the placement from here, so a
    // piece that is placed again later lands where it was first built.
    return furniture() ? Furniture::makeTransform3DWithFurniture(furniture(), _level ? _level->stackHeightStart() : 0)
                       : Transform3D{};
}
XMLSelectable* DisplayingFurnitureStub::displayedTemplateItem() { return furniture(); }
IFloor* DisplayingFurnitureStub::displayedStorey() { return _level ? &_level->display() : nullptr; }
Building* DisplayingFurnitureStub::building() const { return furniture() ? furniture()->building() : nullptr; }
DocumentHandle* DisplayingFurnitureStub::document() const { return furniture() ? furniture()->document() : nullptr; }

void DisplayingFurnitureStub::updateScreen(AccessorDoc&, bool) { overwrittenBySubclasses("updateScreen:carefully:"); }

void FPDisplayingFurnitureStub::updateScreen(AccessorDoc&, bool carefully)
{
    FloorAssemblyContainer* assembly = assemblyContainer("updateScreen:carefully:");
    ObjectNode* c = assembly ? assembly->GetFurnitureContainerForFurnitureUnique(unique(), floorUnique()) : nullptr;
    if (!c) {
        if (assembly)
            fw::logf("%s - %@ == NULL", fpdsOperation(this, "updateScreen:carefully:"), "furnitureContainer");
        return;
    }
    FloorPropertiesController* controller = _level->floorPropertiesController();
    fpdsPlace(c, makeTransform3D(), controller ? controller->sceneNode() : nullptr, carefully);
}

Stair* DisplayingStairStub::stair() const { return fpdsItem<Stair>(_item); }
unsigned DisplayingStairStub::unclippedFloorSpan() const { return stair() ? stair()->unclippedFloorSpan() : 0; }

unsigned DisplayingStairStub::maxPossibleFloorSpan() const
{
    if (!_level)
        return 0;
    // The subtraction is done in signed 64-bit numbers because an unsigned result would wrap. With
    // 4 levels, a stair on index 1 gets 4 - 1 - 1 = 2 and one on the top index 3 gets 0. An index
    // beyond the last level goes negative and is raised to 0.
    const qint64 above = qint64(_level->numberOfLevelsInBuilding()) - qint64(_level->indexInBuilding()) - 1;
    return unsigned(std::max<qint64>(0, above));
}

unsigned DisplayingStairStub::clippedFloorSpan() const { return std::min(unclippedFloorSpan(), maxPossibleFloorSpan()); }

std::vector<EditingFloorStub*> DisplayingStairStub::stairPanelFloors() const
{
    std::vector<EditingFloorStub*> out;
    EditingFloorStub* at = _level;
    // The bound is inclusive because a span counts the levels above the stair's own: span 0 still
    // lists one level. A stored span of 5 on index 1 of 4 levels is clipped to 2 and gives three
    // levels. The walk also ends early if a level has none above it.
    for (unsigned i = 0; at && i <= clippedFloorSpan(); ++i, at = at->overlyingLevel())
        out.push_back(at);
    return out;
}

Transform3D DisplayingStairStub::displayedTransform() { return stair() ? stair()->sf_makeTransform3D() : Transform3D{}; }

std::vector<IFloor*> DisplayingStairStub::displayedFloorsForStairModels()
{
    std::vector<IFloor*> out;
    for (EditingFloorStub* level : stairPanelFloors())
        out.push_back(&level->display());
    return out;
}

std::vector<std::pair<IFloor*, IFloor*>> DisplayingStairStub::displayedFloorPairsForStairPanels()
{
    std::vector<std::pair<IFloor*, IFloor*>> out;
    // A pair joins a level with the one above it as its display reports it. That upper partner is
    // not limited by the clipped span, so the last pair can name a level outside
    // stairPanelFloors(), or null at the top of the building.
    for (EditingFloorStub* level : stairPanelFloors())
        out.emplace_back(&level->display(), level->display().overlyingLevel());
    return out;
}

int DisplayingStairStub::displayedStairCount(IFloor* storey)
{
    // The count is worked out from the height of the given storey, so storeys of different heights
    // under one stair can have different numbers of steps. A missing stair or storey counts as 0.
    return stair() && storey ? stair()->stairCountForStoreyHeight(storey->stackHeightSize()) : 0;
}

void FPDisplayingStairStub::updateScreen(AccessorDoc&, bool carefully)
{
    FloorAssemblyContainer* assembly = assemblyContainer("updateScreen:carefully:");
    Stair* s = stair();
    // The stair is checked before the lookup because it is used directly for the placement below.
    // Unlike furniture and gaps, that placement takes no start height from the level, which
    // matches displayedTransform().
    ObjectNode* c = assembly && s ? assembly->GetStairContainerForStairUnique(unique(), floorUnique()) : nullptr;
    if (!c)
        return;  // the lookup logged it
    FloorPropertiesController* controller = _level->floorPropertiesController();
    fpdsPlace(c, s->sf_makeTransform3D(), controller ? controller->sceneNode() : nullptr, carefully);
}
