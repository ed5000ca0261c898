/*
 * Turns pointer, key and drag events on the 3D pane into calls on the scene, the floor plan and
 * the navigation, and ties the pane to its document from load to close. A press opens an accessor
 * and goes either to the plan's context menu or to the base view; drags are sorted by pasteboard
 * type and reach the scene node with a point in view coordinates. GLController builds the pane in
 * doDocumentDidLoad, with the navigation made first but loaded last, once the view stands.
 * documentWillClose takes it down while the document pointer is still set, because the scene is
 * reached through it.
 */
#include "Classes/3D/View/MainGLView.h"
#include "Classes/3D/View/NavController.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/ContextMenuManager.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Model/IModelDocument.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Pasteboard.h"

FW_DEFINE_CLASS(MainGLView, GCGLView, fw::NotArchivable)
FW_DEFINE_CLASS(GLController, fw::Object, fw::NotArchivable)

const QString MainGLView::LibGalleryPboardType = QStringLiteral("DMV_LibGallery_PboardType");
const QString MainGLView::MatGalleryPboardType = QStringLiteral("DMV_MatGallery_PboardType");

namespace {
FloorView* planViewOf(IModelDocument* document)
{
    return document ? FloorView::of(document->floorView()) : nullptr;
}
}  // namespace

MainGLView::MainGLView() = default;
MainGLView::~MainGLView() = default;

MainGLView* MainGLView::init()
{
    // Logs and hands back the view without its frame, navigation controller or drag types; the
    // work is done by the initializer below.
    fw::logf("%s - invalid initializer! ('%@')", "-[MainGLView init]", className());
    return this;
}

MainGLView* MainGLView::initWithFrame_navController_glText(const fw::Rect& frame, INavController* navController,
                                                           GLText* glText)
{
    GCGLView::initWithFrame_navController_glText(frame, navController, glText);
    // These are the same two types that dragOperationForTypes answers for, so a new kind of drop
    // has to be added in both places.
    registerForDraggedTypes({LibGalleryPboardType, MatGalleryPboardType});
    return this;
}

void MainGLView::documentDidLoad(AccessorDoc& accessor)
{
    GCGLView::documentDidLoad(accessor);
    enableLightMapping();
}

bool MainGLView::resignFirstResponder()
{
    // The navigation is told before the base class decides, so held movement keys are let go even
    // if the base then refuses to resign.
    toggleModeChangeWillHideMainGLView();
    return GCGLView::resignFirstResponder();
}

void MainGLView::toggleModeChangeWillHideMainGLView()
{
    if (!_navController || !_document)
        return;
    // An accessor that is already open is reused, for instance when the mode toggle runs inside a
    // transaction; one is made here only when none is current.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        _navController->glViewWillResignFirstResponder(*live);
        return;
    }
    AccessorDoc own(_document, AccessorReason::AdHocRead, true);
    _navController->glViewWillResignFirstResponder(own);
}

void MainGLView::mouseDown(fw::Event* e)
{
    if (!_document)
        return;
    AccessorDoc own(_document, AccessorReason::MouseDown, true);
    // A control-click counts as a right click. A null event fails this test and goes on to the
    // ordinary press handling.
    if (e && ((e->modifierFlagsOfEvent() & fw::ControlKeyMask) || e->type() == fw::EventType::RightMouseDown)) {
        _handleContextMenu(e, own);
        return;
    }
    mouseDown_accessor(e, own);
}

void MainGLView::rightMouseDown(fw::Event* e)
{
    if (!_document)
        return;
    AccessorDoc own(_document, AccessorReason::RightMouseDown, true);
    _handleContextMenu(e, own);
}

bool MainGLView::_handleContextMenu(fw::Event* e, AccessorDoc& accessor)
{
    // The camera is stopped before the plan is even looked up, so a moving camera halts on a right
    // click whether or not a menu can be shown.
    if (auto* camera = dynamic_cast<CameraRep*>(accessor.newCameraRep))
        camera->stopMovingCamera(accessor.services.get());
    FloorView* plan = planViewOf(_document);
    if (!plan)
        return false;
    plan->stopRunningTimers();
    const fw::Point p = e ? convertPointFromView(e->locationInWindow(), nullptr) : fw::Point();
    // True means the click was handed to the menu manager; without a plan or a manager the answer
    // is false, though the camera has been stopped by then. A null event places the click at the
    // zero point.
    if (ContextMenuManager* menus = plan->contextMenuManager()) {
        menus->handleControlClick(p, e, this, accessor);
        return true;
    }
    return false;
}

void MainGLView::mouseDoubleClicked_accessor(fw::Event* e, AccessorDoc& accessor)
{
    // The library-and-inspector switch of the window reacts to double clicks; it lives above.
    GCGLView::mouseDoubleClicked_accessor(e, accessor);
}

void MainGLView::keyUp_accessor(fw::Event* e, AccessorDoc& accessor)
{
    const auto selection = accessor.services->newSelection();
    // When the camera is the one selected object, the plan's camera key manager gets the key
    // first, and a true answer from it keeps the key from the base view. Any other selection, an
    // accessor that is not an AccessorFloor, or a false answer falls through to the base.
    if (selection.size() == 1 && accessor.newCameraRep &&
        static_cast<fw::Object*>(selection.front().get()) == accessor.newCameraRep)
        if (FloorView* plan = planViewOf(_document))
            if (KeyMoveCamManager* keys = plan->keyMoveCamManager())
                if (auto* floorAccessor = dynamic_cast<AccessorFloor*>(&accessor); floorAccessor && keys->keyUp(e, *floorAccessor))
                    return;
    GCGLView::keyUp_accessor(e, accessor);
}

bool MainGLView::pointIsInView(fw::Point locationInWindow) const
{
    const fw::Point p = convertPointFromView(locationInWindow, nullptr);
    return fw::pointInRect(p, bounds());
}

void MainGLView::forwardMouseMovedInWindow(fw::Event* e, AccessorDoc& accessor)
{
    GCGLView::forwardMouseMovedInWindow(e, accessor);
    // The base has already seen the move, wherever the pointer was; the scene's hover handling
    // gets it only while the pointer is inside the bounds.
    if (!e || !pointIsInView(e->locationInWindow()))
        return;
    if (SceneNode* graph = sceneNode())
        graph->OnMouseMove(sceneMouseEvent(e), nullptr, _viewport);
}

void MainGLView::mouseEntered(fw::Event*) { setNeedsDisplay(true); }
void MainGLView::mouseExited(fw::Event*) { setNeedsDisplay(true); }

unsigned MainGLView::dragOperationForTypes(const QStringList& types)
{
    // The library type is tested first, so a pasteboard that carries both types is treated as a
    // copy.
    if (types.contains(LibGalleryPboardType))
        return fw::DragOperationCopy;
    if (types.contains(MatGalleryPboardType))
        return fw::DragOperationLink;
    return fw::DragOperationNone;
}

pilRectangle<int> MainGLView::_dragBounds() const
{
    const fw::Rect b = bounds();
    // The casts cut off fractions: bounds of 800.7 by 600.2 reach the scene as 800 by 600.
    return pilRectangle<int>(int(b.origin.x), int(b.origin.y), int(b.size.width), int(b.size.height));
}

namespace {
QStringList dragTypes(fw::DraggingInfo* info)
{
    fw::Pasteboard* p = info ? info->draggingPasteboard() : nullptr;
    return p ? p->types() : QStringList();
}
}  // namespace

unsigned MainGLView::draggingEntered(fw::DraggingInfo* info)
{
    if (FloorView* plan = planViewOf(_document))
        plan->stopRunningTimers();
    const unsigned op = dragOperationForTypes(dragTypes(info));
    // An accepted operation also proves that info is not null, since a null info gives an empty
    // type list and so DragOperationNone. draggingUpdated relies on the same reasoning.
    if (SceneNode* graph = sceneNode(); graph && op != fw::DragOperationNone) {
        const fw::Point p = convertPointFromView(info->draggingLocation(), nullptr);
        graph->OnDraggingEntered(float(p.x), float(p.y), info->draggingSource(), _dragBounds());
    }
    return op;
}

unsigned MainGLView::draggingUpdated(fw::DraggingInfo* info)
{
    const unsigned op = dragOperationForTypes(dragTypes(info));
    if (SceneNode* graph = sceneNode(); graph && op != fw::DragOperationNone) {
        const fw::Point p = convertPointFromView(info->draggingLocation(), nullptr);
        graph->OnDraggingUpdated(float(p.x), float(p.y), info->draggingSource(), _dragBounds());
    }
    return op;
}

void MainGLView::draggingExited(fw::DraggingInfo* info)
{
    // The types are not looked at here, so info needs its own null test, and the scene hears of
    // the exit of a drag whatever it carried.
    if (SceneNode* graph = sceneNode(); graph && info) {
        const fw::Point p = convertPointFromView(info->draggingLocation(), nullptr);
        graph->OnDraggingExited(float(p.x), float(p.y), info->draggingSource(), _dragBounds());
    }
}

bool MainGLView::performDragOperation(fw::DraggingInfo* info)
{
    // Only a library item or a material with a source, over a scene, is dropped.
    SceneNode* graph = sceneNode();
    // Stricter than the hover methods: they pass the dragging source on as it is, while a drop
    // without one is refused. A false answer means that the scene was not called.
    if (!graph || !info || !info->draggingSource() || dragOperationForTypes(dragTypes(info)) == fw::DragOperationNone)
        return false;
    const fw::Point p = convertPointFromView(info->draggingLocation(), nullptr);
    graph->OnDraggingPerformed(float(p.x), float(p.y), info->draggingSource(), _dragBounds());
    return true;
}

// ---------------------------------------------------------------------------
// GLController

GLController::GLController() = default;

GLController::~GLController()
{
    // Covers a controller destroyed while its view still has controls: the view gets its closing
    // call here, before the members are released.
    if (_glView && !_glView->controls().empty())
        _glView->documentWillClose();
}

GLController* GLController::initWithDocument(IModelDocument* document)
{
    _document = document;
    return this;
}

void GLController::doDocumentDidLoad(AccessorDoc& accessor, fw::View* glViewContainer)
{
    _glViewContainer = glViewContainer;
    fw::Rect frame = glViewContainer ? glViewContainer->bounds() : fw::Rect();
    // A navigation controller set beforehand is used as it is, and _ownNavController stays null;
    // the later steps that test _ownNavController then leave the foreign one to its owner.
    if (!_navController) {
        _ownNavController = fw::make<NavController>();
        _ownNavController->initWithDocument(_document);
        _navController = _ownNavController.get();
    }
    // With a container 600 high the bar takes 24 and the view starts 24 further on with a height
    // of 576. A container only 10 high gives the bar all 10 and the view a height of 0, never a
    // negative one. Without a container there is no bar, and the view keeps an empty frame and no
    // superview.
    if (glViewContainer) {
        // The bar takes a strip at the container's origin; the view the rest.
        const double bar = std::min(kBarHeight, frame.size.height);
        _barContainer = fw::View::create<fw::View>(fw::Rect(frame.origin.x, frame.origin.y, frame.size.width, bar));
        _barContainer->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMaxYMargin);
        glViewContainer->addSubview(_barContainer);
        frame = fw::Rect(frame.origin.x, frame.origin.y + bar, frame.size.width, frame.size.height - bar);
    }
    _glView = fw::make<MainGLView>();
    _glView->initWithFrame_navController_glText(frame, _navController, nullptr);
    _glView->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    // A document without a BuildingScene is logged but does not stop the setup; the view then gets
    // a null scene and is not bound for redraws.
    auto* scene = _document ? dynamic_cast<BuildingScene*>(_document->scene()) : nullptr;
    if (!scene)
        fw::logf("%s - %@ == NULL", "-[GLController doDocumentDidLoad:]", "scene");
    _glView->setScene(scene);
    if (glViewContainer)
        glViewContainer->addSubview(_glView);
    _glView->setGLController(this);
    _glView->documentDidLoad(accessor);
    if (scene)
        scene->setGLView_document(_glView.get(), _document);
    // Loading the navigation builds the mode controller and puts its panel on the 3D view, so this
    // has to come after the view has been made, placed and loaded.
    if (_ownNavController)
        _ownNavController->documentDidLoad(accessor);
    _glView->setNeedsDisplay(true);
}

void GLController::documentWillClose()
{
    if (!_glView) {
        fw::logf("%s - %@ == NULL", "-[GLController documentWillClose:]", "_glView");
        _document = nullptr;
        return;
    }
    if (_ownNavController) {
        if (AccessorDoc* live = GetCurrentAccessor())
            _ownNavController->documentWillClose(*live);
        // From here on the navigation no longer calls the document: brackets become no-ops, and
        // releasing the mode controller does not ask for a view to flush. This happens before the
        // view itself closes.
        _ownNavController->setDocumentToNull();
    }
    _glView->documentWillClose();
    _glView->removeFromSuperview();
    // The scene keeps redrawing something until a new view takes its place: never the old view.
    static struct : ISceneView {
        void setNeedsDisplay(bool) override {}
    } closedView;
    if (auto* scene = _document ? dynamic_cast<BuildingScene*>(_document->scene()) : nullptr)
        if (scene->glView() == _glView.get())
            scene->setGLView_document(&closedView, _document);
    _document = nullptr;
}
