/*
 * Runs a panel that edits ceiling and wall heights across a whole building. Initialisation makes
 * one level per floor, connects the levels through a shared height stack, and lets each level
 * supply the editing stubs whose height handles appear in the field strip and the 3D view. The
 * selected floor is kept by the building and the selected stub by its level, so the current
 * selection is looked up through both. Changes of stub, key mode or floor refresh the scene first
 * and the strip afterwards. Scene updates restack the heights before they touch the containers, in
 * place where possible and by a rebuild otherwise. On confirmation, running glides are finished,
 * heights restacked, and levels and then stubs apply their state before the undo step is prepared.
 */
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Panels/HeightEditor/SCGLView.h"

#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/GLPanelScene.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/Poly.h"
#include "Classes/Building/Triangulation.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/GUIUtilities/FloorSwitchControl.h"
#include "Classes/GUIUtilities/IFloorSwitchDocument.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoChangeProperties.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

// The key comes from the preference type, so the direct reads and writes of the defaults below and
// the preference listener refer to the same entry.
const QString SCEditorController::KeyModeDefaultsKey = HeightEditorKeyModePreference::key();

namespace {
fw::UserDefaults& defaults() { return fw::UserDefaults::standardUserDefaults(); }

}  // namespace

SCEditorController::SCEditorController() = default;
SCEditorController::~SCEditorController() = default;

// Builds all levels before anything is selected or shown. Returns null only when the base class
// refuses the document; a missing building merely leaves the controller without levels.
SCEditorController* SCEditorController::initWithDocument(IGLPanelDocument* document, fw::Object* sender,
                                                         AccessorDoc& accessor)
{
    if (!GLPanelController::initWithDocument(document))
        return nullptr;
    // A null sender is accepted silently. A sender of another type is logged, and initialisation
    // still goes on with it.
    if (sender && !dynamic_cast<Ceiling*>(sender) && !dynamic_cast<Wall*>(sender))
        fw::logf("%s - %@ : %@", "-[SCEditorController initWithDocument:fieSender:accessor:]", "type not supported",
                 sender->className());
    _selectionSet = fw::make<SCSelectionSet>();
    _selectionSet->initWithSCEditorController(this);
    _cinfoAnimator = fw::make<CInfoAnimator>();
    _cinfoAnimator->initWithDocument(document ? document->modelDocument() : nullptr);
    // The mode starts from the stored preference. The integer is not range checked here;
    // currentKey logs a value it does not know and returns an empty key.
    _currentKeyMode = int(defaults().integerForKey(KeyModeDefaultsKey));
    if (Building* building = accessor.building)
        for (const fw::Value& v : *building->floors())
            if (auto* floor = v.as<Floor>()) {
                // The array's references keep the levels alive, while the dictionary holds plain
                // pointers for lookup by floor id. The array keeps the order of the building's
                // floors, which the neighbour lookups and the stack rely on.
                auto level = fw::make<SCLevel>();
                level->initWithFloor(floor, this, sender, accessor);
                _scLevelDictionary[level->unique()] = level.get();
                _scLevelArray.push_back(level);
            }
    // The stack needs the complete list of levels, so it is made after the loop and connected back
    // to each level in a second pass. With no levels it stays null, which is why later uses test
    // it.
    std::vector<IStackLevel*> stack;
    for (const auto& l : _scLevelArray)
        stack.push_back(l.get());
    if (!stack.empty()) {
        _stackBuilding = std::make_unique<StackBuilding>(stack, accessor);
        for (const auto& l : _scLevelArray)
            l->connectWithStackBuilding(_stackBuilding.get());
    }
    // The selection set learns of the initial selection only now, when levels and stack are
    // connected.
    if (SCEditingStub* s = selectedSCEditingStub())
        _selectionSet->selectionDidChange(s->selection(), accessor);
    return this;
}

UndoFacade* SCEditorController::undoFacade() const
{
    IExtPanelDocument* d = ExtPanelController::document();
    return d ? d->undoFacade() : nullptr;
}

// ---------------------------------------------------------------------------
// Levels

SCLevel* SCEditorController::levelForFloorUnique(const QString& unique) const
{
    // An unknown id is logged here. selectedLevel searches the dictionary itself and stays silent
    // when the floor has no level.
    const auto it = _scLevelDictionary.find(unique);
    if (it == _scLevelDictionary.end()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[SCEditorController(Levels) levelForFloorUnique:]", "level", unique);
        return nullptr;
    }
    return it->second;
}

SCLevel* SCEditorController::underlyingLevelForLevel(const SCLevel* level) const
{
    // Starts at 1 because the first level has nothing below it. With three levels, the one at
    // index 2 yields index 1, and the one at index 0 is never matched and yields null.
    for (size_t i = 1; i < _scLevelArray.size(); ++i)
        if (_scLevelArray[i].get() == level)
            return _scLevelArray[i - 1].get();
    return nullptr;
}

SCLevel* SCEditorController::overlyingLevelForLevel(const SCLevel* level) const
{
    // Written as i + 1 < size because size() - 1 would wrap round to a huge unsigned value for an
    // empty array. The last level falls through to null.
    for (size_t i = 0; i + 1 < _scLevelArray.size(); ++i)
        if (_scLevelArray[i].get() == level)
            return _scLevelArray[i + 1].get();
    return nullptr;
}

SCLevel* SCEditorController::selectedLevel() const
{
    // The building's selected floor decides, so selecting another floor there changes the result
    // at once, with no state to update in this controller.
    Building* b = modelDocument() ? modelDocument()->building() : nullptr;
    Floor* f = b ? b->selectedFloor() : nullptr;
    if (!f)
        return nullptr;
    const auto it = _scLevelDictionary.find(f->unique());
    return it == _scLevelDictionary.end() ? nullptr : it->second;
}

std::vector<SCEditingStub*> SCEditorController::allEditingStubs() const
{
    std::vector<SCEditingStub*> list;
    for (const auto& l : _scLevelArray)
        for (SCEditingStub* s : l->allEditingStubs())
            list.push_back(s);
    return list;
}

std::vector<ConnectInfo*> SCEditorController::allCInfos() const
{
    // The pointers are borrowed from the stubs, so the list must not outlive them.
    std::vector<ConnectInfo*> list;
    for (SCEditingStub* s : allEditingStubs())
        for (const auto& c : s->cinfos())
            list.push_back(c.get());
    return list;
}

SCEditingStub* SCEditorController::selectedSCEditingStub() const
{
    SCLevel* l = selectedLevel();
    return l ? l->selectedEditingStub() : nullptr;
}

ISCSelection* SCEditorController::selectedEditingStubsSelection()
{
    SCEditingStub* s = selectedSCEditingStub();
    return s ? s->selection() : nullptr;
}

ISCHeightHandle* SCEditorController::cinfoForCInfoUnique(const QString& unique, const QString& editingStubUnique,
                                                         const QString& floorUnique)
{
    // Narrows down from floor to stub to handle, then compares ids one by one. When the stub is
    // missing, both the stub and the result are logged before null is returned.
    SCLevel* level = levelForFloorUnique(floorUnique);
    SCEditingStub* stub = level ? level->editingStubForUnique(editingStubUnique) : nullptr;
    if (!stub)
        fw::logf("%s - %@ == NULL", "-[SCEditorController(CInfoQueries) cinfoForCInfoUnique:editingStubUnique:floorUnique:]",
                 "editingStub");
    if (stub)
        for (const auto& c : stub->cinfos())
            if (c->unique() == unique)
                return c.get();
    fw::logf("%s - %@ == NULL ( %@ )", "-[SCEditorController(CInfoQueries) cinfoForCInfoUnique:editingStubUnique:floorUnique:]",
             "result", unique);
    return nullptr;
}

ISCPlaneHandle* SCEditorController::ccinfoForUnique(const QString& unique, const QString& editingStubUnique,
                                                    const QString& floorUnique)
{
    // Null means either that no handle was found or that the handle found is not a CCInfo.
    return dynamic_cast<CCInfo*>(cinfoForCInfoUnique(unique, editingStubUnique, floorUnique));
}

void SCEditorController::setHeightImmediately(ISCHeightHandle* handle, float, float to, AccessorDoc& accessor)
{
    // The starting height passed in is ignored. The animator sets the height when there is one,
    // otherwise the handle is set directly; a handle that is not a ConnectInfo is left alone.
    auto* c = dynamic_cast<ConnectInfo*>(handle);
    if (c && _cinfoAnimator)
        _cinfoAnimator->setImmediately(c, to, accessor);
    else if (c)
        c->setHeight(to, accessor);
}

// ---------------------------------------------------------------------------
// Selection and key mode

QString SCEditorController::currentKey() const
{
    switch (_currentKeyMode) {
    case KeyModeHeight:
        return ConnectInfo::HeightKey;
    case KeyModeOffsetToFloor:
        return ConnectInfo::OffsetToFloorKey;
    default:
        fw::logf("%s - %@ : %i", "-[SCEditorController currentKey]", "unhandled key mode", _currentKeyMode);
        return QString();
    }
}

void SCEditorController::ensureEditingStubIsSelected(const QString& stubUnique, const QString& floorUnique,
                                                     bool doSetupUndo, AccessorDoc& accessor)
{
    // The floor must be selected first: selectedLevel follows the building's selection, so the
    // stub would otherwise be searched for on the previous storey.
    if (Building* b = accessor.building)
        b->selectFloorWithUnique(floorUnique);
    SCLevel* level = selectedLevel();
    // Binding to a const reference keeps the temporary map alive until the function ends, so the
    // iterator stays valid even when there is no level and the map is empty.
    const auto& stubs = level ? level->editingStubs() : std::map<QString, fw::Ref<SCEditingStub>>();
    const auto it = stubs.find(stubUnique);
    // When the stub is not found, the floor chosen above stays selected; only the stub selection
    // is left unchanged.
    if (it == stubs.end()) {
        fw::logf("%s - %@ == NULL", "-[SCEditorController ensureEditingStubIsSelected:inFloorWithUnique:doSetupUndo:accessor:]",
                 "newSelection");
        return;
    }
    // Choosing the stub that is already selected records no undo and causes no scene update.
    if (it->second.get() != selectedSCEditingStub())
        statusMightChange(it->second.get(), _currentKeyMode, doSetupUndo, accessor);
}

// Common path for a new stub, a new key mode or both. Only a stub change prepares undo here; the
// undo for a key mode is prepared by the button's action.
void SCEditorController::statusMightChange(SCEditingStub* stub, int keyMode, bool doSetupUndo, AccessorDoc& accessor)
{
    bool changed = false;
    SCLevel* level = selectedLevel();
    if (level && stub != level->selectedEditingStub()) {
        // Undo is prepared while the level still holds the old stub, because the next step
        // overwrites the selection to return to.
        if (doSetupUndo)
            if (UndoFacade* facade = undoFacade())
                facade->prepareUndoEditingStubSelectionChange(this, accessor);
        level->setSelectedEditingStub(stub);
        changed = true;
    }
    if (keyMode != _currentKeyMode) {
        _currentKeyMode = keyMode;
        changed = true;
    }
    if (!changed)
        return;
    // Only what is shown as selected changes in the scene, unless the new stub lies outside the
    // part of the storey the copy shows; the view frames the new stub.
    const bool outside = _builtArea && stub && !fw::containsRect(*_builtArea, planBoundsOf(stub));
    // Without a built area, as when the last build had no stub with plan extent, outside is false
    // and a material update is enough.
    beginUpdateScreen(outside ? UpdateRebuild : UpdateMaterials);
    endUpdateScreen(accessor, false);
    if (stub)
        stub->updateAfterSelectionChange(accessor);
    frameSelectedStub();
}

// A room supplies its own bounds; another stub is measured by the object it represents. A null
// stub, or one whose object has no bounds, gives an empty rectangle, which callers treat as
// nothing to show.
fw::Rect SCEditorController::planBoundsOf(SCEditingStub* stub)
{
    if (auto* room = dynamic_cast<EditingCeilingStub*>(stub))
        return room->closeBounds();
    auto* item = stub ? dynamic_cast<Selectable*>(stub->representedObject()) : nullptr;
    return item ? item->closeBounds() : fw::Rect();
}

std::optional<fw::Rect> SCEditorController::shownAreaFor(SCEditingStub* stub)
{
    const fw::Rect b = planBoundsOf(stub);
    // Rejected only when both sides are empty. A wall along an axis may measure 4 by 0 and must
    // still count as having an extent.
    if (b.size.width <= 0 && b.size.height <= 0)
        return std::nullopt;
    // Negative insets enlarge the rectangle on all sides. With a margin of 1, bounds starting at 2
    // with width 3 become a start of 1 and a width of 5.
    return fw::insetRect(b, -ShownMargin, -ShownMargin);
}

std::optional<AABB> SCEditorController::selectedStubBox() const
{
    SCEditingStub* stub = selectedSCEditingStub();
    SCLevel* level = stub ? stub->level() : nullptr;
    const fw::Rect b = planBoundsOf(stub);
    // Uses the same both-sides test as shownAreaFor, so a stub without plan extent gets neither an
    // area nor a box.
    if (!level || (b.size.width <= 0 && b.size.height <= 0))
        return std::nullopt;
    // The plan's x and y are the scene's x and z; the storey's height is its y, with room above
    // the walls for a raised ceiling's handles.
    const float bottom = level->stackHeightStart();
    // A storey starting at 3 with walls of 2.5 gets its top at 3 + 3.75 = 6.75. The lower limit of
    // 1 keeps the box from going flat when the wall height is zero.
    const float top = bottom + 1.5f * std::max(level->defaultWallHeight(), 1.0f);
    // The order is minimum x, y, z and then maximum x, y, z, so the plan's y and its height land
    // in the third and sixth places.
    return AABB{float(b.origin.x), bottom, float(b.origin.y), float(b.origin.x + b.size.width), top,
                float(b.origin.y + b.size.height)};
}

void SCEditorController::frameSelectedStub()
{
    // Does nothing until a scene exists, so callers need not check for one.
    auto* s = dynamic_cast<SCScene*>(scene());
    if (!s)
        return;
    // The box is set before the camera reset so that the reset finds the new stub. Without a stub
    // an empty optional replaces the previous box.
    s->setFramedBox(selectedStubBox());
    // Behind the scene's pending changes, as the panel's first framing.
    if (SceneNode* graph = s->sceneNode())
        graph->ResetCameraState(s);
    if (glView())
        glView()->setNeedsDisplay(true);
}

void SCEditorController::doClickKeyModeButton(fw::Object*)
{
    // Compares with the stored preference rather than the current mode, as the preference is what
    // this action writes. A negative segment index means that no segment is chosen.
    const int oldMode = int(defaults().integerForKey(KeyModeDefaultsKey));
    const int newMode = _keyModeButton ? int(_keyModeButton->selectedSegment()) : oldMode;
    if (newMode == oldMode || newMode < 0)
        return;
    // Only the preference is written here. The switch itself follows in preferenceDidChange, so a
    // change of the preference from elsewhere takes the same route. Undo is prepared with the old
    // mode before the write.
    _withAccessor(AccessorReason::EditCommand, true, [&](AccessorDoc& a) {
        if (UndoFacade* facade = undoFacade())
            facade->prepareUndoSCKeyModeChange(oldMode, a);
        defaults().setInteger(newMode, KeyModeDefaultsKey);
    });
}

void SCEditorController::_changeSCEditorKeyMode(int newMode, AccessorDoc& accessor)
{
    // Passing the present stub means that only the key mode can differ. Undo is off because the
    // button's action has already prepared it.
    statusMightChange(selectedSCEditingStub(), newMode, false, accessor);
    SCEditingStub* s = selectedSCEditingStub();
    // statusMightChange does not rebuild the strip for a mode change itself, so it is done here.
    rebuildSCList(s ? s->selection() : nullptr);
    if (!_keyModeButton)
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[SCEditorController _changeSCEditorKeyMode:newValue:]",
                 "_keyModeButton", className());
    else if (_keyModeButton->selectedSegment() != newMode)
        _keyModeButton->setSelectedSegment(newMode);
}

void SCEditorController::selectionDidChange(SCSelection* selection, AccessorDoc& accessor)
{
    rebuildSCList(selection);
    // The chosen corners show in the 3D view's overlay.
    if (glView())
        glView()->setNeedsDisplay(true);
}

// The replaced ids are not used: the strip is built again from the current selection, so nothing
// in it refers to the old node.
void SCEditorController::selectedNodeUniqueWasReplaced(const QString&, const QString&, SCSelection*, AccessorDoc&)
{
    SCEditingStub* s = selectedSCEditingStub();
    if (!s || !s->selection()) {
        fw::logf("%s - %@ == NULL", "-[SCEditorController selectedNodeUnique:wasReplacedBy:scSelection:accessor:]",
                 "selection");
        return;
    }
    rebuildSCList(s->selection());
}

template <class Work>
void SCEditorController::_withAccessor(int reason, bool withUpdates, Work work)
{
    // Work joins a transaction that is already running instead of opening a second one inside it.
    // The reason and update flag passed in then have no effect.
    if (AccessorServices* current = AccessorServices::GetCurrentAccessor())
        if (AccessorDoc* doc = current->transaction()) {
            work(*doc);
            return;
        }
    // Otherwise a transaction is opened that lasts until the end of this block. Without a model
    // document the work is not run at all.
    if (IModelDocument* d = modelDocument()) {
        AccessorDoc own(d, reason, withUpdates);
        work(own);
    }
}

void SCEditorController::preferenceDidChange(HeightEditorKeyModePreference)
{
    const int newMode = int(defaults().integerForKey(KeyModeDefaultsKey));
    // Stops here when the mode is already in force, so repeated notices do not rebuild the strip.
    if (newMode == _currentKeyMode)
        return;
    _withAccessor(AccessorReason::AdHocRead, true, [&](AccessorDoc& a) { _changeSCEditorKeyMode(newMode, a); });
}

void SCEditorController::observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary& change, void*)
{
    if (keyPath == "_selectedFloor") {
        (void)change;
        _withAccessor(AccessorReason::AdHocRead, true, [&](AccessorDoc& a) {
            // The building already reports the new floor at this point, so this is the stub of the
            // floor being entered. It is brought up to date before the scene and strip are built
            // from it.
            if (SCEditingStub* s = selectedSCEditingStub())
                s->updateAfterSelectionChange(a);
            _rebuildDataAndGUI(a);
        });
    } else {
        fw::logf("%s - %@ : %@", "-[SCEditorController observeValueForKeyPath:ofObject:change:context:]",
                 "unhandled key path", keyPath);
    }
}

void SCEditorController::_rebuildDataAndGUI(AccessorDoc& accessor)
{
    // A floor change needs a full rebuild because the shown area is cut around the selected stub.
    // Before the scene exists, only the strip is renewed.
    if (scene())
        destroyAndRebuildObject3D(accessor);
    SCEditingStub* s = selectedSCEditingStub();
    rebuildSCList(s ? s->selection() : nullptr);
    frameSelectedStub();
}

// ---------------------------------------------------------------------------
// Field strip

void SCEditorController::_destroySCList()
{
    if (!_scList)
        return;
    // The strip is told to close while it is still in its container, and is released only after it
    // has been removed.
    _scList->documentWillClose();
    _scList->removeFromSuperview();
    _scList = nullptr;
}

// Replaces the strip instead of refilling it, since its class depends on the kind of stub
// selected. Warnings and the stub pop-up are renewed along with it.
void SCEditorController::rebuildSCList(SCSelection* selection)
{
    // The 3D view's handles follow the selection as the strip does.
    if (SCGLView* view = scGLView())
        _withAccessor(AccessorReason::AdHocRead, false, [&](AccessorDoc& a) { view->rebuildControls(a); });
    // The old strip goes before the container is checked, so no strip for a former selection stays
    // behind.
    _destroySCList();
    if (!_scListContainer)
        return;
    const fw::Rect frame(0, 0, _scListContainer->frame().size.width, _scListContainer->frame().size.height);
    SCEditingStub* owner = selectedSCEditingStub();
    fw::Ref<SCList> list;
    // Rooms and free walls have their own strips. Any other stub, or none, gets the empty strip,
    // and the owner is cleared so that this strip is tied to no stub.
    if (dynamic_cast<EditingCeilingStub*>(owner))
        list = fw::make<SCListCeilingStub>();
    else if (dynamic_cast<EditingFreeWallStub*>(owner))
        list = fw::make<SCListFreeWallStub>();
    else
        list = fw::make<SCListEmpty>(), owner = nullptr;
    list->initWithFrame(frame, owner);
    list->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    _scListContainer->addSubview(list);
    _scList = list;
    _scList->rebuildControls(selection);
    // Must come after _scList is assigned, since the warnings are written into whichever strip is
    // current.
    showWarnings();
    _rebuildStubPopUp();
}

void SCEditorController::showWarnings()
{
    if (!_scList)
        return;
    QStringList texts;
    // The message manager is created only when the document has loaded, so until then the list is
    // empty. Several handles may raise the same text: A, B, A is shown as A B.
    for (SCMsg* m : _msgManager ? _msgManager->visibleMsgs() : std::vector<SCMsg*>())
        if (!texts.contains(m->text()))
            texts.append(m->text());
    _scList->showWarnings(texts.join(QLatin1Char(' ')));
}

void SCEditorController::_rebuildStubPopUp()
{
    if (!_stubPopUp)
        return;
    SCLevel* level = selectedLevel();
    // The storey's entries stay while its storey does: a new selection only moves the mark.
    if (level != _stubPopUpLevel || !level) {
        // Remembers the storey the entries belong to. With no level the list is emptied on each
        // call, because the condition above then holds every time.
        _stubPopUpLevel = level;
        _stubPopUp->removeAllItems();
        _stubPopUpUniques.clear();
        QStringList titles;
        QSet<QString> taken;
        int walls = 0;
        _withAccessor(AccessorReason::AdHocRead, false, [&](AccessorDoc& a) {
            for (SCEditingStub* stub : level ? level->allEditingStubs() : std::vector<SCEditingStub*>()) {
                // Skipped stubs take no place in the pop-up, so an item's index is not the stub's
                // index in the level. _stubPopUpUniques translates between item and stub.
                if (!stub->canBeSelectedInEditor())
                    continue;
                auto* room = dynamic_cast<EditingCeilingStub*>(stub);
                // The wall number counts only the entries that keep this title. A wall, a room and
                // another wall are listed as Wall 1, the room's name and Wall 2.
                QString title = QStringLiteral("Wall %1").arg(walls + 1);
                if (room && room->ceiling())
                    title = room->ceiling()->nameForSCUndo(a);
                else
                    ++walls;
                // A pop-up holds one item per title: rooms of one name are told apart by their place.
                if (taken.contains(title))
                    title += QStringLiteral(" (%1)").arg(_stubPopUpUniques.size() + 1);
                // The added number is the place in the whole list, not a count of equal names:
                // Bath, Hall, Bath becomes Bath, Hall, Bath (3).
                taken.insert(title);
                titles.append(title);
                _stubPopUpUniques.push_back(stub->unique());
            }
        });
        _stubPopUp->addItemsWithTitles(titles);
        // The reverse index is renewed with the list, so finding the selected stub's item needs no
        // search when only the selection changes.
        _stubPopUpIndex.clear();
        for (size_t i = 0; i < _stubPopUpUniques.size(); ++i)
            _stubPopUpIndex[_stubPopUpUniques[i]] = qint64(i);
    }
    const auto it = _stubPopUpIndex.find(selectedSCEditingStub() ? selectedSCEditingStub()->unique() : QString());
    if (it != _stubPopUpIndex.end() && _stubPopUp->indexOfSelectedItem() != it->second)
        _stubPopUp->selectItemAtIndex(it->second);
    _stubPopUp->setEnabled(!_stubPopUpUniques.empty());
}

void SCEditorController::doChooseEditingStub(fw::Object*)
{
    const qint64 i = _stubPopUp ? _stubPopUp->indexOfSelectedItem() : -1;
    SCLevel* level = selectedLevel();
    // Covers a missing pop-up, no chosen item, an index beyond the stored ids and a lost level, so
    // the lookup below stays in range.
    if (i < 0 || i >= qint64(_stubPopUpUniques.size()) || !level)
        return;
    // The id is copied because changing the selection can lead back to _rebuildStubPopUp, which
    // may clear the list it came from.
    const QString unique = _stubPopUpUniques[size_t(i)];
    _withAccessor(AccessorReason::EditCommand, true,
                  [&](AccessorDoc& a) { ensureEditingStubIsSelected(unique, level->unique(), true, a); });
}

void SCEditorController::beginBlockTextField()
{
    if (_scList)
        _scList->setItemsEnabled(false);
}

void SCEditorController::endBlockTextField()
{
    if (!_scList)
        return;
    // All items are enabled first and the corners are adjusted afterwards, so that the triangle's
    // state has the last word for them.
    _scList->setItemsEnabled(true);
    // Corners stay locked while the triangle cannot define a plane.
    if (auto* triangle = dynamic_cast<SCTriangleSelection*>(selectedEditingStubsSelection()))
        for (SCListItem* i : _scList->items())
            if (dynamic_cast<NCInfo*>(i->cinfo()))
                i->setCanEdit(triangle->canEdit());
}

// ---------------------------------------------------------------------------
// The panel

void SCEditorController::doAlignCustomElementsInBox(const fw::Rect& box, float)
{
    // The controls are created on the first call only. Later calls skip this block and just lay
    // them out again for the new box.
    if (!_keyModeButton) {
        // The index of the chosen segment is stored directly as the key mode, so the order of
        // these titles must match the KeyMode values.
        _keyModeButton = fw::SegmentedControl::segmentedControl(fw::Rect(0, 0, 300, 26),
                                                                {QStringLiteral("Ceiling Heights"), QStringLiteral("Floor Offsets")});
        _keyModeButton->setTarget(this);
        // The action is found by name, so this text must match the one registered in
        // setupSCEditorController.
        _keyModeButton->setAction(fw::Selector("doClickKeyModeButton:"));
        _floorSwitchControl = FloorSwitchControl::floorSwitchControl(fw::Rect(0, 0, 200, 26));
        _stubPopUp = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 220, 26));
        _stubPopUp->setTarget(this);
        _stubPopUp->setAction(fw::Selector("doChooseEditingStub:"));
        _scListContainer = fw::View::create<fw::View>(fw::Rect(0, 0, box.size.width, SCList::Height));
        setGLViewContainer(fw::View::create<fw::View>(box).get());
        for (fw::View* v : {static_cast<fw::View*>(_keyModeButton.get()), static_cast<fw::View*>(_floorSwitchControl.get()),
                            static_cast<fw::View*>(_stubPopUp.get()), _scListContainer.get(), glViewContainer()})
            container()->addSubview(fw::Ref<fw::View>(v));
    }
    // The layout runs from the top down with y pointing up. In a box 800 by 600 at the origin, a
    // button 300 by 26 lands at x 250, y 574.
    const double x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    const fw::Size b = _keyModeButton->frame().size;
    _keyModeButton->setFrame(fw::Rect((w - b.width) * 0.5 + x, y + h - b.height, b.width, b.height));
    const fw::Size f = _floorSwitchControl->frame().size;
    _floorSwitchControl->setFrame(fw::Rect(x + w - f.width, y + h - b.height, f.width, f.height));
    _stubPopUp->setFrame(fw::Rect(x, y + h - b.height, _stubPopUp->frame().size.width, b.height));
    _stubPopUp->setAutoresizingMask(fw::ViewMaxXMargin | fw::ViewMinYMargin);
    // The strip sits 4 below the button row. Its lower edge is at h - b.height - 4 - Height, which
    // is exactly the height given to the 3D view below, so the two meet without overlap.
    _scListContainer->setFrame(fw::Rect(x, y + h - b.height - 4 - SCList::Height, w, SCList::Height));
    // The flexible lower margin keeps the strip and the buttons at the top on resizing, while the
    // 3D view takes up the change in height.
    _scListContainer->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMinYMargin);
    _keyModeButton->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewMaxXMargin | fw::ViewMinYMargin);
    _floorSwitchControl->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewMinYMargin);
    glViewContainer()->setFrame(fw::Rect(x, y, w, h - b.height - SCList::Height - 4));
    glViewContainer()->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
}

// The framing code casts the scene to SCScene and silently skips framing for any other class.
const fw::Class* SCEditorController::doGetSceneClass() { return &SCScene::staticClass(); }

fw::Ref<GLPanelGLView> SCEditorController::doCreateGLView(const fw::Rect& frame, FocusNavController* nav, GLText* glText)
{
    auto view = fw::make<SCGLView>();
    view->initWithFrame(frame, nav, glText, this);
    return view;
}

fw::Ref<GLPanelGLViewSelectionManager> SCEditorController::doCreateGLViewSelectionManager()
{
    auto m = fw::make<SCGLViewSelectionManager>();
    return fw::Ref<GLPanelGLViewSelectionManager>(m->initWithSCEditorController(this));
}

// Null when there is no view yet or it is of another class, so callers test the result.
SCGLView* SCEditorController::scGLView() const { return dynamic_cast<SCGLView*>(glView()); }

DocumentHandle* SCEditorController::document()
{
    IModelDocument* d = modelDocument();
    return d ? d->myDocument() : nullptr;
}

std::vector<IDisplayingLevel*> SCEditorController::levels()
{
    std::vector<IDisplayingLevel*> out;
    for (const auto& l : _scLevelArray)
        out.push_back(l.get());
    return out;
}

IDisplayingLevel* SCEditorController::levelForUnique(const QString& floorUnique) { return levelForFloorUnique(floorUnique); }

IAssemblySelectionDelegate* SCEditorController::assemblySelectionDelegate() const
{
    // A static object, so the returned pointer stays valid after the call. It stands in when no
    // stub is selected, and callers always get a delegate.
    static SCOwnsNothingOfTheScene nothing;
    SCEditingStub* s = selectedSCEditingStub();
    return s ? static_cast<IAssemblySelectionDelegate*>(s) : &nothing;
}

void SCEditorController::doDocumentDidLoad_doc(AccessorDoc& accessor)
{
    GLPanelController::doDocumentDidLoad_doc(accessor);
    // Created and filled before the strip is built at the end of this method, so that the first
    // strip already shows the current warnings.
    _msgManager = fw::make<SCMsgManager>();
    _msgManager->initWithSCEditorController(this);
    _msgManager->updateEveryCInfo(accessor);
    if (_keyModeButton)
        _keyModeButton->setSelectedSegment(_currentKeyMode);
    if (_floorSwitchControl && _floorSwitchDocument)
        _floorSwitchControl->setupFloorSwitchControl(_floorSwitchDocument);
    // The selection set does not replay its state here, so the strip is built explicitly after the
    // registration.
    _selectionSet->registerListener(this);
    SCEditingStub* s = selectedSCEditingStub();
    rebuildSCList(s ? s->selection() : nullptr);
}

void SCEditorController::doEmbeddDidFinish()
{
    GLPanelController::doEmbeddDidFinish();
    SCEditingStub* s = selectedSCEditingStub();
    // The strip takes its size from the container's present frame, so it is made again once the
    // base class has finished embedding.
    rebuildSCList(s ? s->selection() : nullptr);
}

void SCEditorController::doRegisterKVO()
{
    // The flag makes repeated calls harmless, so the listener and the observer are added once for
    // each matching removal.
    if (_observing)
        return;
    Preferences::addListener<HeightEditorKeyModePreference>(this);
    // The observed building is held by reference, so that the observer is later removed from the
    // same object even if the document has another building by then.
    _observedBuilding = fw::Ref<Building>(modelDocument() ? modelDocument()->building() : nullptr);
    if (_observedBuilding)
        _observedBuilding->addObserver(this, "_selectedFloor");
    else
        fw::logf("%s - %@ == NULL", "-[SCEditorController doRegisterKVO]", "building");
    // Set even without a building, because the preference listener is registered all the same and
    // must be removed later.
    _observing = true;
}

void SCEditorController::doUnregisterKVO()
{
    if (!_observing)
        return;
    Preferences::removeListener<HeightEditorKeyModePreference>(this);
    if (_observedBuilding)
        _observedBuilding->removeObserver(this, "_selectedFloor");
    _observedBuilding = nullptr;
    _observing = false;
}

// The panel's picture of the building: every storey built from its level, the containers reading
// the edited planes and end heights through the level's stubs; the selected room or free wall keeps
// its materials, the rest is pale.
void SCEditorController::doConstructObjects3D(GLPanelScene* scene, AccessorDoc& accessor)
{
    static const char* const op = "-[SCEditorController(TemplateMethods) doConstructObjects3D:accessor:]";
    SceneNode* graph = scene ? scene->sceneNode() : nullptr;
    if (!graph) {
        fw::logf("%s - %@ == NULL", op, "_scene");
        return;
    }
    // A container that is still there means the scene is already built. A second one would show
    // the building twice, so callers must deconstruct first.
    if (_assemblyContainer) {
        fw::logf("%s - %@ != NULL", op, "_assemblyContainer");
        return;
    }
    // Heights come first, since the framing box and the containers read the storey positions from
    // the levels.
    if (_stackBuilding)
        _stackBuilding->UpdateHeights();
    // The area is kept so that statusMightChange can tell whether a newly selected stub lies
    // inside what was built. Every storey is given the same plan rectangle.
    _builtArea = shownAreaFor(selectedSCEditingStub());
    for (const auto& level : _scLevelArray)
        level->setShownArea(_builtArea);
    if (auto* framing = dynamic_cast<SCScene*>(scene))
        framing->setFramedBox(selectedStubBox());
    _assemblyContainer = CeilingAssemblyContainer::Create(this);
    if (!_assemblyContainer) {
        fw::logf("%s - %@ == NULL", op, "_assemblyContainer");
        return;
    }
    _assemblyContainer->Construct(graph, assemblySelectionDelegate(), &accessor);
    // Records which levels this build shows and in what order; _canUpdateInPlace compares against
    // it.
    _builtLevels.clear();
    for (const auto& level : _scLevelArray) {
        level->placeItemsOnEditedFloors(*_assemblyContainer);
        _builtLevels.push_back(level.get());
    }
    ObjectNodeWriteContext context(graph);
    // The container enters the graph only when it is fully constructed and furnished, so the graph
    // does not hold a half-built copy.
    context.InsertSubNode(graph, _assemblyContainer);
    context.Clear();
}

void SCEditorController::doDeconstructObjects3D(GLPanelScene* scene)
{
    if (!_assemblyContainer)
        return;
    SceneNode::DeleteNodeIn(scene ? scene->sceneNode() : nullptr, _assemblyContainer);
    // Cleared because doConstructObjects3D refuses to build while a container is set.
    _assemblyContainer = nullptr;
}

bool SCEditorController::_canUpdateInPlace() const
{
    // In-place updating needs an existing container and the same levels in the same order as at
    // the last build.
    if (!_assemblyContainer || _builtLevels.size() != _scLevelArray.size())
        return false;
    for (size_t i = 0; i < _builtLevels.size(); ++i)
        // A stair's flights follow every storey it climbs: the copy is built anew.
        if (_builtLevels[i] != _scLevelArray[i].get() || !_scLevelArray[i]->stairStubs().empty())
            return false;
    return true;
}

// The stack restacks with every edit; the levels' containers follow in place, or the copy is
// built anew when its levels changed or a stair has to follow.
void SCEditorController::doUpdateScreen_Vertices(GLPanelScene* scene, AccessorDoc& accessor, bool)
{
    // Runs even when there is no scene, so the heights are current for later readers.
    if (_stackBuilding)
        _stackBuilding->UpdateHeights();
    SceneNode* graph = scene ? scene->sceneNode() : nullptr;
    if (!graph)
        return;
    if (_canUpdateInPlace()) {
        // The write lock spans all levels, so a reader that takes the lock never sees some storeys
        // moved and others not yet.
        graph->GetLock().LockWrite();
        for (const auto& level : _scLevelArray)
            level->updateScreen(*_assemblyContainer, accessor);
        graph->GetLock().UnlockWrite();
        ++_inPlaceUpdates;
    } else {
        // The old copy must go first, or the construction would log the existing container and
        // return without building.
        doDeconstructObjects3D(scene);
        doConstructObjects3D(scene, accessor);
    }
    if (glView())
        glView()->setNeedsDisplay(true);
    showWarnings();
}

void SCEditorController::doUpdateScreen_Materials(GLPanelScene* scene, AccessorDoc& accessor)
{
    SceneNode* graph = scene ? scene->sceneNode() : nullptr;
    if (!graph || !_assemblyContainer) {
        // With nothing to recolour, the call falls back to the vertex update, which finds no
        // container and builds one if there is a graph.
        doUpdateScreen_Vertices(scene, accessor, false);
        return;
    }
    graph->GetLock().LockWrite();
    // Geometry is left as it is; the delegate of the current selection decides which parts keep
    // their materials.
    _assemblyContainer->UpdateMaterials(assemblySelectionDelegate(), nullptr, &accessor);
    graph->GetLock().UnlockWrite();
    if (glView())
        glView()->setNeedsDisplay(true);
    showWarnings();
}

// ---------------------------------------------------------------------------
// Apply, OK, Cancel

fw::Ref<fw::Object> SCEditorController::keepCurrentStateForFinalUndo(AccessorDoc& accessor)
{
    // Levels and then stubs add their descriptions to one array. applyAndSetupFinalUndo takes such
    // an array back as its states and passes it to the undo step.
    auto descs = fw::make<fw::Array>();
    for (const auto& l : _scLevelArray)
        l->keepCurrentStateForFinalUndo(*descs, accessor);
    for (SCEditingStub* s : allEditingStubs())
        s->keepCurrentStateForFinalUndo(*descs, accessor);
    return descs;
}

void SCEditorController::applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorDoc& accessor)
{
    if (!hasChanges) {
        fw::logf("%s - %@", "-[SCEditorController(UndoSupport) _applyAndSetupFinalUndo:states:accessor:]",
                 "no changes in content");
        return;
    }
    if (_cinfoAnimator)
        _cinfoAnimator->finishAll(true, accessor);  // what is written is where the glides end
    // Restacked after the glides have ended, because their final heights may shift the storeys
    // that the levels are about to apply.
    if (_stackBuilding)
        _stackBuilding->UpdateHeights();
    for (const auto& l : _scLevelArray)
        l->applyAndSetupFinalUndo(accessor);
    for (SCEditingStub* s : allEditingStubs())
        s->applyAndSetupFinalUndo(accessor);
    // The scene is updated once all levels and stubs have been applied, so it sees the finished
    // state rather than a partial one.
    UndoSCConfirmInScene::updateSceneForTouchedItems(accessor);
    // If the states are not an array, the cast gives null and the undo step is prepared with an
    // empty reference.
    if (UndoFacade* facade = undoFacade())
        facade->prepareUndoSCConfirmInScene(fw::Ref<fw::Array>(dynamic_cast<fw::Array*>(states)), accessor);
    if (accessor.building)
        accessor.building->stackHeightWillChange(accessor);
}

fw::Ref<fw::Object> SCEditorController::_keepCurrentStateForFinalUndo(AccessorServices* accessor)
{
    AccessorDoc* doc = accessor ? accessor->transaction() : nullptr;
    // Without a transaction the caller still gets an array, only an empty one, instead of null.
    return doc ? keepCurrentStateForFinalUndo(*doc) : fw::make<fw::Array>();
}

void SCEditorController::_applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor)
{
    if (AccessorDoc* doc = accessor ? accessor->transaction() : nullptr)
        applyAndSetupFinalUndo(hasChanges, states, *doc);
}

void SCEditorController::storeNodeUniquesForSCTriangles(AccessorDoc&)
{
    // Copies the ids of the chosen corners from each triangle to its ceiling. Rooms without a
    // triangle or without a ceiling are skipped and keep what they had.
    for (const auto& level : _scLevelArray)
        for (const auto& stub : level->editingCeilingStubs())
            if (SCTriangleSelection* t = stub->triangleSelection(); t && stub->ceiling())
                stub->ceiling()->setNodeUniquesForSCTriangle(t->nodeUniques());
}

void SCEditorController::doTriggerShutdownPanel(AccessorServices* accessor)
{
    if (AccessorDoc* doc = accessor ? accessor->transaction() : nullptr) {
        // The animator needs a transaction to shut down, so this happens before the close handler
        // is called. Without one, only the handler runs.
        if (_cinfoAnimator)
            _cinfoAnimator->shutDownAnimatorMoveToSource(*doc);
        storeNodeUniquesForSCTriangles(*doc);
    }
    // The close handler may drop the last outside reference to this controller; this one keeps it
    // alive until the method returns.
    fw::Ref<SCEditorController> keep(this);
    if (_closeHandler)
        _closeHandler(this);
}

void SCEditorController::removeFromDocument(AccessorDoc& accessor)
{
    GLPanelController::removeFromDocument(accessor);
    // The same condition as for the setup in doDocumentDidLoad_doc, so a switch that was never set
    // up is not shut down.
    if (_floorSwitchControl && _floorSwitchDocument)
        _floorSwitchControl->shutdownFloorSwitchControl();
    if (_selectionSet)
        _selectionSet->unregisterListener(this);
    // The strip goes last, after the listener is removed, so a late selection notice cannot build
    // a new one.
    _destroySCList();
}

// Makes the two control actions callable by name. A new action in the layout code needs an entry
// here as well, under exactly the same text.
static void setupSCEditorController(fw::Class& c)
{
    // A call without arguments passes a null sender, which both handlers accept because they do
    // not use it.
    c.addMethod("doClickKeyModeButton:", [](fw::Object* o, const fw::Arguments& args) {
        static_cast<SCEditorController*>(o)->doClickKeyModeButton(args.empty() ? nullptr : args[0].toObject());
        return fw::Value();
    });
    c.addMethod("doChooseEditingStub:", [](fw::Object* o, const fw::Arguments& args) {
        static_cast<SCEditorController*>(o)->doChooseEditingStub(args.empty() ? nullptr : args[0].toObject());
        return fw::Value();
    });
}

FW_DEFINE_CLASS_WITH(SCEditorController, GLPanelController, fw::NotArchivable, setupSCEditorController)
