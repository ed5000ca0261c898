#include "Classes/Panels/Floor/FloorPropertiesController.h"
#include "Classes/3D/Containers/DisplayingStubs.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FPCopyPreview.h"
#include "Classes/Panels/Floor/FPLList.h"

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

static void setupFloorPropertiesController(fw::Class& c)
{
    c.addProperty("canDeleteSelectedStub",
                  [](fw::Object* o) { return fw::Value(static_cast<FloorPropertiesController*>(o)->canDeleteSelectedStub()); });
    c.addProperty("canDuplicateSelectedStub", [](fw::Object*) { return fw::Value(true); });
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
FW_DEFINE_CLASS(FPScene, GLPanelScene, fw::NotArchivable)
FW_DEFINE_CLASS(FPGLViewSelectionManager, GLPanelGLViewSelectionManager, fw::NotArchivable)
FW_DEFINE_CLASS(FPGLView, GLPanelGLView, fw::NotArchivable)
FW_DEFINE_CLASS(FPHighlightControl, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(FPHighlightManager, fw::Object, fw::NotArchivable)
FW_SEAM_NAME(IFloorPanelFields);

namespace {
const QString kCanDelete = QStringLiteral("canDeleteSelectedStub");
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

int updateKindForKeyPath(const QString& keyPath)
{
    if (keyPath == kWallHeightPath || keyPath == kThicknessPath)
        return GLPanelController::UpdateVertices;
    if (keyPath == kStubs)
        return GLPanelController::UpdateRebuild;
    if (keyPath == kSelected || keyPath == QLatin1String(kTransparentWalls) || keyPath == QLatin1String(kTransparentSurfaces))
        return GLPanelController::UpdateMaterials;
    if (keyPath != kCanDelete)
        fw::logf("%s - %@ : %@", "fpcUpdateTypeForKeyPath", "unhandled key path", keyPath);
    return GLPanelController::UpdateNone;
}


// What Apply writes besides the floors' properties: ceilings and free walls follow the changed
// default wall height of their storey.
void raiseFloorItems(Floor* floor, float delta, AccessorDoc& accessor)
{
    if (!floor || delta == 0)
        return;
    if (fw::Array* ceilings = floor->getCeilings(accessor))
        for (const fw::Value& v : *ceilings)
            if (auto* c = v.as<Ceiling>(); c && c->ceilingPlaneDesc())
                ObjectExt::bcPutString(c, FloorPropertiesController::planeDescRaisedBy(c->ceilingPlaneDesc(), delta)->encodeString(),
                                       "properties.ceilingPlaneDescStr");
    std::set<Node*> ends;
    if (fw::Ref<fw::Array> walls = floor->getFreeWalls(accessor))
        for (const fw::Value& v : *walls)
            if (auto* w = v.as<Wall>()) {
                ends.insert(w->originNode());
                ends.insert(w->destinationNode());
            }
    for (Node* n : ends)
        if (n)
            ObjectExt::bcPutFloat(n, n->height() + delta, "properties.height");
}

QStringList uniquesOf(const std::vector<EditingFloorStub*>& stubs)
{
    QStringList out;
    for (EditingFloorStub* s : stubs)
        out.append(s->unique());
    return out;
}
}  // namespace

// A plane without a height component has no height to raise and is kept as it is.
fw::Ref<PlaneDesc> FloorPropertiesController::planeDescRaisedBy(const PlaneDesc* desc, float delta)
{
    auto out = fw::make<PlaneDesc>();
    out->initWithTemplate(desc);
    if (!desc || delta == 0)
        return out;
    const MPlane& p = desc->plane();
    const double b = p.normal.y;
    if (std::abs(b) < 1e-9 || !std::isfinite(b))
        return out;
    const double h00 = p.d / b, h10 = (p.d - p.normal.x) / b, h01 = (p.d - p.normal.z) / b;
    const MPlane moved(0, 0, h00 + delta, 1, 0, h10 + delta, 0, 1, h01 + delta);
    out->initWithPlane(&moved);
    return out;
}

IFloorPanelFields& IFloorPanelFields::absent()
{
    static NoFloorPanelFields none;
    return none;
}

// --- the preview's view -----------------------------------------------------------------------------

void FPGLView::documentDidLoad(AccessorDoc& accessor)
{
    GLPanelGLView::documentDidLoad(accessor);
    addSky(accessor);
    _buildStaticControls(accessor);
}

void FPGLView::documentWillClose()
{
    removeSky();
    _destroyStaticControls();
    GLPanelGLView::documentWillClose();
}

void FPGLView::_buildStaticControls(AccessorDoc& accessor)
{
    if (_highlightControl)
        return;
    auto control = fw::make<FPHighlightControl>();
    control->initWithFloorPropertiesController(_floorPropertiesController);
    addControl(control.get(), &accessor);
    _highlightControl = control.get();
}

void FPGLView::_destroyStaticControls()
{
    if (!_highlightControl)
        return;
    removeControl(_highlightControl);
    _highlightControl = nullptr;
}

// --- the highlight of the field under the mouse ---------------------------------------------------

FPHighlightControl* FPHighlightControl::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[FPHighlightControl init]", className());
    return this;
}

FPHighlightControl* FPHighlightControl::initWithFloorPropertiesController(FloorPropertiesController* controller)
{
    _floorPropertiesController = controller;
    _highlightType = 1;
    return this;
}

FPHighlightManager* FPHighlightManager::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[FPHighlightManager init]", className());
    return this;
}

FPHighlightManager* FPHighlightManager::initWithFloorPropertiesController(FloorPropertiesController* controller)
{
    _floorPropertiesController = controller;
    return this;
}

void FPHighlightManager::documentDidLoad()
{
    _glView = _floorPropertiesController ? dynamic_cast<FPGLView*>(_floorPropertiesController->glView()) : nullptr;
    if (!_glView) {
        fw::logf("%s - %@ == NULL", "-[FPHighlightManager documentDidLoad:]", "_glView");
        return;
    }
    _highlightControl = _glView->highlightControl();
}

void FPHighlightManager::documentWillClose()
{
    _glView = nullptr;
    _highlightControl = nullptr;
}

int FPHighlightManager::highlightTypeForKey(const QString& key)
{
    if (key == QLatin1String("defaultWallHeight"))
        return 2;
    if (key == QLatin1String("ceilingPanelThickness"))
        return 3;
    if (key == QLatin1String("reorderFPStub"))
        return 4;
    if (key == QLatin1String("floorPropertiesTopic") || key == QLatin1String("name") || key == QLatin1String("floorInfo"))
        return 1;
    fw::logf("%s - %@ : %@", "translateFPHighlightKey", "no highlight for key", key);
    return 0;
}

void FPHighlightManager::fieldWasSelected(const QString& key)
{
    if (!_highlightControl) {
        fw::logf("%s - %@ == NULL", "-[FPHighlightManager fieldWasSelected:]", "_highlightControl");
        return;
    }
    _highlightControl->setHighlightType(highlightTypeForKey(key));
    _glView->setNeedsDisplay(true);
}

void FPHighlightManager::fieldWasDeselected(const QString&)
{
    if (!_highlightControl) {
        fw::logf("%s - %@ == NULL", "-[FPHighlightManager fieldWasDeselected:]", "_highlightControl");
        return;
    }
    _highlightControl->flushHighlightType();
    _glView->setNeedsDisplay(true);
}

// --- the preview's click selection ------------------------------------------------------------------

FPGLViewSelectionManager* FPGLViewSelectionManager::initWithFloorPropertiesController(FloorPropertiesController* controller)
{
    initForPanel();
    _floorPropertiesController = controller;
    return this;
}

void FPGLViewSelectionManager::selectByObjectNode(ObjectNode*, ObjectNode* objectRootNode, int, uint64_t, AccessorDoc& accessor)
{
    static const char* const op = "-[FPGLViewSelectionManager selectByObjectNode:objectRootNode:objectNodeRoomId:modifierFlags:accessor:]";
    if (!objectRootNode || !_floorPropertiesController)
        return;
    EditingFloorStub* level = _floorPropertiesController->levelForObjectRootNode(objectRootNode);
    if (!level) {
        fw::logf("%s - %@ == NULL", op, "floorUnique");
        return;
    }
    _floorPropertiesController->selectActiveStubWithUnique(level->unique(), false, accessor);
}

// --- the controller --------------------------------------------------------------------------------

FloorPropertiesController::FloorPropertiesController() = default;

FloorPropertiesController::~FloorPropertiesController()
{
    if (_assemblyContainer)
        _assemblyContainer->Delete();
}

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

MyDocument* FloorPropertiesController::document()
{
    IModelDocument* d = modelDocument();
    return d ? d->myDocument() : nullptr;
}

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

EditingFloorStub* FloorPropertiesController::selectedLevel() const
{
    auto* s = dynamic_cast<EditingFloorStub*>(selectedActiveStub());
    return s && !s->markedAsDeleted() ? s : nullptr;
}

std::vector<IDisplayingLevel*> FloorPropertiesController::levels()
{
    std::vector<IDisplayingLevel*> out;
    for (EditingFloorStub* s : floorStubs())
        out.push_back(s);
    return out;
}

IDisplayingLevel* FloorPropertiesController::levelForUnique(const QString& floorUnique)
{
    for (const fw::Ref<EditingStub>& s : allStubs())
        if (s->unique() == floorUnique)
            return dynamic_cast<EditingFloorStub*>(s.get());
    return nullptr;
}

qint64 FloorPropertiesController::floorStubCount() const { return qint64(floorStubs().size()); }

EditingFloorStub* FloorPropertiesController::floorStubAtIndex(qint64 row) const
{
    const std::vector<EditingFloorStub*> levels = floorStubs();
    const qint64 i = qint64(levels.size()) - 1 - row;
    if (row < 0 || i < 0) {
        fw::logf("%s - %@ : %i", "-[FloorPropertiesController(FloorStubManager) floorStubAtIndex:]", "invalid indexInv", int(i));
        return nullptr;
    }
    return levels[size_t(i)];
}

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
    const qint64 i = _indexInv(row);
    if (i < 0 || i >= floorStubCount()) {
        fw::logf("%s - %@ : %i", "-[FloorPropertiesController(FloorStubManager) selectedIndexDidChangeTo:accessor:]",
                 "invalid indexInv", int(i));
        return;
    }
    selectActiveStubAtIndex(i, false, accessor);
}

bool FloorPropertiesController::canDeleteSelectedStub() const { return floorStubCount() > 1; }
void FloorPropertiesController::_willChangeCanDelete() { willChangeValueForKey(kCanDelete); }
void FloorPropertiesController::_didChangeCanDelete() { didChangeValueForKey(kCanDelete); }

template <class Work>
void FloorPropertiesController::_withAccessor(int reason, Work work)
{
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
    beginUpdateScreen(UpdateNone);
    AccessorDoc a(d, AccessorReason::EditCommand, true);
    auto copy = fw::make<EditingNewFloorStub>();
    copy->initWithTemplate(templateStub, this, true, a);
    _observeStub(copy.get());
    insertStub_aboveStub(copy.get(), templateStub, a);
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
    if (auto* facade = dynamic_cast<UndoFacade*>(d->undoFacade()))
        facade->prepareUndoDeleteFPStub(stub->unique(), stub->levelDescriptionAndName(), this, a);
    removeStubWithUnique(stub->unique(), a);
    endUpdateScreen(a, true);
    if (_levelList)
        _levelList->reloadData(a);
}

void FloorPropertiesController::dragRowUp(qint64 row) { _moveRow(row, true); }
void FloorPropertiesController::dragRowDown(qint64 row) { _moveRow(row, false); }

void FloorPropertiesController::_moveRow(qint64 row, bool up)
{
    EditingFloorStub* stub = floorStubAtIndex(row);
    if (!stub)
        return;
    _withAccessor(AccessorReason::EditCommand, [&](AccessorDoc& a) { up ? stub->doMoveFloorUp(a) : stub->doMoveFloorDown(a); });
}

void FloorPropertiesController::insertStub_aboveStub(EditingFloorStub* stub, EditingFloorStub* reference, AccessorDoc& accessor)
{
    _willChangeCanDelete();
    GLListPanelController::insertStub_aboveStub(stub, reference, accessor);
    _didChangeCanDelete();
    if (stub)
        selectActiveStubWithUnique(stub->unique(), true, accessor);
}

void FloorPropertiesController::removeStubWithUnique(const QString& unique, AccessorDoc& accessor)
{
    _willChangeCanDelete();
    // The level below takes the selection, or the one above for the ground level.
    const QString neighbour = FindClosestNeighbourOfFloorUnique(unique, uniquesOf(floorStubs()));
    GLListPanelController::removeStubWithUnique(unique, accessor);
    if (!neighbour.isEmpty())
        selectActiveStubWithUnique(neighbour, true, accessor);
    _didChangeCanDelete();
    if (_levelList)
        _levelList->reloadData(accessor);
}

void FloorPropertiesController::restoreStubWithUnique(const QString& unique, AccessorDoc& accessor)
{
    _willChangeCanDelete();
    GLListPanelController::restoreStubWithUnique(unique, accessor);
    selectActiveStubWithUnique(unique, true, accessor);
    _didChangeCanDelete();
    if (_levelList)
        _levelList->reloadData(accessor);
}

void FloorPropertiesController::swapUniques(const QString& unique1, const QString& unique2, AccessorDoc& accessor)
{
    swapUnique1_andUnique2(unique1, unique2, accessor);
    if (_levelList)
        _levelList->reloadData(accessor);
}

void FloorPropertiesController::selectionDidChangeAfterIndexSwitch(AccessorDoc& accessor, EditingStub* oldStub, EditingStub* newStub)
{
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
    if (newStubIndex >= 0 && size_t(newStubIndex) < active.size())
        _animateRows(nullptr, active[size_t(newStubIndex)]);
}

// The previous row closes from 270 to 40 while the new one opens from 40 to 270, in 0.4 s.
void FloorPropertiesController::_animateRows(EditingFloorStub* collapsing, EditingFloorStub* opening)
{
    if (!_animator || !opening || opening == collapsing || !_levelList)
        return;
    const float open = EditingFloorStub::ExpandedRowHeight, closed = EditingFloorStub::CollapsedRowHeight;
    std::vector<fw::Object*> targets{opening};
    std::vector<fw::Value> from{fw::Value(closed)}, to{fw::Value(open)};
    if (collapsing && !collapsing->markedAsDeleted()) {
        targets.insert(targets.begin(), collapsing);
        from.insert(from.begin(), fw::Value(open));
        to.insert(to.begin(), fw::Value(closed));
    }
    QStringList keys;
    for (size_t i = 0; i < targets.size(); ++i)
        keys << QStringLiteral("rowHeight");
    fw::Ref<AUMultiKeyAnimationDesc> desc = _animator->descWithKeys(keys, std::vector<int>(targets.size(), 0), targets);
    desc->moveTo(from);
    desc->lineTo(to, RowAnimationSeconds);
    desc->finalize();
    desc->runAnimation();
}

void FloorPropertiesController::animationDidEnd()
{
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
    return _itemHasCurFloorUnique(stub, "-[FloorPropertiesController(AssemblySelection) _stairHasOneOfFloorUniques:]");
}

// --- building the sheet ------------------------------------------------------------------------------

std::vector<fw::ScrollView*> FloorPropertiesController::doGetAllInspectorScrollViews()
{
    if (!_fplScrollView)
        return {};
    return {_fplScrollView.get()};
}

void FloorPropertiesController::doAlignCustomElementsInBox(const fw::Rect& box, float controlDist)
{
    const double leftWidth = std::max(100.0, box.size.width - kListWidth - controlDist);
    _glViewAndButtonsContainer = fw::View::create<fw::View>(fw::Rect(box.origin.x, box.origin.y, leftWidth, box.size.height));
    _glViewAndButtonsContainer->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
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
        x += 160;
    }
    if (container())
        container()->addSubview(_glViewAndButtonsContainer);
    _fplScrollView = fw::View::create<fw::ScrollView>(
        fw::Rect(box.origin.x + box.size.width - kListWidth, box.origin.y, kListWidth, box.size.height));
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
    if (_highlightManager)
        _highlightManager->documentDidLoad();
    beginUpdateScreen(UpdateVertices);
    endUpdateScreen(accessor, true);
    if (!_fplScrollView) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[FloorPropertiesController doDocumentDidLoad:]",
                 "_fplScrollView", className());
    } else {
        _levelList = fw::make<FPLList>();
        _levelList->initWithSize(_fplScrollView->contentSize(), this);
        _fplScrollView->setDocumentView(fw::Ref<fw::View>(_levelList.get()));
    }
    Building* b = building();
    if (Floor* selected = b ? b->selectedFloor() : nullptr)
        selectActiveStubWithUnique(selected->unique(), true, accessor);
    _willChangeCanDelete();
    _didChangeCanDelete();
    if (_levelList)
        _levelList->reloadData(accessor);
}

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

// --- the preview's objects -------------------------------------------------------------------------------

void FloorPropertiesController::doConstructObjects3D(GLPanelScene* scene, AccessorDoc& accessor)
{
    static const char* const op = "-[FloorPropertiesController doConstructObjects3D:accessor:]";
    // The panel's scene asks for the first build inside a message group and for a rebuild right
    // after it: the preview is built once, at the rebuild, where the scene takes its meshes into
    // its picking tree as they come (a group's meshes are sorted into it all at once, at the first
    // frame, in time that grows faster than the plan).
    if (!_firstBuildAsked) {
        _firstBuildAsked = true;
        _firstBuildDeferred = true;
        return;
    }
    if (!scene) {
        fw::logf("%s - %@ == NULL", op, "_scene");
    } else if (_assemblyContainer) {
        fw::logf("%s - %@ != NULL", op, "_assemblyContainer");
    } else {
        _assemblyContainer = FloorAssemblyContainer::Create(this);
        SceneNode* graph = scene->sceneNode();
        if (!_assemblyContainer) {
            fw::logf("%s - %@ == NULL", op, "_assemblyContainer");
        } else if (!graph) {
            fw::logf("%s - %@ == NULL", op, "sceneNode");
        } else {
            // The containers read the levels' heights and planes through the levels' stand-ins.
            for (EditingFloorStub* level : floorStubs())
                level->rebuildDisplayingStubs();
            _assemblyContainer->Construct(graph, this, &accessor);
            _materialsShown = _materialsState();
            ++_previewConstructions;
            _builtLevels = _currentLevels();
            ObjectNodeWriteContext context(graph);
            context.InsertSubNode(graph, _assemblyContainer);
            context.Clear();
            for (EditingFloorStub* level : floorStubs())
                if (!level->showsOwnItems())
                    if (EditingFloorStub* items = level->itemsLevel()) {
                        _copyPreviews.push_back(std::make_unique<FPCopyPreview>(level, items, document()));
                        _copyPreviews.back()->construct(graph, level == selectedLevel(), accessor);
                    }
        }
    }
    if (GLPanelGLView* view = glView())
        view->setNeedsDisplay(true);
}

void FloorPropertiesController::doDeconstructObjects3D(GLPanelScene* scene)
{
    for (const auto& preview : _copyPreviews)
        preview->deconstruct(scene ? scene->sceneNode() : nullptr);
    _copyPreviews.clear();
    if (!_assemblyContainer) {
        fw::logf("%s - %@ == NULL", "-[FloorPropertiesController doDeconstructObjects3D:]", "_assemblyContainer");
        return;
    }
    SceneNode::DeleteNodeIn(scene ? scene->sceneNode() : nullptr, _assemblyContainer);
    _assemblyContainer = nullptr;
    for (EditingFloorStub* level : floorStubs())
        level->releaseDisplayingStubs();
}

void FloorPropertiesController::doUpdateScreen_Vertices(GLPanelScene* scene, AccessorDoc& accessor, bool)
{
    // The walls, junctions and openings are built on their level's start height and the room
    // surfaces from the ceilings' planes, so a changed height is shown by building the levels anew.
    if (!scene || !_assemblyContainer)
        return;
    if (!_updateChangedLevelsInPlace(scene->sceneNode(), accessor))
        destroyAndRebuildObject3D(accessor);
    if (GLPanelGLView* view = glView())
        view->setNeedsDisplay(true);
}

std::vector<FloorPropertiesController::BuiltLevel> FloorPropertiesController::_currentLevels() const
{
    std::vector<BuiltLevel> out;
    for (EditingFloorStub* level : floorStubs())
        out.push_back({level, level->unique(), level->stackHeightStart(), level->stackHeightSize(), level->fpDelta(),
                       level->ceilingPanelThickness()});
    return out;
}

bool FloorPropertiesController::_updateChangedLevelsInPlace(SceneNode* graph, AccessorDoc& accessor)
{
    const std::vector<BuiltLevel> now = _currentLevels();
    // The same levels in the same order, no copy shown by a preview of its own.
    if (!graph || !_copyPreviews.empty() || now.size() != _builtLevels.size())
        return false;
    const std::vector<EditingFloorStub*> levels = floorStubs();
    std::vector<EditingFloorStub*> changed;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i].unique != _builtLevels[i].unique)
            return false;
        if (!(now[i] == _builtLevels[i]))
            changed.push_back(levels[i]);
    }
    // A stair's flights and openings are sized to its storeys and the one above them: a change
    // there builds the stair anew, with the preview.
    const auto isChanged = [&](EditingFloorStub* level) {
        return level && std::find(changed.begin(), changed.end(), level) != changed.end();
    };
    for (EditingFloorStub* level : levels)
        for (DisplayingStub* stub : level->displayingStubs())
            if (auto* stair = dynamic_cast<DisplayingStairStub*>(stub)) {
                const std::vector<EditingFloorStub*> storeys = stair->stairPanelFloors();
                if (std::any_of(storeys.begin(), storeys.end(), isChanged) ||
                    (!storeys.empty() && isChanged(storeys.back()->overlyingLevel())))
                    return false;
            }
    graph->GetLock().LockWrite();
    for (EditingFloorStub* level : changed)
        level->doUpdateScreen(accessor, false);
    graph->GetLock().UnlockWrite();
    _levelsUpdatedInPlace += int(changed.size());
    _builtLevels = now;
    return true;
}

void FloorPropertiesController::destroyAndRebuildObject3D(AccessorDoc& accessor)
{
    if (_firstBuildDeferred) {
        _firstBuildDeferred = false;
        doConstructObjects3D(scene(), accessor);
        return;
    }
    // A rebuild asked for when nothing changed would build the same objects again: the materials
    // (the selection's highlight, which may have changed with it) are brought up to date instead.
    if (_assemblyContainer && _builtLevels == _currentLevels()) {
        doUpdateScreen_Materials(scene(), accessor);
        return;
    }
    GLListPanelController::destroyAndRebuildObject3D(accessor);
}

QString FloorPropertiesController::_materialsState() const
{
    const fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    return fw::format("%@ %i %i", uniqueOfSelectedStub(), int(defaults.boolForKey(QLatin1String(kTransparentWalls))),
                      int(defaults.boolForKey(QLatin1String(kTransparentSurfaces))));
}

void FloorPropertiesController::doUpdateScreen_Materials(GLPanelScene* scene, AccessorDoc& accessor)
{
    SceneNode* graph = scene ? scene->sceneNode() : nullptr;
    if (!graph || !_assemblyContainer)
        return;
    // The materials follow the selected level and the two transparency preferences: when none of
    // them changed since the preview was built or last repainted, it shows them already.
    const QString state = _materialsState();
    if (state == _materialsShown)
        return;
    _materialsShown = state;
    graph->GetLock().LockWrite();
    _assemblyContainer->UpdateMaterials(this, nullptr, &accessor);
    for (const auto& preview : _copyPreviews)
        preview->updateMaterials(preview->copy() == selectedLevel(), accessor);
    graph->GetLock().UnlockWrite();
    if (GLPanelGLView* view = glView())
        view->setNeedsDisplay(true);
}

// --- observation -------------------------------------------------------------------------------------------

void FloorPropertiesController::_observeStub(EditingFloorStub* stub)
{
    if (!_observing || !stub)
        return;
    stub->addObserver(this, kWallHeightPath, 0, nullptr);
    stub->addObserver(this, kThicknessPath, 0, nullptr);
    _observedStubs.push_back(stub);
}

void FloorPropertiesController::_unobserveStub(EditingFloorStub* stub)
{
    stub->removeObserver(this, kWallHeightPath);
    stub->removeObserver(this, kThicknessPath);
}

void FloorPropertiesController::doRegisterKVO()
{
    _observing = true;
    for (const fw::Ref<EditingStub>& s : allStubs())
        _observeStub(dynamic_cast<EditingFloorStub*>(s.get()));
    for (const QString& key : {kCanDelete, kStubs, kSelected})
        addObserver(this, key, 0, nullptr);
    for (const char* key : {kTransparentWalls, kTransparentSurfaces})
        fw::UserDefaults::standardUserDefaults().addObserver(this, QString::fromLatin1(key), 0, nullptr);
}

void FloorPropertiesController::doUnregisterKVO()
{
    if (!_observing)
        return;
    for (EditingFloorStub* s : _observedStubs)
        _unobserveStub(s);
    _observedStubs.clear();
    for (const QString& key : {kCanDelete, kStubs, kSelected})
        removeObserver(this, key);
    for (const char* key : {kTransparentWalls, kTransparentSurfaces})
        fw::UserDefaults::standardUserDefaults().removeObserver(this, QString::fromLatin1(key));
    _observing = false;
}

void FloorPropertiesController::observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*)
{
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
            if (b && b->hasFloorForUnique(unique) && (!b->selectedFloor() || b->selectedFloor()->unique() != unique))
                b->selectFloorWithUnique(unique);
        }
    });
    if (keyPath == kCanDelete)
        for (EditingFloorStub* s : floorStubs())
            s->updateFieReorderFPStubButtons();
    if (keyPath == kStubs || keyPath == kWallHeightPath || keyPath == kThicknessPath)
        if (_levelList)
            _levelList->setNeedsDisplay(true);
}

// --- apply and the final undo ------------------------------------------------------------------------------

// Nothing of the building changes while the sheet is open: the state it had when the sheet opened
// (or at the last Apply) is the state it has when the sheet applies. So the floors' snapshot for the
// undo step is taken then, before anything is written, and never for a sheet that is cancelled.
fw::Ref<fw::Object> FloorPropertiesController::_keepCurrentStateForFinalUndo(AccessorServices*)
{
    return fw::make<fw::Array>();
}

void FloorPropertiesController::_takeKeptState(fw::Array* kept, AccessorDoc& accessor)
{
    if (!kept || kept->count() > 0)
        return;
    kept->addObject(fw::Value(static_cast<fw::Object*>(MakeFCPDescsForAllFloors(accessor).get())));
    kept->addObject(fw::Value(static_cast<fw::Object*>(MakeFPDescsForAllFloors(accessor).get())));
}

void FloorPropertiesController::_applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor)
{
    static const char* const op = "-[FloorPropertiesController _applyAndSetupFinalUndo:states:accessor:]";
    if (!hasChanges) {
        fw::logf("%s - %@", op, "no changes in content");
        return;
    }
    AccessorDoc* a = accessor ? accessor->transaction() : nullptr;
    Building* b = building();
    auto* kept = dynamic_cast<fw::Array*>(states);
    if (!a || !b)
        return;
    _takeKeptState(kept, *a);
    const std::vector<EditingFloorStub*> active = floorStubs();
    const QStringList order = uniquesOf(active);
    auto fcpdescs = fw::make<fw::Array>();
    auto fpdescs = fw::make<fw::Array>();
    QHash<QString, float> deltas;
    // A copy comes into being as a new floor with the level's properties and the items a duplicate
    // of its template keeps; the snapshot below then puts it in its place with the others.
    for (EditingFloorStub* level : active)
        if (!b->hasFloorForUnique(level->unique()))
            if (Floor* made = b->createFloorAndDontSetupUndo(*a, nullptr, level->properties(), level->unique(), false, false))
                if (Floor* source = level->representedFloor())
                    made->copyItemsFromTemplateFloor(source, *a);
    for (EditingFloorStub* level : active) {
        Floor* floor = b->floorForUnique(level->unique());
        if (!floor)
            continue;
        fcpdescs->addObject(fw::Value(static_cast<fw::Object*>(FCPDesc::fcpdescWithFloor(floor, order, *a).get())));
        fw::Ref<FPDesc> fp = FPDesc::fpdescWithFloor(floor, *a);
        for (const char* key : {"name", "defaultWallHeight", "ceilingPanelThickness"})
            fp->properties()->setObject(level->properties()->objectForKey(QString::fromLatin1(key)), QString::fromLatin1(key));
        fpdescs->addObject(fw::Value(static_cast<fw::Object*>(fp.get())));
        deltas.insert(level->unique(), level->fpDelta());
    }
    FloorsRestoreInfo{fcpdescs, fpdescs}.Restore(*a);
    for (auto it = deltas.cbegin(); it != deltas.cend(); ++it)
        raiseFloorItems(b->floorForUnique(it.key()), it.value(), *a);
    FloorStackDidChange(*a, true);
    if (b->hasFloorForUnique(uniqueOfSelectedStub()))
        b->selectFloorWithUnique(uniqueOfSelectedStub());
    if (auto* facade = dynamic_cast<UndoFacade*>(modelDocument()->undoFacade()); facade && kept && kept->count() == 2)
        facade->prepareUndoFPConfirmInScene(fw::Ref<fw::Array>(dynamic_cast<fw::Array*>(kept->objectAtIndex(0).toObject())),
                                            fw::Ref<fw::Array>(dynamic_cast<fw::Array*>(kept->objectAtIndex(1).toObject())), *a);
    // The stubs stand for the floors as they now are: a deleted level's stub would still point at
    // its floor's items, and a copy's at its template's.
    _rebuildStubs(*a);
}

void FloorPropertiesController::_rebuildStubs(AccessorDoc& accessor)
{
    Building* b = building();
    if (!b)
        return;
    const QString selected = uniqueOfSelectedStub();
    for (EditingFloorStub* s : _observedStubs)
        _unobserveStub(s);
    _observedStubs.clear();
    beginUpdateScreen(UpdateRebuild);
    replaceStubs(doCreateEditingStubs(b->floors(), accessor), b->hasFloorForUnique(selected) ? selected : QString());
    for (const fw::Ref<EditingStub>& s : allStubs())
        _observeStub(dynamic_cast<EditingFloorStub*>(s.get()));
    endUpdateScreen(accessor, true);
    if (_levelList)
        _levelList->reloadData(accessor);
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
    fw::Ref<FloorPropertiesController> keep(this);
    shutdownPanel(accessor);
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
        _animator->targetsWillBeDeleted(targets);
        _animator->documentWillClose();
    }
    if (_highlightManager)
        _highlightManager->documentWillClose();
    if (_levelList) {
        _levelList->documentWillClose();
        _levelList->removeFromSuperview();
        _levelList = nullptr;
    }
    GLListPanelController::removeFromDocument(accessor);
}

FloorPropertiesController* FloorPropertiesController::openPanel(IGLPanelDocument* document)
{
    auto panel = fw::make<FloorPropertiesController>();
    panel->initWithDocument(document);
    IModelDocument* d = document ? document->modelDocument() : nullptr;
    if (!d)
        return nullptr;
    openPanels().push_back(panel);
    if (AccessorDoc* live = GetCurrentAccessor()) {
        panel->setupPanelWithDocument(live->services.get());
    } else {
        AccessorDoc a(d, AccessorReason::MenuCommand, true);
        panel->setupPanelWithDocument(a.services.get());
    }
    return panel.get();
}

FloorPropertiesController* FloorPropertiesController::openPanelOf(IGLPanelDocument* document)
{
    for (const fw::Ref<FloorPropertiesController>& p : openPanels())
        if (p->panelDocument() == document)
            return p.get();
    return nullptr;
}
