/*
 * Shows an unapplied copy by giving the assembly code a level put together from two stubs:
 * position and heights come from the copy, identity and item lists from the level whose items it
 * shows. The preview is controller and selection delegate at once for its own assembly, so the
 * assembly calls back into it for levels and highlighting. construct() builds and inserts the
 * assembly, updateMaterials() refreshes it after a selection change, and deconstruct() or the
 * destructor gives it up.
 */
#include "Classes/Panels/Floor/FPCopyPreview.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FPLevelDisplay.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"

#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/Floor.h"

// The copy as the assembly reads it: the copy's place and heights in the sheet's stack, the
// template floor's unique (under which its items file themselves) and items.
class FPCopyPreview::Level : public fw::Object, public IDisplayingLevel {
public:
    // Both stubs are held as plain pointers and must outlive this object. Nothing is cached, so
    // later edits or moves of the copy show up in the next query.
    Level(EditingFloorStub* copy, EditingFloorStub* items) : _copy(copy), _items(items) {}

    // The items level's unique, not the copy's: levelForUnique() and selectedFloorUnique() both
    // compare or answer with this value, so the three must stay in step.
    QString unique() const override { return _items->unique(); }
    QString sourceFloorUnique() const override { return _items->sourceFloorUnique(); }
    float stackHeightStart() const override { return _copy->stackHeightStart(); }
    float stackHeightSize() const override { return _copy->stackHeightSize(); }
    float ceilingPanelThickness() const override { return _copy->ceilingPanelThickness(); }
    bool hasFloorPanel() const override { return true; }
    bool hasCeilingPanel() const override { return _copy->hasCeilingPanel(); }
    bool isGroundFloor() const override { return _copy->isGroundFloor(); }
    bool isHighestFloor() const override { return _copy->isHighestFloor(); }
    // Neighbours are those of the copy's place in the stack, not those of the template.
    IFloor* overlyingLevel() const override { return _copy->display().overlyingLevel(); }
    IFloor* underlyingLevel() const override { return _copy->display().underlyingLevel(); }
    quint64 indexInBuilding() const override { return _copy->indexInBuilding(); }
    fw::Object* getCeilingForUnique(const QString& u, AccessorDoc& a) override { return items().getCeilingForUnique(u, a); }
    FloorRefs& floorRefs() override { return items().floorRefs(); }
    std::vector<Wall*> roomWallStubs() override { return items().roomWallStubs(); }
    std::vector<Wall*> freeWallStubs() override { return items().freeWallStubs(); }
    std::vector<VirtualWall*> roomVirtualWallStubs() override { return items().roomVirtualWallStubs(); }
    std::vector<Node*> nodeStubs() override { return items().nodeStubs(); }
    std::vector<Ceiling*> ceilingStubs() override { return items().ceilingStubs(); }
    std::vector<CeilingGroup*> ceilingGroupStubs() override { return items().ceilingGroupStubs(); }
    std::vector<Gap*> gapStubs() override { return items().gapStubs(); }
    std::vector<Stair*> stairStubs() override { return items().stairStubs(); }
    std::vector<Furniture*> furnitureStubs() override { return items().furnitureStubs(); }
    // The copy's own stand-ins: the items at the copy's edited heights.
    IDisplayedNode* displayingNodeForUnique(const QString& u) override { return shown().displayingNodeForUnique(u); }
    IDisplayedCeiling* displayingCeilingForUnique(const QString& u) override { return shown().displayingCeilingForUnique(u); }
    IDisplayedWall* displayingWallForUnique(const QString& u) override { return shown().displayingWallForUnique(u); }
    IDisplayedTemplateItem* displayingTemplateItemForUnique(const QString& u) override
    {
        return shown().displayingTemplateItemForUnique(u);
    }
    IDisplayedStair* displayingStairForUnique(const QString& u) override { return shown().displayingStairForUnique(u); }

private:
    // items() supplies the plan objects and shown() their displayed counterparts. Swapping the two
    // would show the items at the template's heights.
    FPLevelDisplay& items() const { return _items->display(); }
    FPLevelDisplay& shown() const { return _copy->display(); }
    EditingFloorStub* _copy;   // the sheet's, not retained
    EditingFloorStub* _items;  // the sheet's, not retained
};

// The level is kept as a plain fw::Object reference, as the header only declares its class. The
// static_casts below rely on nothing but a Level being stored here.
FPCopyPreview::FPCopyPreview(EditingFloorStub* copy, EditingFloorStub* itemsLevel, DocumentHandle* document)
    : _copy(copy), _level(fw::Ref<fw::Object>(fw::make<Level>(copy, itemsLevel).get())), _document(document)
{
}

FPCopyPreview::~FPCopyPreview()
{
    // Reached with an assembly only if deconstruct() was not called, since that clears the pointer
    // and so prevents a second deletion.
    if (_assembly)
        _assembly->Delete();
}

std::vector<IDisplayingLevel*> FPCopyPreview::levels() { return {static_cast<Level*>(_level.get())}; }

IDisplayingLevel* FPCopyPreview::levelForUnique(const QString& floorUnique)
{
    auto* level = static_cast<Level*>(_level.get());
    // Asking with the copy's own unique gives null, because the level answers to its template's.
    return level->unique() == floorUnique ? level : nullptr;
}

QString FPCopyPreview::selectedFloorUnique() { return _selected ? static_cast<Level*>(_level.get())->unique() : QString(); }

void FPCopyPreview::construct(SceneNode* graph, bool copyIsSelected, AccessorDoc& accessor)
{
    // Set before Construct, which receives this object as delegate and may ask it what is
    // selected.
    _selected = copyIsSelected;
    _assembly = FloorAssemblyContainer::Create(this);
    // Without a graph the assembly stays created but empty and is not inserted; the destructor or
    // deconstruct() still disposes of it.
    if (!_assembly || !graph)
        return;
    _assembly->Construct(graph, this, &accessor);
    FloorPropertiesController::showMirrorsFromTheFirstFrame(_assembly);
    ObjectNodeWriteContext context(graph);
    // Inserted only after it has been built and its mirrors handled, so the scene does not receive
    // an unfinished assembly.
    context.InsertSubNode(graph, _assembly);
    context.Clear();
}

void FPCopyPreview::deconstruct(SceneNode* graph)
{
    if (!_assembly)
        return;
    SceneNode::DeleteNodeIn(graph, _assembly);
    // The deletion has been handed over, so the pointer is dropped here. contains() then answers
    // false and updateMaterials() only records the selection.
    _assembly = nullptr;
}

void FPCopyPreview::updateMaterials(bool copyIsSelected, AccessorDoc& accessor)
{
    // Stored first, because the update below passes this object along and the selection answers
    // all come from this flag.
    _selected = copyIsSelected;
    if (_assembly)
        _assembly->UpdateMaterials(this, nullptr, &accessor);
}

bool FPCopyPreview::contains(ObjectNode* objectRootNode) const
{
    // An empty unique means that the assembly does not know the node.
    return _assembly && !_assembly->GetFloorUniqueForObjectRootNode(objectRootNode).isEmpty();
}
