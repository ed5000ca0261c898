/*
 * Draws and drives the handles over a 3D scene, and turns clicks on scene nodes into a selection
 * of a room or free wall. Loading the view adds the static controls first and then, if something
 * is selected, one set of dynamic controls, which is torn down and made anew as a whole by
 * rebuildControls. All these controls draw through the view's one renderer, which points back at
 * the view and its label layout. Mouse events go to the base class first, and the view then looks
 * up the slider under the cursor. Picking resolves a node to its floor and then tries ceiling,
 * wall and opening in that order, with every successful path ending in the controller's
 * ensureEditingStubIsSelected.
 */
#include "Classes/Panels/HeightEditor/SCGLView.h"

#include "Classes/3D/Resources/GLText.h"
#include "Classes/3D/View/CameraStates.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"
#include "Classes/Panels/HeightEditor/SCEditingStubs.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Cursor.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/UndoManager.h"

FW_DEFINE_CLASS(SCScene, GLPanelScene, fw::NotArchivable)
FW_DEFINE_CLASS(SCGLView, GLPanelGLView, fw::NotArchivable)

GLPanelScene* SCScene::initWithDocument(IModelDocument* document)
{
    if (!GLPanelScene::initWithDocument(document))
        return nullptr;
    // Retained only once the base init has succeeded. The flag records it, so the destructor of a
    // scene whose init failed does not release a hold it never took.
    SCMarkTextureContainer::Retain();
    _holdsMarkTextures = true;
    return this;
}

SCScene::~SCScene()
{
    if (_holdsMarkTextures)
        SCMarkTextureContainer::Release();
}

// Takes effect the next time objectAABB is asked. An empty optional goes back to the box the base
// class computes.
void SCScene::setFramedBox(const std::optional<AABB>& box)
{
    std::lock_guard<std::mutex> lock(_framedLock);
    _framedBox = box;
}

AABB SCScene::objectAABB(ObjectNodeReadContext& context)
{
    {
        // The inner scope ends the lock before the base class computes its box, so that work never
        // runs with _framedLock held and setFramedBox is not kept waiting for it.
        std::lock_guard<std::mutex> lock(_framedLock);
        if (_framedBox)
            return *_framedBox;
    }
    return GLPanelScene::objectAABB(context);
}

void SCScene::resetCameraState()
{
    // The base reset has to come first: the tilt and the zoom are applied on top of the state it
    // leaves, and would be lost if it ran after them. With FramedTilt at 60 half-degrees the
    // camera turns down by 30 degrees.
    GLPanelScene::resetCameraState();
    if (auto* state = dynamic_cast<CameraState*>(cameraState())) {
        state->rotateVertical(FramedTilt);
        state->zoom(FramedZoomOut);
    }
}
FW_DEFINE_CLASS(SCGLViewSelectionManager, GLPanelGLViewSelectionManager, fw::NotArchivable)

SCGLView::~SCGLView() = default;

// The renderer keeps raw pointers to this view and to its _labels, and each control built later
// gets the address of _renderer. The view must therefore outlive its controls' use of it, and the
// controller must be set here before documentDidLoad builds anything.
SCGLView* SCGLView::initWithFrame(const fw::Rect& frame, INavController* nav, GLText* glText, SCEditorController* controller)
{
    initWithFrame_navController_glText(frame, nav, glText);
    _scEditorController = controller;
    _renderer.view = this;
    _renderer.metrics = Metrics::shared();
    _renderer.labels = &_labels;
    return this;
}

std::vector<fw::Rect> SCGLView::drawnLabelRects()
{
    // Placed rects are in backing pixels, so they are divided by the scale to give view points: at
    // scale 2 a label 80 wide is reported as 40. The lower limit keeps a scale of zero from
    // dividing by zero.
    const double s = std::max(1e-6, viewBackingScale());
    std::vector<fw::Rect> out;
    for (const fw::Rect& r : _labels.placedRects())
        out.push_back(fw::Rect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s));
    return out;
}

void SCGLView::documentDidLoad(AccessorDoc& accessor)
{
    GLPanelGLView::documentDidLoad(accessor);
    SCMarkTextureContainer::Retain();
    // The scale is cut to a whole number and is at least 1, so 2 preloads the sizes 44 and 64,
    // while 1.5 preloads 22 and 32.
    const int n = std::max(1, int(viewBackingScale()));
    if (GLText* t = glText()) {
        t->PreloadFont(unsigned(22 * n));
        t->PreloadFont(unsigned(32 * n));
    }
    _buildStaticControls(accessor);
    _buildDynamicControls(accessor);
}

void SCGLView::documentWillClose()
{
    // Torn down in the reverse order of documentDidLoad, and before the base class closes, while
    // the view can still remove controls.
    _destroyDynamicControls();
    _destroyStaticControls();
    GLPanelGLView::documentWillClose();
}

void SCGLView::_buildStaticControls(AccessorDoc& accessor)
{
    addSky(accessor);
    auto msgs = fw::make<SCMsgDisplay>();
    msgs->initWithSCEditorController(_scEditorController, &_renderer);
    _msgDisplay = msgs.get();
    addControl(msgs.get(), &accessor);
    auto hint = fw::make<SCTriHint>();
    hint->initWithSCEditorController(_scEditorController, &_renderer);
    _triangleHint = hint.get();
    addControl(hint.get(), &accessor);
}

void SCGLView::_destroyStaticControls()
{
    // _triangleHint doubles as the sign that the static controls exist. It is cleared below, so a
    // second call does nothing.
    if (!_triangleHint)
        return;
    removeControl(_triangleHint);
    removeControl(_msgDisplay);
    removeSky();
    _triangleHint = nullptr, _msgDisplay = nullptr;
}

namespace {
// Picks the mark class by the handle's dynamic type. A corner handle (NCInfo) is also given its
// counterpart, looked up in the same ceiling under the other key and the same node; the
// counterpart stays null when the handle has no ceiling stub. An empty result means the handle
// gets no mark, and callers have to check for it.
fw::Ref<SCMark> scMakeEditorMark(ConnectInfo* c, const SCRenderer* renderer)
{
    fw::Ref<SCMark> mark;
    NCInfo* counter = nullptr;
    if (auto* n = dynamic_cast<NCInfo*>(c)) {
        mark = fw::make<SCNCInfoMark>();
        if (EditingCeilingStub* stub = n->ceilingStub())
            counter = stub->ncinfoForKey(ConnectInfo::counterPartKey(n->key()), n->nodeUnique());
    } else if (dynamic_cast<CCInfo*>(c))
        mark = fw::make<SCCCInfoMark>();
    else if (dynamic_cast<FCInfo*>(c))
        mark = fw::make<SCFCInfoMark>();
    else if (dynamic_cast<HCInfo*>(c))
        mark = fw::make<SCHCInfoMark>();
    else
        return {};  // edges show their value on their slider
    mark->initWithCInfo(c, renderer, counter);
    return mark;
}
}  // namespace

void SCGLView::_buildDynamicControls(AccessorDoc& accessor)
{
    SCEditingStub* stub = _scEditorController ? _scEditorController->selectedSCEditingStub() : nullptr;
    if (!stub)
        return;
    // Building twice would put a second set of controls over the first, so a set that still stands
    // is kept and the call is only logged. With nothing selected the function has already returned
    // and the flag stays false, which lets a later call build.
    if (_dynamicBuilt) {
        fw::logf("%s - %@ != NULL", "-[SCGLView(Controls) _buildDynamicControls:]", "_marks");
        return;
    }
    _dynamicBuilt = true;
    if (auto* ceiling = dynamic_cast<EditingCeilingStub*>(stub)) {
        auto triangle = fw::make<SCTriangle>();
        triangle->initWithCeilingStub(ceiling, &_renderer);
        _selectionControls.push_back(triangle);
    } else if (auto* wall = dynamic_cast<EditingFreeWallStub*>(stub)) {
        std::vector<ConnectInfo*> handles;
        for (FCInfo* f : wall->fcinfosForCurrentKey())
            handles.push_back(f);
        // This entry may be null, which is why the loop below tests each handle before making a
        // slider.
        handles.push_back(wall->hcinfoForCurrentKey());
        for (ConnectInfo* c : handles)
            if (c) {
                auto s = fw::make<SCTriSlider>();
                s->initWithCInfo(c, &_renderer, accessor);
                _selectionControls.push_back(s);
            }
    }
    // The triangle or sliders are added before the marks. _selectionControls and _marks hold
    // references of their own, which _destroyDynamicControls later walks to take the controls off
    // again.
    for (const auto& c : _selectionControls)
        addControl(c.get(), &accessor);
    for (ConnectInfo* c : stub->cinfosForCurrentKey())
        if (fw::Ref<SCMark> m = scMakeEditorMark(c, &_renderer)) {
            _marks.push_back(m);
            addControl(m.get(), &accessor);
        }
    setNeedsDisplay(true);
}

void SCGLView::connectSCMarkToSCListItem(ConnectInfo* cinfo, AccessorDoc& accessor)
{
    SCList* list = _scEditorController ? _scEditorController->scList() : nullptr;
    if (!cinfo || !list)
        return;
    // The row is matched by the handle's address, not its unique, so the list must have been built
    // from the same handle objects. A handle without a row gets no line.
    SCListItem* row = nullptr;
    for (SCListItem* item : list->items())
        if (item->cinfo() == cinfo)
            row = item;
    if (!row)
        return;
    // _ttmcs holds one line per unique. The old line is taken off first, since overwriting its
    // entry would leave it among the view's controls with nothing here to find it by.
    if (_ttmcs.count(cinfo->unique())) {
        fw::logf("%s - %@ : %@", "-[SCGLView(Controls) _constructTextToMarkConnectionWithStartPoint:scListItem:cinfo:r:g:b:accessor:]",
                 "two connections for one cinfo", cinfo->unique());
        disconnectSCMarkFromSCListItem(cinfo);
    }
    const fw::Rect b = row->bounds();
    // The line starts 20 in from the row's right edge, at y 0 of the row, converted into this
    // view's coordinates: a row 200 wide with its origin at 0 gives x 180.
    const fw::Point start = convertPointFromView(fw::Point(b.origin.x + b.size.width - 20, 0), row);
    float rgb[3] = {1, 1, 1};
    cinfo->getTriSliderRGB(rgb);
    auto line = fw::make<SCTextToMarkConnection>();
    line->initWithStartPt(start, row, cinfo, rgb, &_renderer);
    _ttmcs[cinfo->unique()] = line;
    addControl(line.get(), &accessor);
}

void SCGLView::disconnectSCMarkFromSCListItem(ConnectInfo* cinfo)
{
    const auto it = cinfo ? _ttmcs.find(cinfo->unique()) : _ttmcs.end();
    if (it == _ttmcs.end())
        return;
    // This reference keeps the line alive after the erase drops the map's own, until removeControl
    // is done with it.
    fw::Ref<SCTextToMarkConnection> line = it->second;
    _ttmcs.erase(it);
    removeControl(line.get());
    setNeedsDisplay(true);
}

SCTextToMarkConnection* SCGLView::fetchTextToMarkConnectionForCInfo(ConnectInfo* cinfo) const
{
    const auto it = cinfo ? _ttmcs.find(cinfo->unique()) : _ttmcs.end();
    return it == _ttmcs.end() ? nullptr : it->second.get();
}

void SCGLView::_destroyDynamicControls()
{
    // The loop runs over a copy, so a removal that leads back to disconnectSCMarkFromSCListItem
    // cannot invalidate the iteration.
    for (const auto& [unique, line] : std::map<QString, fw::Ref<SCTextToMarkConnection>>(_ttmcs))
        removeControl(line.get());
    _ttmcs.clear();
    // A raw pointer into the sliders released below, so it must not survive them. A rebuild during
    // a drag therefore ends the view's notion of a dragged slider.
    _currentlyDraggedTriSlider = nullptr;
    // A control someone else took off already is not removed twice.
    for (const auto& m : _marks)
        if (m->host() && !m->didUnprepare())
            removeControl(m.get());
    _marks.clear();
    for (const auto& c : _selectionControls)
        if (c->host() && !c->didUnprepare())
            removeControl(c.get());
    _selectionControls.clear();
    _dynamicBuilt = false;
    setNeedsDisplay(true);
}

void SCGLView::rebuildControls(AccessorDoc& accessor)
{
    // The teardown must come first, because it resets _dynamicBuilt, without which the build would
    // refuse to run.
    _destroyDynamicControls();
    _buildDynamicControls(accessor);
}

SCNCInfoMark* SCGLView::ncinfoMarkForCursorPos(fw::Point p) const
{
    for (const auto& m : _marks)
        if (auto* n = dynamic_cast<SCNCInfoMark*>(m.get()); n && n->pointIsCloseToCursorPos(p))
            return n;
    return nullptr;
}

// A room's sliders sit inside its triangle, while a free wall's are controls themselves, so both
// cases are gathered here. The pointers are not retained and hold good only until the controls are
// next rebuilt.
std::vector<SCTriSlider*> SCGLView::sliders() const
{
    std::vector<SCTriSlider*> list;
    for (const auto& c : _selectionControls) {
        if (auto* s = dynamic_cast<SCTriSlider*>(c.get()))
            list.push_back(s);
        else if (auto* t = dynamic_cast<SCTriangle*>(c.get()))
            for (SCTriSlider* s : t->sliders())
                list.push_back(s);
    }
    return list;
}

SCTriSlider* SCGLView::_sliderAt(fw::Point p) const
{
    // Where sliders overlap, the first in the order of sliders() wins.
    for (SCTriSlider* s : sliders())
        if (s->doGetHitByCursor(p))
            return s;
    return nullptr;
}

void SCGLView::_updateCursor(fw::Point p, bool pressed)
{
    // While the button is down the slider grabbed at mouse down decides, so the resize cursor
    // stays even when the mouse runs off it, and a drag begun elsewhere does not pick it up in
    // passing. Otherwise the slider under the mouse decides.
    const bool overSlider = pressed ? _currentlyDraggedTriSlider != nullptr : _sliderAt(p) != nullptr;
    if (fw::Ref<fw::Cursor> c = overSlider ? fw::Cursor::resizeUpDownCursor() : fw::Cursor::arrowCursor())
        c->set();
}

void SCGLView::mouseDown_accessor(fw::Event* e, AccessorDoc& accessor)
{
    GLPanelGLView::mouseDown_accessor(e, accessor);
    // Looked up after the base handler, so the pointer comes from the controls as they stand once
    // that has run.
    _currentlyDraggedTriSlider = _sliderAt(cursorPos());
    _updateCursor(cursorPos(), true);
    setNeedsDisplay(true);
}

void SCGLView::mouseDragged_accessor(fw::Event* e, AccessorDoc& accessor)
{
    GLPanelGLView::mouseDragged_accessor(e, accessor);
    _updateCursor(cursorPos(), true);
    setNeedsDisplay(true);
}

void SCGLView::mouseUp_accessor(fw::Event* e, AccessorDoc& accessor)
{
    // Keeps the view alive to the end of the function, as its members are still used after the
    // base handler returns.
    fw::Ref<SCGLView> keep(this);
    GLPanelGLView::mouseUp_accessor(e, accessor);
    _updateCursor(cursorPos(), false);
    _currentlyDraggedTriSlider = nullptr;
    setNeedsDisplay(true);
}

void SCGLView::forwardMouseMovedInWindow(fw::Event* e, AccessorDoc& accessor)
{
    GLPanelGLView::forwardMouseMovedInWindow(e, accessor);
    _updateCursor(cursorPos(), false);
}

bool SCGLView::performKeyEquivalent(fw::Event* e)
{
    const unsigned flags = e ? e->modifierFlagsOfEvent() : 0;
    // Only Command+Z, with or without Shift, is handled here; a null event, another key or an
    // added Option or Control goes to the base class.
    if (!e || e->keyCode() != fw::KeyCode::Z || !(flags & fw::CommandKeyMask) || (flags & (fw::OptionKeyMask | fw::ControlKeyMask)))
        return GLPanelGLView::performKeyEquivalent(e);
    UndoFacade* facade = _scEditorController ? _scEditorController->undoFacade() : nullptr;
    // The undo manager is used only while an undo level is open. Without one the function returns
    // false and leaves the key unhandled.
    fw::UndoManager* manager = facade && facade->undoLevel() > 0 ? facade->currentUndoManager() : nullptr;
    if (!manager)
        return false;
    // An undo or redo step can rebuild the controls or change the panel, so the view holds on to
    // itself while the step runs.
    fw::Ref<SCGLView> keep(this);
    if (flags & fw::ShiftKeyMask) {
        if (manager->canRedo())
            manager->redo();
    } else if (manager->canUndo())
        manager->undo();
    return true;  // the panel's key even with nothing to take back
}

// ---------------------------------------------------------------------------
// Picking

SCGLViewSelectionManager* SCGLViewSelectionManager::initWithSCEditorController(SCEditorController* controller)
{
    initForPanel();
    _scEditorController = controller;
    return this;
}

// A node that belongs to no floor selects nothing. A ceiling hit ends the search, whereas a wall
// that selects nothing still lets the opening test run. The room id matters only for walls and
// openings, where it tells the two sides apart.
void SCGLViewSelectionManager::selectByObjectNode(ObjectNode*, ObjectNode* root, int roomId, uint64_t, AccessorDoc& accessor)
{
    static const char* const op =
        "-[SCGLViewSelectionManager selectByObjectNode:objectRootNode:objectNodeRoomId:modifierFlags:accessor:]";
    if (!root) {
        fw::logf("%s - %@ == NULL", op, "pObjectRootNode");
        return;
    }
    CeilingAssemblyContainer* assembly = _scEditorController ? _scEditorController->assemblyContainer() : nullptr;
    if (!assembly)
        return;
    const QString floorUnique = assembly->GetFloorUniqueForObjectRootNode(root);
    if (floorUnique.isNull()) {
        fw::logf("%s - %@ == NULL", op, "floorUnique");
        return;
    }
    const QString ceilingUnique = assembly->GetCeilingUniqueForObjectRootNode(root);
    if (!ceilingUnique.isNull() && _hitCeiling(ceilingUnique, floorUnique, accessor))
        return;
    QString unique;
    if (assembly->IsContainedInLineContainers(root, &unique) && _hitWall(unique, floorUnique, roomId, accessor))
        return;
    if (assembly->IsContainedInGapContainers(root, &unique))
        _hitGap(unique, floorUnique, roomId, accessor);
}

bool SCGLViewSelectionManager::_hitCeiling(const QString& ceilingUnique, const QString& floorUnique, AccessorDoc& accessor)
{
    if (ceilingUnique.isNull()) {
        fw::logf("%s - %@ == NULL", "-[SCGLViewSelectionManager _hitCeilingWithUnique:floorUnique:accessor:]", "pCeilingUnique");
        return false;
    }
    // The true asks for an undo step, so a pick can be taken back like other steps of the panel.
    _scEditorController->ensureEditingStubIsSelected(ceilingUnique, floorUnique, true, accessor);
    return true;
}

// A free wall is itself selected; a room wall selects the room on its one side, or between two
// rooms the room whose face was hit.
bool SCGLViewSelectionManager::_hitWall(const QString& wallUnique, const QString& floorUnique, int roomId, AccessorDoc& accessor)
{
    static const char* const op = "-[SCGLViewSelectionManager _hitWallWithUnique:floorUnique:objectNodeRoomId:accessor:]";
    if (wallUnique.isNull()) {
        fw::logf("%s - %@ == NULL", op, "pWallUnique");
        return false;
    }
    SCLevel* level = _scEditorController->levelForFloorUnique(floorUnique);
    if (level && level->freeWallForUnique(wallUnique)) {
        _scEditorController->ensureEditingStubIsSelected(wallUnique, floorUnique, true, accessor);
        return true;
    }
    EditingRoomWallStub* wall = level ? level->roomWallForUnique(wallUnique) : nullptr;
    if (!wall) {
        // Virtual walls select nothing.
        if (!level || !level->representedFloor())
            fw::logf("%s - %@ == NULL", op, "wall");
        return false;
    }
    EditingCeilingStub* left = wall->leftSideCeilingStub();
    EditingCeilingStub* right = wall->rightSideCeilingStub();
    // Exactly one side has a room, so that room is chosen whatever the room id says. With rooms on
    // both sides, or on neither, the code goes on to the id.
    if ((left != nullptr) != (right != nullptr)) {
        _scEditorController->ensureEditingStubIsSelected((left ? left : right)->unique(), floorUnique, true, accessor);
        return true;
    }
    // Without a positive room id the face that was hit is unknown, so nothing is selected rather
    // than a side being guessed.
    if (roomId <= 0)
        return false;
    // Translates each side's ceiling to its id on this floor: if left maps to 4 and right to 7, a
    // hit with roomId 7 selects the right room. If the map is of another type the cast gives null,
    // neither side matches and the miss is logged.
    auto* map = dynamic_cast<ItemToCGIDMap_Floor*>(level->floorRefs().itemToCGIDMap.get());
    for (EditingCeilingStub* side : {left, right})
        if (side && map && map->cgidForCeilingUnique(side->unique()) == roomId) {
            _scEditorController->ensureEditingStubIsSelected(side->unique(), floorUnique, true, accessor);
            return true;
        }
    fw::logf("%s - %@ == NULL", op, "newCeiling");
    return false;
}

void SCGLViewSelectionManager::_hitGap(const QString& gapUnique, const QString& floorUnique, int roomId, AccessorDoc& accessor)
{
    static const char* const op = "-[SCGLViewSelectionManager _hitGapWithUnique:floorUnique:objectNodeRoomId:accessor:]";
    SCLevel* level = _scEditorController->levelForFloorUnique(floorUnique);
    Gap* gap = nullptr;
    // An unknown floor gives an empty list, so it ends in the same log entry as an unknown
    // opening.
    for (Gap* g : level ? level->gapStubs() : std::vector<Gap*>())
        if (g->unique() == gapUnique)
            gap = g;
    if (!gap) {
        fw::logf("%s - %@ == NULL", op, "gap");
        return;
    }
    // Only docked openings are in the scene: a hit on one is a hit on its wall.
    if (Wall* wall = gap->wall())
        _hitWall(wall->unique(), floorUnique, roomId, accessor);
}
