// The floor sheet's preview: its scene, its view over the panels' sky, the highlight of the field
// under the mouse, and the click that selects a level.
#include "Classes/Panels/Floor/FloorPropertiesController.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

// Ties the preview's view to the sheet's controller in both directions. When the document loads,
// the view adds its sky and one highlight control; the highlight manager fetches that control
// through the controller and sets its type from the key of the selected field. The manager
// therefore has to load after the view. A click goes the other way, from the root node of the
// object hit to its level and then to the controller's selection.
FW_DEFINE_CLASS(FPScene, GLPanelScene, fw::NotArchivable)
FW_DEFINE_CLASS(FPGLViewSelectionManager, GLPanelGLViewSelectionManager, fw::NotArchivable)
FW_DEFINE_CLASS(FPGLView, GLPanelGLView, fw::NotArchivable)
FW_DEFINE_CLASS(FPHighlightControl, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(FPHighlightManager, fw::Object, fw::NotArchivable)

// --- the preview's view -----------------------------------------------------------------------------

void FPGLView::documentDidLoad(AccessorDoc& accessor)
{
    GLPanelGLView::documentDidLoad(accessor);
    addSky(accessor);
    _buildStaticControls(accessor);
}

void FPGLView::documentWillClose()
{
    // Sky and control are taken down before the base class closes, the reverse of the order in
    // which they were set up.
    removeSky();
    _destroyStaticControls();
    GLPanelGLView::documentWillClose();
}

void FPGLView::_buildStaticControls(AccessorDoc& accessor)
{
    // A second load keeps the control already there; adding another would lose the pointer needed
    // to remove the first.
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
    // The same type that highlightTypeForKey gives for the topic, name and floorInfo keys.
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
    // The cast also gives null when the controller's view is of another class, which ends in the
    // same log line as no view.
    _glView = _floorPropertiesController ? dynamic_cast<FPGLView*>(_floorPropertiesController->glView()) : nullptr;
    if (!_glView) {
        fw::logf("%s - %@ == NULL", "-[FPHighlightManager documentDidLoad:]", "_glView");
        return;
    }
    // Null if the view has not built its control yet; the field methods below then log and change
    // nothing.
    _highlightControl = _glView->highlightControl();
}

void FPHighlightManager::documentWillClose()
{
    _glView = nullptr;
    _highlightControl = nullptr;
}

// Several keys can share a type: name and floorInfo both give 1, while ceilingPanelThickness gives
// 3. An unknown key is logged and gives 0, which fieldWasSelected still hands to the control.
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

// The key is ignored: the control's type is flushed whichever field lost the selection.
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

// Only the root node decides the result. The node hit, its room and the modifier keys are ignored,
// so a click on any part of an object selects the level its root belongs to. A click without a
// root node is dropped silently; a root that no level claims is logged, and the selection stays as
// it was.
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

