/*
 * Runs a sheet that edits a building's levels as stubs, keeping a level list, two buttons and a 3D
 * preview in step. Stubs run lowest first and deleted ones stay in the base list with a mark, so
 * most methods here work on the filtered list while list rows count down from the top. Level
 * commands change the stub list between the will and did notices of the delete state, then move
 * the selection. Stub, selection, property and preference changes meet in _previewFollows, which
 * picks how much of the preview to redo. An open sheet is held in a static list until it shuts
 * down.
 */
#include "Classes/Panels/Floor/FloorPropertiesController.h"
#include "Classes/3D/Containers/DisplayingStubs.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FPCopyPreview.h"
#include "Classes/Panels/Floor/FPLList.h"
#include "Classes/Panels/Floor/FPLevelDisplay.h"
#include "Classes/Panels/Floor/FPLevelRow.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/NodeContainer.h"
#include "Classes/3D/Containers/VirtualWallContainer.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/GUIUtilities/AUAnimator.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Button.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <set>

// Makes the delete and duplicate state and the two level commands reachable by name. The buttons
// in doAlignCustomElementsInBox refer to the same selector strings, colon included, so both places
// have to change together.
static void setupFloorPropertiesController(fw::Class& c)
{
    c.addProperty("canDeleteSelectedStub",
                  [](fw::Object* o) { return fw::Value(static_cast<FloorPropertiesController*>(o)->canDeleteSelectedStub()); });
    // Constant, like canDuplicateSelectedStub() in the class; a condition added to one has to be
    // added to the other.
    c.addProperty("canDuplicateSelectedStub", [](fw::Object*) { return fw::Value(true); });
    // A call without arguments passes a null sender, which is harmless because neither command
    // reads its sender.
    c.addMethod("duplicateSelectedStub:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FloorPropertiesController*>(o)->duplicateSelectedStub(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
    c.addMethod("deleteSelectedStub:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FloorPropertiesController*>(o)->deleteSelectedStub(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(FloorPropertiesController, GLListPanelController, fw::NotArchivable, setupFloorPropertiesController)
FW_SEAM_NAME(IFloorPanelFields);

namespace {
const QString kCanDelete = QStringLiteral("canDeleteSelectedStub");
// This key and kSelected are not observed through addObserver; stubsDidChange and
// selectedUniqueDidChange pass them to _previewFollows by hand.
const QString kStubs = QStringLiteral("_stubs");
const QString kSelected = QStringLiteral("_uniqueOfSelectedStub");
const QString kWallHeightPath = QStringLiteral("properties.defaultWallHeight");
const QString kThicknessPath = QStringLiteral("properties.ceilingPanelThickness");
const char* const kTransparentWalls = "fpEditorHasTransparentWalls";
const char* const kTransparentSurfaces = "fpEditorHasTransparentFloorsAndCeilings";
constexpr float kListWidth = 360;

struct NoFloorPanelFields final : IFloorPanelFields {
    fw::Ref<fw::View> makeFieldsView(const fw::Rect&, IGraphicsInspectorView** out) override
    {
        fw::logMissing("IFloorPanelFields::makeFieldsView");
        if (out)
            *out = nullptr;
        return nullptr;
    }
};

// Ranks a changed key by how much of the preview it touches: a height or thickness moves vertices,
// a different set or order of levels needs a rebuild, and the selection or a transparency
// preference changes materials alone.
int updateKindForKeyPath(const QString& keyPath)
{
    if (keyPath == kWallHeightPath || keyPath == kThicknessPath)
        return GLPanelController::UpdateVertices;
    if (keyPath == kStubs)
        return GLPanelController::UpdateRebuild;
    if (keyPath == kSelected || keyPath == QLatin1String(kTransparentWalls) || keyPath == QLatin1String(kTransparentSurfaces))
        return GLPanelController::UpdateMaterials;
    // The delete state has no effect on the preview, so it gets UpdateNone without a log line; an
    // unknown key gets the same result but is logged.
    if (keyPath != kCanDelete)
        fw::logf("%s - %@ : %@", "fpcUpdateTypeForKeyPath", "unhandled key path", keyPath);
    return GLPanelController::UpdateNone;
}



}  // namespace


// One shared instance, made on the first call, so that a holder of the interface can refer to it
// in place of a null pointer.
IFloorPanelFields& IFloorPanelFields::absent()
{
    static NoFloorPanelFields none;
    return none;
}

// --- the controller --------------------------------------------------------------------------------

FloorPropertiesController::FloorPropertiesController() = default;

// The container is a raw pointer, so no reference count releases it; it is ended through its own
// Delete() if it is still set.
FloorPropertiesController::~FloorPropertiesController()
{
    if (_assemblyContainer)
        _assemblyContainer->Delete();
}

// Asks the copies' previews first, because each copy not yet applied has an assembly of its own,
// and then the building's assembly, whose answer is a floor unique that is turned into a stub.
// Without an assembly the unique stays empty and the result is null.
EditingFloorStub* FloorPropertiesController::levelForObjectRootNode(ObjectNode* objectRootNode) const
{
    for (const auto& preview : _copyPreviews)
        if (preview->contains(objectRootNode))
            return preview->copy();
    const QString floorUnique = _assemblyContainer ? _assemblyContainer->GetFloorUniqueForObjectRootNode(objectRootNode) : QString();
    return floorUnique.isEmpty() ? nullptr : dynamic_cast<EditingFloorStub*>(stubForUnique(floorUnique));
}

FloorPropertiesController* FloorPropertiesController::initWithDocument(IGLPanelDocument* document)
{
    IModelDocument* model = document ? document->modelDocument() : nullptr;
    Building* b = model ? model->building() : nullptr;
    // The floors array is passed as the context, the form doCreateEditingStubs expects; without a
    // document or building it is null, which gives no stubs there.
    initWithDocument_context(document, b ? b->floors() : nullptr);
    _assemblyContainer = nullptr;
    _animator = AUAnimator::animatorWithDocument(model ? model->myDocument() : nullptr);
    _highlightManager = fw::make<FPHighlightManager>();
    _highlightManager->initWithFloorPropertiesController(this);
    return this;
}

Building* FloorPropertiesController::building() const
{
    IModelDocument* d = modelDocument();
    return d ? d->building() : nullptr;
}

DocumentHandle* FloorPropertiesController::document()
{
    IModelDocument* d = modelDocument();
    return d ? d->myDocument() : nullptr;
}

// Builds a new vector on each call, leaving out stubs marked as deleted. Its positions therefore
// differ from those in allStubs() once a level has been deleted, and its pointers are not owned.
std::vector<EditingFloorStub*> FloorPropertiesController::floorStubs() const
{
    std::vector<EditingFloorStub*> out;
    for (const fw::Ref<EditingStub>& s : allStubs())
        if (!s->markedAsDeleted())
            if (auto* f = dynamic_cast<EditingFloorStub*>(s.get()))
                out.push_back(f);
    return out;
}

EditingFloorStub* FloorPropertiesController::highestLevel() const
{
    const std::vector<EditingFloorStub*> levels = floorStubs();
    return levels.empty() ? nullptr : levels.back();
}

// A selected stub that is already marked as deleted counts as no selection, so callers have to
// handle null.
EditingFloorStub* FloorPropertiesController::selectedLevel() const
{
    auto* s = dynamic_cast<EditingFloorStub*>(selectedActiveStub());
    return s && !s->markedAsDeleted() ? s : nullptr;
}

// The pointers lead into the stubs themselves and are good as long as those stubs live.
std::vector<IDisplayingLevel*> FloorPropertiesController::levels()
{
    std::vector<IDisplayingLevel*> out;
    for (EditingFloorStub* s : floorStubs())
        out.push_back(&s->display());
    return out;
}

// Searches all stubs, so unlike levels() it also finds a level marked as deleted.
IDisplayingLevel* FloorPropertiesController::levelForUnique(const QString& floorUnique)
{
    for (const fw::Ref<EditingStub>& s : allStubs())
        if (s->unique() == floorUnique)
            if (auto* level = dynamic_cast<EditingFloorStub*>(s.get()))
                return &level->display();
    return nullptr;
}

QStringList FloorPropertiesController::activeUniques() const
{
    QStringList out;
    for (EditingFloorStub* s : floorStubs())
        out.append(s->unique());
    return out;
}

qint64 FloorPropertiesController::floorStubCount() const { return qint64(floorStubs().size()); }

// Turns a row counted from the top into a position counted from the bottom. With three levels row
// 0 gives position 2 and row 2 gives position 0; row 3 gives -1 and is refused.
EditingFloorStub* FloorPropertiesController::floorStubAtIndex(qint64 row) const
{
    const std::vector<EditingFloorStub*> levels = floorStubs();
    const qint64 i = qint64(levels.size()) - 1 - row;
    // A negative row needs its own test, because it gives a position past the end: with three
    // levels row -1 would become 3.
    if (row < 0 || i < 0) {
        fw::logf("%s - %@ : %i", "-[FloorPropertiesController(FloorStubManager) floorStubAtIndex:]", "invalid indexInv", int(i));
        return nullptr;
    }
    return levels[size_t(i)];
}

// The reverse of floorStubAtIndex: with three levels the lowest, at position 0, is row 2. With no
// selected level the result is 0, the same as for the top row, and the log line is the only
// difference.
qint64 FloorPropertiesController::selectedIndex() const
{
    const std::vector<EditingFloorStub*> levels = floorStubs();
    const auto it = std::find(levels.begin(), levels.end(), selectedLevel());
    if (it == levels.end()) {
        fw::logf("%s - %@ : %i", "-[FloorPropertiesController(FloorStubManager) selectedIndex]", "invalid indexInv", -1);
        return 0;
    }
    return qint64(levels.size()) - 1 - qint64(it - levels.begin());
}

void FloorPropertiesController::selectedIndexDidChangeTo(qint64 row, AccessorDoc& accessor)
{
    if (row < 0) {
        fw::logf("%s - %@ : %i", "-[FloorPropertiesController(FloorStubManager) selectedIndexDidChangeTo:accessor:]",
                 "invalid pSelectedIndex", int(row));
        return;
    }
    // The base class is given a position among the active levels counted from the bottom, so the
    // row is inverted first; with three levels row 0 selects position 2. A row beyond the last
    // level gives a negative position and stops at the check below.
    const qint64 i = _indexInv(row);
    if (i < 0 || i >= floorStubCount()) {
        fw::logf("%s - %@ : %i", "-[FloorPropertiesController(FloorStubManager) selectedIndexDidChangeTo:accessor:]",
                 "invalid indexInv", int(i));
        return;
    }
    selectActiveStubAtIndex(i, false, accessor);
}

// One level has to remain, so deleting needs at least two that are not marked as deleted.
bool FloorPropertiesController::canDeleteSelectedStub() const { return floorStubCount() > 1; }
// Has to run before the number of levels changes and be paired with _didChangeCanDelete()
// afterwards, so that observers see both sides of the change.
void FloorPropertiesController::_willChangeCanDelete() { willChangeValueForKey(kCanDelete); }
void FloorPropertiesController::_didChangeCanDelete()
{
    didChangeValueForKey(kCanDelete);
    // The sheet does not observe its own delete state, so the reorder buttons of the rows are
    // refreshed through this direct call.
    if (_observing)
        _previewFollows(kCanDelete);
}

template <class Work>
void FloorPropertiesController::_withAccessor(int reason, Work work)
{
    // Work runs in the accessor already open, so its changes join that one; the reason passed in
    // is then unused. Otherwise an accessor is opened for this call and ends with the block. With
    // neither an accessor nor a document the work is skipped without a message.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        work(*live);
        return;
    }
    if (IModelDocument* d = modelDocument()) {
        AccessorDoc own(d, reason, true);
        work(own);
    }
}

void FloorPropertiesController::_reloadList()
{
    // Calls can come before the list exists, which is made in doDocumentDidLoad_doc, or after
    // removeFromDocument has dropped it.
    if (!_levelList)
        return;
    _withAccessor(AccessorReason::AdHocChange, [&](AccessorDoc& a) { _levelList->reloadData(a); });
}

// --- level operations ----------------------------------------------------------------------------

void FloorPropertiesController::duplicateSelectedStub(fw::Object*)
{
    if (!canDuplicateSelectedStub()) {
        fw::logf("%s - %@", "-[FloorPropertiesController duplicateSelectedStub:]", "!canDuplicateSelectedStub");
        return;
    }
    EditingFloorStub* templateStub = selectedLevel();
    IModelDocument* d = modelDocument();
    if (!templateStub || !d)
        return;
    // The outer bracket asks for no update of its own; the selection change that follows the
    // insert opens a bracket for the materials.
    beginUpdateScreen(UpdateNone);
    AccessorDoc a(d, AccessorReason::EditCommand, true);
    auto copy = fw::make<EditingNewFloorStub>();
    copy->initWithTemplate(templateStub, this, true, a);
    // Once the sheet is observing, a stub made later has to be added by hand, or edits of the
    // copy's height and thickness would not reach the preview. Before that the call does nothing,
    // and doRegisterKVO picks up the stubs present then.
    _observeStub(copy.get());
    insertStub_aboveStub(copy.get(), templateStub, a);
    // The undo step is prepared once the copy is in the list, and it identifies the copy by its
    // unique, the key by which stubs are removed and restored.
    if (auto* facade = dynamic_cast<UndoFacade*>(d->undoFacade()))
        facade->prepareUndoCreateFPStub(copy->unique(), copy->levelDescriptionAndName(), this, a);
    endUpdateScreen(a, true);
    if (_levelList)
        _levelList->reloadData(a);
}

void FloorPropertiesController::deleteSelectedStub(fw::Object*)
{
    if (!canDeleteSelectedStub()) {
        fw::logf("%s - %@", "-[FloorPropertiesController deleteSelectedStub:]", "!canDeleteSelectedStub");
        return;
    }
    EditingFloorStub* stub = selectedLevel();
    IModelDocument* d = modelDocument();
    if (!stub || !d)
        return;
    beginUpdateScreen(UpdateNone);
    AccessorDoc a(d, AccessorReason::EditCommand, true);
    // Prepared before the removal, while the stub is still an active level whose unique and name
    // can be read.
    if (auto* facade = dynamic_cast<UndoFacade*>(d->undoFacade()))
        facade->prepareUndoDeleteFPStub(stub->unique(), stub->levelDescriptionAndName(), this, a);
    removeStubWithUnique(stub->unique(), a);
    endUpdateScreen(a, true);
    if (_levelList)
        _levelList->reloadData(a);
}

void FloorPropertiesController::dragRowUp(qint64 row) { _moveRow(row, true); }
void FloorPropertiesController::dragRowDown(qint64 row) { _moveRow(row, false); }

// Up means towards row 0, the highest level. The stub carries out the move itself; a row without a
// level has been logged by floorStubAtIndex and is ignored.
void FloorPropertiesController::_moveRow(qint64 row, bool up)
{
    EditingFloorStub* stub = floorStubAtIndex(row);
    if (!stub)
        return;
    _withAccessor(AccessorReason::EditCommand, [&](AccessorDoc& a) { up ? stub->doMoveFloorUp(a) : stub->doMoveFloorDown(a); });
}

void FloorPropertiesController::insertStub_aboveStub(EditingFloorStub* stub, EditingFloorStub* reference, AccessorDoc& accessor)
{
    // Going from one level to two turns the delete state on, so the base class's insert stands
    // between the two notices.
    _willChangeCanDelete();
    GLListPanelController::insertStub_aboveStub(stub, reference, accessor);
    _didChangeCanDelete();
    // The new level takes the selection, which is possible only after it is in the list.
    if (stub)
        selectActiveStubWithUnique(stub->unique(), true, accessor);
}

void FloorPropertiesController::removeStubWithUnique(const QString& unique, AccessorDoc& accessor)
{
    _willChangeCanDelete();
    // The level below takes the selection, or the one above for the ground level.
    const QString neighbour = FindClosestNeighbourOfFloorUnique(unique, activeUniques());
    // The neighbour has to be looked up before this call, since activeUniques() no longer holds
    // the level afterwards. With levels A, B and C from the bottom, removing B selects A and
    // removing A selects B.
    GLListPanelController::removeStubWithUnique(unique, accessor);
    // With no neighbour the selection is left as the base class set it.
    if (!neighbour.isEmpty())
        selectActiveStubWithUnique(neighbour, true, accessor);
    _didChangeCanDelete();
    if (_levelList)
        _levelList->reloadData(accessor);
}

// Counterpart of removeStubWithUnique: the level comes back, takes the selection and may turn the
// delete state on again.
void FloorPropertiesController::restoreStubWithUnique(const QString& unique, AccessorDoc& accessor)
{
    _willChangeCanDelete();
    GLListPanelController::restoreStubWithUnique(unique, accessor);
    selectActiveStubWithUnique(unique, true, accessor);
    _didChangeCanDelete();
    if (_levelList)
        _levelList->reloadData(accessor);
}

// A swap leaves the number of levels as it was, so the delete state needs no notice here.
void FloorPropertiesController::swapUniques(const QString& unique1, const QString& unique2, AccessorDoc& accessor)
{
    swapUnique1_andUnique2(unique1, unique2, accessor);
    if (_levelList)
        _levelList->reloadData(accessor);
}

void FloorPropertiesController::selectionDidChangeAfterIndexSwitch(AccessorDoc& accessor, EditingStub* oldStub, EditingStub* newStub)
{
    // Selecting another level alters which items are highlighted but no shape, so updating the
    // materials is enough.
    beginUpdateScreen(UpdateMaterials);
    endUpdateScreen(accessor, true);
    _animateRows(dynamic_cast<EditingFloorStub*>(oldStub), dynamic_cast<EditingFloorStub*>(newStub));
    if (_levelList)
        _levelList->reloadData(accessor);
}

void FloorPropertiesController::selectionDidChangeAfterRemoveFromList(AccessorDoc& accessor, qint64 newStubIndex)
{
    beginUpdateScreen(UpdateMaterials);
    endUpdateScreen(accessor, true);
    const std::vector<EditingFloorStub*> active = floorStubs();
    // The index counts active levels, without the one just removed. Nothing is passed as the
    // closing row, because that row has left the list.
    if (newStubIndex >= 0 && size_t(newStubIndex) < active.size())
        _animateRows(nullptr, active[size_t(newStubIndex)]);
}

// The previous row closes from 270 to 40 while the new one opens from 40 to 270, in 0.4 s.
void FloorPropertiesController::_animateRows(EditingFloorStub* collapsing, EditingFloorStub* opening)
{
    // Without a row to open, or when the same level would close and open, there is nothing to
    // animate. A missing list also ends the call.
    if (!_animator || !opening || opening == collapsing || !_levelList)
        return;
    const float open = FPLevelRow::ExpandedHeight, closed = FPLevelRow::CollapsedHeight;
    // Targets, start values, end values and keys are matched by position, so the four lists have
    // to keep the same length and order.
    std::vector<fw::Object*> targets{opening->row()};
    std::vector<fw::Value> from{fw::Value(closed)}, to{fw::Value(open)};
    if (collapsing && !collapsing->markedAsDeleted()) {
        // The closing row is put in front in all three lists. With both rows the targets are old
        // and new, the start values 270 and 40, and the end values 40 and 270.
        targets.insert(targets.begin(), collapsing->row());
        from.insert(from.begin(), fw::Value(open));
        to.insert(to.begin(), fw::Value(closed));
    }
    QStringList keys;
    for (size_t i = 0; i < targets.size(); ++i)
        keys << QStringLiteral("rowHeight");
    fw::Ref<AUMultiKeyAnimationDesc> desc = _animator->descWithKeys(keys, std::vector<int>(targets.size(), 0), targets);
    // The start heights are set before the line to the end heights is added, and the description
    // is finalized before it runs.
    desc->moveTo(from);
    desc->lineTo(to, RowAnimationSeconds);
    desc->finalize();
    desc->runAnimation();
}

void FloorPropertiesController::animationDidEnd()
{
    // An end without a matching begin must not push the count below zero, because inAnimation()
    // would then miss the next animation.
    if (_runningAnimations > 0)
        --_runningAnimations;
    reloadFPList();
}

void FloorPropertiesController::reloadFPList() { _reloadList(); }

// --- the assembly's selection ------------------------------------------------------------------------

QString FloorPropertiesController::selectedFloorUnique()
{
    EditingFloorStub* s = selectedLevel();
    if (!s) {
        fw::logf("%s - %@ == NULL", "-[FloorPropertiesController(AssemblySelection) selectedFloorUnique]", "stub");
        return QString();
    }
    return s->unique();
}

// Compares the item's floor with the selected one. A null item, an item without a floor and an
// empty selection all give false with a log line; the operation text serves that line alone.
bool FloorPropertiesController::_itemHasCurFloorUnique(Selectable* item, const char* operation)
{
    const QString current = uniqueOfSelectedStub();
    if (current.isEmpty()) {
        fw::logf("%s - %@ == NULL", operation, "curFloorUnique");
        return false;
    }
    const QString own = item ? item->floorUnique() : QString();
    if (own.isEmpty()) {
        fw::logf("%s - %@ == NULL", operation, "itemFloorUnique");
        return false;
    }
    return own == current;
}

// Every question gets the same answer, whether the item stands on the selected level, so a wall is
// highlighted on all its sides or on none.
#define FP_ON_SELECTED_LEVEL(Name, Type)                                                                 \
    bool FloorPropertiesController::Name(Type* stub)                                                     \
    {                                                                                                    \
        return _itemHasCurFloorUnique(stub, "-[FloorPropertiesController(AssemblySelection) _itemHasCurFloorUnique:]"); \
    }
FP_ON_SELECTED_LEVEL(wallsLeftSideIsPartOfSelection, Wall)
FP_ON_SELECTED_LEVEL(wallsRightSideIsPartOfSelection, Wall)
FP_ON_SELECTED_LEVEL(wallsTopSideIsPartOfSelection, Wall)
FP_ON_SELECTED_LEVEL(wallsBottomSideIsPartOfSelection, Wall)
FP_ON_SELECTED_LEVEL(wallsOriginSideIsPartOfSelection, Wall)
FP_ON_SELECTED_LEVEL(wallsDestinationSideIsPartOfSelection, Wall)
FP_ON_SELECTED_LEVEL(nodeIsPartOfSelection, Node)
FP_ON_SELECTED_LEVEL(ceilingIsPartOfSelection, Ceiling)
FP_ON_SELECTED_LEVEL(gapIsPartOfSelection, Gap)
FP_ON_SELECTED_LEVEL(furnitureIsPartOfSelection, Furniture)
#undef FP_ON_SELECTED_LEVEL

bool FloorPropertiesController::stairIsPartOfSelection(Stair* stub)
{
    // A stair reaching several levels is highlighted with each of them.
    if (!stub)
        return false;
    const QString current = uniqueOfSelectedStub();
    for (Floor* f : stub->relevantFloors())
        if (f && f->unique() == current)
            return true;
    // None of the relevant floors matched, so the stair's own floor decides.
    return _itemHasCurFloorUnique(stub, "-[FloorPropertiesController(AssemblySelection) _stairHasOneOfFloorUniques:]");
}

// --- building the sheet ------------------------------------------------------------------------------

std::vector<fw::ScrollView*> FloorPropertiesController::doGetAllInspectorScrollViews()
{
    // Before the layout has run there is no scroll view, and an empty list avoids handing out a
    // null one.
    if (!_fplScrollView)
        return {};
    return {_fplScrollView.get()};
}

void FloorPropertiesController::doAlignCustomElementsInBox(const fw::Rect& box, float controlDist)
{
    // The preview gets what the list and the gap leave over, but at least 100: a box 974 wide with
    // a gap of 10 leaves 604, while one 400 wide would leave 30 and gets 100.
    const double leftWidth = std::max(100.0, box.size.width - kListWidth - controlDist);
    _glViewAndButtonsContainer = fw::View::create<fw::View>(fw::Rect(box.origin.x, box.origin.y, leftWidth, box.size.height));
    _glViewAndButtonsContainer->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    // The lowest 40 units stay free for the buttons, which start at 4 and are 30 high, so they end
    // at 34 below the preview.
    _glViewHolder = fw::View::create<fw::View>(fw::Rect(0, 40, leftWidth, box.size.height - 40));
    _glViewHolder->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    _glViewAndButtonsContainer->addSubview(_glViewHolder);
    setGLViewContainer(_glViewHolder.get());
    const struct {
        const char* title;
        const char* action;
    } buttons[] = {{"STR_FP_DUPLICATE_LEVEL", "duplicateSelectedStub:"}, {"STR_FP_DELETE_LEVEL", "deleteSelectedStub:"}};
    double x = 0;
    for (const auto& b : buttons) {
        auto button = fw::View::create<fw::Button>(fw::Rect(x, 4, 150, 30));
        button->setTitle(fw::Bundle::mainBundle().localizedString(QString::fromLatin1(b.title), QString()));
        button->setTarget(this);
        button->setAction(fw::Selector(b.action));
        _glViewAndButtonsContainer->addSubview(fw::Ref<fw::View>(button.get()));
        _buttons.push_back(fw::Ref<fw::View>(button.get()));
        // 150 for the button and 10 for the gap, which puts the second button at 160.
        x += 160;
    }
    if (container())
        container()->addSubview(_glViewAndButtonsContainer);
    _fplScrollView = fw::View::create<fw::ScrollView>(
        fw::Rect(box.origin.x + box.size.width - kListWidth, box.origin.y, kListWidth, box.size.height));
    // The flexible left margin keeps the list at the right edge with its fixed width; extra width
    // goes to the preview and extra height to both.
    _fplScrollView->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewHeightSizable);
    _fplScrollView->setHasVerticalScroller(true);
    _fplScrollView->setAutohidesScrollers(true);
    _fplScrollView->setDrawsBackground(false);
    if (container())
        container()->addSubview(fw::Ref<fw::View>(_fplScrollView.get()));
}

void FloorPropertiesController::doDocumentDidLoad_doc(AccessorDoc& accessor)
{
    GLListPanelController::doDocumentDidLoad_doc(accessor);
    // Comes after the base class's load, because the manager takes the preview's highlight
    // control, which is there once the view has loaded.
    if (_highlightManager)
        _highlightManager->documentDidLoad();
    beginUpdateScreen(UpdateVertices);
    endUpdateScreen(accessor, true);
    if (!_fplScrollView) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[FloorPropertiesController doDocumentDidLoad:]",
                 "_fplScrollView", className());
    } else {
        // The list is sized to the visible content of the scroll view, so the scroll view has to
        // exist first; without it the sheet goes on with no list.
        _levelList = fw::make<FPLList>();
        _levelList->initWithSize(_fplScrollView->contentSize(), this);
        _fplScrollView->setDocumentView(fw::Ref<fw::View>(_levelList.get()));
    }
    Building* b = building();
    // The sheet opens on the building's current floor; without one the selection made so far
    // stays.
    if (Floor* selected = b ? b->selectedFloor() : nullptr)
        selectActiveStubWithUnique(selected->unique(), true, accessor);
    // Nothing changes between the two calls; the pair makes observers read the delete state now
    // that the stubs are present.
    _willChangeCanDelete();
    _didChangeCanDelete();
    if (_levelList)
        _levelList->reloadData(accessor);
}

// Makes one stub for each floor in the array's order, which the rest of the sheet reads as lowest
// first. Entries that are not floors are skipped, and a context that is not an array gives no
// stubs.
std::vector<fw::Ref<EditingStub>> FloorPropertiesController::doCreateEditingStubs(fw::Object* context, AccessorDoc& accessor)
{
    std::vector<fw::Ref<EditingStub>> out;
    auto* floors = dynamic_cast<fw::Array*>(context);
    if (!floors)
        return out;
    for (const fw::Value& v : *floors)
        if (auto* f = v.as<Floor>()) {
            auto stub = fw::make<EditingFloorStub>();
            stub->initWithFloor(f, this, false, accessor);
            out.push_back(fw::Ref<EditingStub>(stub.get()));
        }
    return out;
}

fw::Ref<GLPanelGLViewSelectionManager> FloorPropertiesController::doCreateGLViewSelectionManager()
{
    auto m = fw::make<FPGLViewSelectionManager>();
    m->initWithFloorPropertiesController(this);
    return fw::Ref<GLPanelGLViewSelectionManager>(m.get());
}

fw::Ref<GLPanelGLView> FloorPropertiesController::doCreateGLView(const fw::Rect& frame, FocusNavController* navController,
                                                                 GLText* glText)
{
    auto view = fw::make<FPGLView>();
    view->initWithFrame_navController_glText(frame, navController, glText);
    view->setFloorPropertiesController(this);
    return view;
}

// --- observation -------------------------------------------------------------------------------------------

void FloorPropertiesController::_observeStub(EditingFloorStub* stub)
{
    // Does nothing until doRegisterKVO has set the flag, so callers need not know whether
    // observation has begun.
    if (!_observing || !stub)
        return;
    stub->addObserver(this, kWallHeightPath, 0, nullptr);
    stub->addObserver(this, kThicknessPath, 0, nullptr);
    // Records exactly which stubs carry the two observers, so that unregistering removes each one
    // once, even for a stub since marked as deleted.
    _observedStubs.push_back(stub);
}

void FloorPropertiesController::_unobserveStub(EditingFloorStub* stub)
{
    // Has to name the same key paths as _observeStub; one added there and not here would leave an
    // observer behind.
    stub->removeObserver(this, kWallHeightPath);
    stub->removeObserver(this, kThicknessPath);
}

void FloorPropertiesController::doRegisterKVO()
{
    // Set before the loop, because _observeStub returns at once while the flag is false.
    _observing = true;
    for (const fw::Ref<EditingStub>& s : allStubs())
        _observeStub(dynamic_cast<EditingFloorStub*>(s.get()));
    for (const char* key : {kTransparentWalls, kTransparentSurfaces})
        fw::UserDefaults::standardUserDefaults().addObserver(this, QString::fromLatin1(key), 0, nullptr);
}

void FloorPropertiesController::doUnregisterKVO()
{
    // Makes a second call, or one without a registration, harmless: observers that were not added
    // are not removed.
    if (!_observing)
        return;
    for (EditingFloorStub* s : _observedStubs)
        _unobserveStub(s);
    _observedStubs.clear();
    for (const char* key : {kTransparentWalls, kTransparentSurfaces})
        fw::UserDefaults::standardUserDefaults().removeObserver(this, QString::fromLatin1(key));
    _observing = false;
}

// The key path alone decides what follows; which object changed and how is not looked at, because
// the preview reads the current values itself.
void FloorPropertiesController::observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*)
{
    _previewFollows(keyPath);
}

// The sheet's own changes are told by the list panel and by the delete state directly, once the
// sheet observes its levels.
void FloorPropertiesController::stubsDidChange()
{
    if (_observing)
        _previewFollows(kStubs);
}

void FloorPropertiesController::selectedUniqueDidChange()
{
    if (_observing)
        _previewFollows(kSelected);
}

void FloorPropertiesController::_previewFollows(const QString& keyPath)
{
    // An accessor is needed even when the kind is UpdateNone and no screen update is made, since
    // the selection step below shares the same block.
    const int kind = updateKindForKeyPath(keyPath);
    _withAccessor(AccessorReason::AdHocChange, [&](AccessorDoc& a) {
        if (kind != UpdateNone) {
            beginUpdateScreen(kind);
            endUpdateScreen(a, false);
        }
        if (keyPath == kSelected) {
            // The document's current floor follows, while the level exists in the building.
            Building* b = building();
            const QString unique = uniqueOfSelectedStub();
            // A copy not yet applied has no floor in the building, so selecting it leaves the
            // document's floor as it is. A floor that is already current is not selected again.
            if (b && b->hasFloorForUnique(unique) && (!b->selectedFloor() || b->selectedFloor()->unique() != unique))
                b->selectFloorWithUnique(unique);
        }
    });
    // The number of levels has changed, so every row's reorder buttons are brought up to date, not
    // just those of the selected one.
    if (keyPath == kCanDelete)
        for (EditingFloorStub* s : floorStubs())
            s->updateFieReorderFPStubButtons();
    // These keys change what the rows show, so the list is redrawn; the commands that change its
    // rows reload it themselves.
    if (keyPath == kStubs || keyPath == kWallHeightPath || keyPath == kThicknessPath)
        if (_levelList)
            _levelList->setNeedsDisplay(true);
}

// Packs all that the materials depend on into one text, so a single comparison with the last one
// tells whether they are out of date. Level F1 with transparent walls on and transparent surfaces
// off gives "F1 1 0".
QString FloorPropertiesController::_materialsState() const
{
    const fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    return fw::format("%@ %i %i", uniqueOfSelectedStub(), int(defaults.boolForKey(QLatin1String(kTransparentWalls))),
                      int(defaults.boolForKey(QLatin1String(kTransparentSurfaces))));
}

// --- closing ------------------------------------------------------------------------------------------

namespace {
// The open sheets, each kept until its document closes it.
std::vector<fw::Ref<FloorPropertiesController>>& openPanels()
{
    static std::vector<fw::Ref<FloorPropertiesController>> panels;
    return panels;
}
}  // namespace

void FloorPropertiesController::doTriggerShutdownPanel(AccessorServices* accessor)
{
    // The open list may hold the last reference, and erasing the entry below would then destroy
    // the sheet in the middle of its own method.
    fw::Ref<FloorPropertiesController> keep(this);
    shutdownPanel(accessor);
    // Without a running transaction there is no accessor to pass on, so the sheet is not taken out
    // of the document here but still leaves the open list.
    if (AccessorDoc* a = accessor ? accessor->transaction() : nullptr)
        removeFromDocument(*a);
    auto& panels = openPanels();
    panels.erase(std::remove(panels.begin(), panels.end(), keep), panels.end());
}

void FloorPropertiesController::removeFromDocument(AccessorDoc& accessor)
{
    if (_animator) {
        std::vector<fw::Object*> targets;
        for (const fw::Ref<EditingStub>& s : allStubs())
            targets.push_back(s.get());
        // The animator learns of the stubs while they still exist, so that no animation goes on
        // writing to one that is gone.
        _animator->targetsWillBeDeleted(targets);
        _animator->documentWillClose();
    }
    if (_highlightManager)
        _highlightManager->documentWillClose();
    // The list is told of the closing before it leaves its parent view, and the cleared reference
    // turns later reloads into no-ops.
    if (_levelList) {
        _levelList->documentWillClose();
        _levelList->removeFromSuperview();
        _levelList = nullptr;
    }
    // Comes last, because the steps above still read the stub list and the views.
    GLListPanelController::removeFromDocument(accessor);
}

FloorPropertiesController* FloorPropertiesController::openPanel(IGLPanelDocument* document)
{
    auto panel = fw::make<FloorPropertiesController>();
    panel->initWithDocument(document);
    IModelDocument* d = document ? document->modelDocument() : nullptr;
    // With no model document the new sheet is released on return, since it has not yet been put on
    // the open list.
    if (!d)
        return nullptr;
    // Put on the list before the setup, so openPanelOf can find the sheet during it. This
    // reference also keeps the returned raw pointer good until the sheet shuts down.
    openPanels().push_back(panel);
    // The setup joins an accessor that is already open; otherwise one is made that lasts just as
    // long as the setup.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        panel->setupPanelWithDocument(live->services.get());
    } else {
        AccessorDoc a(d, AccessorReason::MenuCommand, true);
        panel->setupPanelWithDocument(a.services.get());
    }
    return panel.get();
}

// Compares document pointers, so a sheet is found from the moment openPanel lists it until its
// shutdown removes it.
FloorPropertiesController* FloorPropertiesController::openPanelOf(IGLPanelDocument* document)
{
    for (const fw::Ref<FloorPropertiesController>& p : openPanels())
        if (p->panelDocument() == document)
            return p.get();
    return nullptr;
}
