/*
 * Gives a panel a scene with its own camera state, a view fed with mouse-moved events by a window,
 * and a base for selection managers that logs where a subclass has to answer. The view is
 * registered with at most one event source at a time and ends that registration when it is
 * destroyed.
 */
#include "Classes/3D/View/GLPanelScene.h"

#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/CameraStates.h"
#include "Classes/3D/View/GLPanelSky.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(GLPanelScene, ImportScene, fw::NotArchivable)
FW_DEFINE_CLASS(GLPanelGLView, GCGLView, fw::NotArchivable)
FW_DEFINE_CLASS(GLPanelGLViewSelectionManager, fw::Object, fw::NotArchivable)

// --- GLPanelScene ----------------------------------------------------------------------------

GLPanelScene* GLPanelScene::initWithDocument(IModelDocument* document)
{
    // The caller takes the null as a scene that couldn't be made.
    if (!ImportScene::initWithDocument(document))
        return nullptr;
    // The panel places its camera itself: model changes leave it where it is.
    setAutoResetsCamera(false);
    CameraNode* camera = nullptr;
    {
        // The read context is needed only while the active camera is looked up. The pointer leaves
        // the block and is null when that camera isn't a CameraNode.
        ObjectNodeReadContext context(_sceneNode);
        camera = dynamic_cast<CameraNode*>(_sceneNode->GetActiveCamera());
        context.Clear();
    }
    auto state = fw::make<EditCameraState>();
    state->initWithCameraNode(camera);
    setCameraState(state.get());
    state->setScene(this);
    return this;
}

// --- GLPanelGLView ---------------------------------------------------------------------------

GLPanelGLView::~GLPanelGLView()
{
    shutdownMouseEvents();
}

// Adds the backdrop first and the seal after it. Both members are set and cleared together, so
// testing the backdrop is enough, and a second call adds nothing.
void GLPanelGLView::addSky(AccessorDoc& accessor)
{
    if (_skyBackdrop)
        return;
    auto sky = fw::make<GLPanelSkyBackdrop>();
    _skyBackdrop = sky.get();
    addControl(sky.get(), &accessor);
    auto seal = fw::make<GLPanelOpaqueSeal>();
    _opaqueSeal = seal.get();
    addControl(seal.get(), &accessor);
}

void GLPanelGLView::removeSky()
{
    if (!_skyBackdrop)
        return;
    removeControl(_skyBackdrop);
    removeControl(_opaqueSeal);
    _skyBackdrop = nullptr, _opaqueSeal = nullptr;
}

// The same window again changes nothing. Another window replaces the earlier one, which is
// unregistered first so that events don't arrive from two sources; null just disconnects.
void GLPanelGLView::setupMouseEvents(IMouseMovedForwarding* window)
{
    if (window == _mouseEventSource)
        return;
    shutdownMouseEvents();
    _mouseEventSource = window;
    if (_mouseEventSource)
        _mouseEventSource->registerForForwardedMouseMovedEvents(this);
}

void GLPanelGLView::shutdownMouseEvents()
{
    if (IMouseMovedForwarding* source = _mouseEventSource) {
        // Cleared before the source is called, so a repeated or nested call finds nothing to do.
        // That matters because the controller and this view's destructor can both call this.
        _mouseEventSource = nullptr;
        source->unregisterForForwardedMouseMovedEvents(this);
    }
}

// --- GLPanelGLViewSelectionManager -----------------------------------------------------------

GLPanelGLViewSelectionManager* GLPanelGLViewSelectionManager::init()
{
    // The object is returned all the same, so the caller gets a manager whose unreplaced methods
    // only log.
    fw::logf("%s - invalid initializer! ('%@')", "-[GLPanelGLViewSelectionManager init]", className());
    return this;
}

void GLPanelGLViewSelectionManager::_mustBeOverwritten(const char* operation) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

fw::Object* GLPanelGLViewSelectionManager::selectableForObject(ObjectNode*, AccessorDoc&, bool)
{
    _mustBeOverwritten("-[GLPanelGLViewSelectionManager selectableForObject:accessor:sceneIsLocked:]");
    return nullptr;
}

fw::Object* GLPanelGLViewSelectionManager::itemForObjectNode(ObjectNode*, AccessorDoc&, bool)
{
    _mustBeOverwritten("-[GLPanelGLViewSelectionManager itemForObjectNode:accessor:sceneIsLocked:]");
    return nullptr;
}

void GLPanelGLViewSelectionManager::selectByObjectNode(ObjectNode*, ObjectNode*, int, uint64_t, AccessorDoc&)
{
    _mustBeOverwritten(
        "-[GLPanelGLViewSelectionManager selectByObjectNode:objectRootNode:objectNodeRoomId:modifierFlags:accessor:]");
}

void GLPanelGLViewSelectionManager::clearSelection(AccessorDoc&)
{
    _mustBeOverwritten("-[GLPanelGLViewSelectionManager clearSelection:]");
}

bool GLPanelGLViewSelectionManager::standardLightIsSelected()
{
    _mustBeOverwritten("-[GLPanelGLViewSelectionManager standardLightIsSelected]");
    return false;
}
