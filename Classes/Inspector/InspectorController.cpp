/*
 * Builds the panel that pairs a small 3D preview with the field list and keeps both in step with
 * the document. documentDidLoad makes the panel, the list and the preview, then registers for unit
 * changes and for windows becoming key. After that two separate calls carry a new selection:
 * selectionDidChange feeds the preview's scene and shows or hides its area, while
 * rebuildFieldEditors refills the list. The building scene and the preview scene point at each
 * other's work through raw pointers, so releasePreview and the destructor cut the building's link
 * before the preview goes. A table of small links, shared by the whole process, lets a scene that
 * lives longer than its view go on asking for redraws.
 */
#include "Classes/Inspector/InspectorController.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Containers/InspectorScene.h"
#include "Classes/3D/Resources/GLText.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/3D/View/FocusModeController.h"
#include "Classes/3D/View/GCGLView.h"
#include "Classes/Base/DrawingFunctions.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/UI/UndoManager.h"
#include "Platform/UI/Window.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(InspectorPanel, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(InspectorController, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(InspectorGLView, GCGLView, fw::NotArchivable)

// ---------------------------------------------------------------------------
// InspectorPanel

fw::Rect InspectorPanel::glAreaFrame(const fw::Size& p)
{
    // The origin is at the bottom left, so y = h - s puts the area at the top. A panel of 300 x
    // 1000 gives s = 300 and the frame (0, 700, 300, 300); at 300 x 400 the half height wins, s =
    // 200, and the area is (0, 200, 300, 200), wider than it is high.
    const float w = float(p.width), h = float(p.height);
    const float s = std::min(w, h / 2);
    return fw::Rect(0, std::round(h - s), std::round(w), std::round(s));
}

fw::Rect InspectorPanel::scrollAreaFrame(const fw::Size& p)
{
    // The same s as in glAreaFrame, and the same rounded h - s: the list's top edge is the 3D
    // area's bottom edge. With 300 x 1000 the list is 700 high. A change to one formula has to be
    // made in both.
    const float w = float(p.width), h = float(p.height);
    const float s = std::min(w, h / 2);
    return fw::Rect(0, 0, std::round(w), std::round(h - s));
}

void InspectorPanel::initWithFrame_controller(const fw::Rect& frame, InspectorController* controller)
{
    fw::View::initWithFrame(frame);
    _inspectorController = controller;
    setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    _glViewContainer = fw::View::create<fw::View>(glAreaFrame(frame.size));
    // Hidden until _applySelection finds something to show, so the first layout below gives the
    // list the whole panel.
    _glViewContainer->setHidden(true);
    addSubview(_glViewContainer);
    _scrollView = fw::make<fw::ScrollView>();
    _scrollView->initWithFrame(fw::Rect(0, 0, frame.size.width, frame.size.height));
    _scrollView->setHasVerticalScroller(true);
    _scrollView->setDrawsBackground(false);
    addSubview(_scrollView);
    resizeSubviewsWithOldSize(frame.size);
}

// Works from the current bounds and ignores the old size, which is why the controller can also
// call it directly after it has hidden or shown the 3D area or set the list.
void InspectorPanel::resizeSubviewsWithOldSize(const fw::Size&)
{
    // A resize that comes before initWithFrame_controller has made both children is logged and
    // dropped.
    if (!_glViewContainer || !_scrollView) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[InspectorBackground resizeSubviewsWithOldSize:]",
                 "_glViewContainer || _scrollView", className());
        return;
    }
    const fw::Size size = bounds().size;
    // Without its 3D area (nothing to show) the list takes the whole panel.
    const bool withPreview = !_glViewContainer->isHidden();
    // Set even while the area is hidden, so the view inside it has a sensible size when it
    // appears.
    _glViewContainer->setFrame(glAreaFrame(size));
    _scrollView->setFrame(withPreview ? scrollAreaFrame(size) : fw::Rect(0, 0, std::round(size.width), std::round(size.height)));
    // Only the width follows the scroll view, and it is read after the scroll view has its new
    // frame, as the content width depends on it. The list's height is left as it was.
    if (fw::View* list = _scrollView->documentView()) {
        fw::Rect f = list->frame();
        f.size.width = _scrollView->contentSize().width;
        list->setFrame(f);
    }
}

void InspectorPanel::drawRect(const fw::Rect&)
{
    DrawPanelBackgroundGradient(false, bounds(), bounds());
}

// ---------------------------------------------------------------------------
// InspectorController

namespace {
// What the preview's scene asks to redraw. The scene can outlive the pane (a redraw request of its
// first graph may still be queued when the pane goes), so it holds this link, which lives as long
// as the scene and reaches the view only while the view lives.
struct PreviewViewLink final : ISceneView {
    fw::WeakRef<InspectorGLView> view;
    fw::WeakRef<InspectorScene> scene;  // the one scene that calls this link
    void setNeedsDisplay(bool flag) override
    {
        // The lock holds the view for the length of the call; when the view is gone the request is
        // simply dropped.
        if (const fw::Ref<InspectorGLView> v = view.lock())
            v->setNeedsDisplay(flag);
    }
};

// Scenes keep raw pointers to these links. Each link is allocated on its own, so its address stays
// the same when the vector grows or closes a gap.
std::vector<std::unique_ptr<PreviewViewLink>>& previewViewLinks()
{
    static std::vector<std::unique_ptr<PreviewViewLink>> links;
    return links;
}

// The links of scenes that are gone: nobody calls them any more.
void dropUnusedPreviewViewLinks()
{
    auto& links = previewViewLinks();
    links.erase(std::remove_if(links.begin(), links.end(), [](const auto& l) { return l->scene.expired(); }), links.end());
}

// Sweeps before it adds, so the table does not grow with every preview ever made. The table owns
// the link; the caller gets a pointer that holds good as long as the scene lives.
ISceneView* previewViewLink(InspectorGLView* view, InspectorScene* scene)
{
    dropUnusedPreviewViewLinks();
    auto& links = previewViewLinks();
    links.push_back(std::make_unique<PreviewViewLink>());
    links.back()->view = fw::WeakRef<InspectorGLView>(view);
    links.back()->scene = fw::WeakRef<InspectorScene>(scene);
    return links.back().get();
}
}  // namespace

// Sweeps first, so a link whose scene has gone since the last sweep is not counted.
size_t InspectorController::previewViewLinkCount()
{
    dropUnusedPreviewViewLinks();
    return previewViewLinks().size();
}

InspectorController::InspectorController() = default;

InspectorController::~InspectorController()
{
    // The observer's block captures this controller, so it may not outlive it.
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    // A document dropped without closing: the building must not reach the preview's view any more.
    if (const fw::Ref<BuildingScene> building = _buildingScene.lock())
        building->setInspectorScene(nullptr);
    MetricsUnits::removeListener(this);
}

// Only stores the two pointers; the views are made in documentDidLoad.
InspectorController* InspectorController::initWithDocument(DocumentHandle* document, IModelDocument* modelDocument)
{
    _document = document;
    _modelDocument = modelDocument;
    return this;
}

// The order matters: the list takes its width from the panel's scroll view, the preview goes into
// the panel's container, and the first rebuild needs the list.
void InspectorController::documentDidLoad(AccessorDoc& accessor, const fw::Rect& frame)
{
    _panel = fw::make<InspectorPanel>();
    _panel->initWithFrame_controller(frame, this);
    _inspectorView = fw::make<InspectorFieldsView>();
    _inspectorView->initWithFrame(fw::Rect(0, 0, _panel->scrollView()->contentSize().width, 80));
    _inspectorView->setAutoresizingMask(fw::ViewWidthSizable);
    _panel->scrollView()->setDocumentView(_inspectorView);
    // The layout done while the panel was initialized had no list yet; this one gives the list its
    // width.
    _panel->resizeSubviewsWithOldSize(frame.size);
    _buildPreview(accessor);
    rebuildFieldEditors(accessor);
    MetricsUnits::addListener(this);
    // A sheet takes the keys from the window: what is being typed there is ended first.
    fw::NotificationCenter& center = fw::NotificationCenter::defaultCenter();
    // Removed before it is added, so loading again does not leave two observers. The null object
    // below means that windows of the whole program report here, and _windowDidBecomeKey sorts
    // them out.
    center.removeObserver(this, fw::WindowDidBecomeKeyNotification);
    center.addObserver(this, fw::WindowDidBecomeKeyNotification, nullptr,
                       [this](const fw::Notification& n) { _windowDidBecomeKey(dynamic_cast<fw::Window*>(n.object)); });
}

void InspectorController::_windowDidBecomeKey(fw::Window* window)
{
    // Only a sheet attached to the window that holds this panel counts; other windows and other
    // documents' sheets leave the typing alone.
    if (!window || !window->isSheet() || !_panel || window->sheetParent() != _panel->window())
        return;
    // As before a save: the value's step is closed at once, apart from what the sheet records.
    if (endTyping() && _modelDocument)
        if (fw::UndoManager* undo = _modelDocument->undoManager())
            undo->endEventGroup();
}

void InspectorController::_buildPreview(AccessorDoc& accessor)
{
    static const char* const function = "-[InspectorController doDocumentDidLoad:]";
    auto* building = _modelDocument ? dynamic_cast<BuildingScene*>(_modelDocument->scene()) : nullptr;
    SceneNode* graph = building ? building->sceneNode() : nullptr;
    // Without a building graph there is no preview: _scene and _glView are not set here, and the
    // other methods test them before use, so the field list works alone.
    if (!graph) {
        fw::logf("%s - %@ == NULL", function, "buildingSceneNode");
        return;
    }
    _scene = fw::make<InspectorScene>();
    _scene->initWithDocument(_modelDocument);
    _scene->setSceneNode(graph);
    // The building gets a plain pointer to the preview's scene. The weak reference kept next to it
    // lets releasePreview and the destructor take that pointer back if the building still exists.
    building->setInspectorScene(_scene.get());
    _buildingScene = fw::WeakRef<BuildingScene>(building);
    _navController = fw::make<FocusNavController>();
    _navController->initWithScene_document(_scene.get(), _modelDocument);
    _focusPanel = std::make_unique<FocusPanelController>(_navController.get());
    fw::View* container = _panel->glViewContainer();
    _glView = fw::make<InspectorGLView>();
    _glView->initWithFrame_navController_glText(container->bounds(), _navController.get(), GLText::Shared());
    _glView->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    container->addSubview(fw::Ref<fw::View>(_glView.get()));
    _scene->setGLViewSelectionManager(&_glViewSelectionManager);
    _glView->setScene(_scene.get());
    _glView->setDocument(_modelDocument);
    _glView->disableLightMapping();
    // The scene gets a link and not the view itself, since it may ask for a redraw after the view
    // has been destroyed.
    _scene->setGLView_document(previewViewLink(_glView.get(), _scene.get()), _modelDocument);
    _glView->addNavPanelFocus(_focusPanel.get(), 1, InspectorNavVis::navVis_document(_glView.get(), _modelDocument).get(),
                              &accessor);
    _glView->documentDidLoad(accessor);
}

// Can be called more than once: documentWillClose calls it again after a layout change may already
// have done so, and by then the members are null.
void InspectorController::releasePreview()
{
    // The building's graph outlives the preview (a new layout makes a new pane): only the
    // building's link to this scene and the scene's pending work go.
    if (const fw::Ref<BuildingScene> building = _buildingScene.lock())
        building->setInspectorScene(nullptr);
    _buildingScene = fw::WeakRef<BuildingScene>();
    if (_scene)
        fw::RunLoop::main().cancelPerforms(_scene.get());
    if (_glView) {
        _glView->documentWillClose();
        _glView->removeFromSuperview();
    }
    _glView = nullptr;
    _scene = nullptr;
    // The focus panel was made with a plain pointer to the navigation controller, so it goes
    // first.
    _focusPanel.reset();
    _navController = nullptr;
    // Comes after _scene is let go: if nobody else holds the scene, its link can be dropped now
    // and not at the next sweep.
    dropUnusedPreviewViewLinks();
}

// The preview is released while _modelDocument is still set; the document pointers are cleared
// last. After that metricsUnitsDidChange and _windowDidBecomeKey find no document to work on.
void InspectorController::documentWillClose(AccessorDoc&)
{
    fw::NotificationCenter::defaultCenter().removeObserver(this, fw::WindowDidBecomeKeyNotification);
    releasePreview();
    MetricsUnits::removeListener(this);
    if (_inspectorView) {
        _inspectorView->removeAllFieldEditors();
        _inspectorView->flushSelection();
    }
    // An empty array and not null: selection() and inspectorIsVisible() use it without a test.
    _selection = fw::make<fw::Array>();
    _document = nullptr;
    _modelDocument = nullptr;
}

// Takes the selection from the accessor and not from _selection, so it does not depend on
// selectionDidChange having run first. The list must have the selection before it is rebuilt from
// it.
void InspectorController::rebuildFieldEditors(AccessorDoc& accessor)
{
    if (!_inspectorView)
        return;
    _inspectorView->setSelection(accessor.newSelection.get());
    _inspectorView->rebuildFieldEditors(&accessor);
    _inspectorView->setNeedsDisplay(true);
}

void InspectorController::selectionDidChange(AccessorDoc& accessor)
{
    // A fresh array each time, so an accessor without a new selection leaves it empty and the
    // previous array is not altered. The field list is not touched here.
    _selection = fw::make<fw::Array>();
    if (accessor.newSelection)
        _selection->setArray(*accessor.newSelection);
    _applySelection(accessor);
}

bool InspectorController::endTyping() { return _inspectorView && _inspectorView->endTyping(); }

// Decides about the 3D area only; the list stays in either case. Nothing selected gives false, one
// camera gives false, and a camera together with a second object gives true because the count is
// 2.
bool InspectorController::inspectorIsVisible() const
{
    if (_selection->count() == 0)
        return false;
    return !(_selection->count() == 1 && dynamic_cast<CameraRep*>(_selection->objectAtIndex(0).toObject()));
}

void InspectorController::_applySelection(AccessorDoc& accessor)
{
    if (_scene)
        _scene->setVisibleObjects_accessor(*_selection, accessor);
    // Nothing, or only the camera, has nothing to show in 3D: the list takes the whole pane.
    const bool shown = _glView && inspectorIsVisible();
    // Equal here means out of step: hidden and to be shown, or visible and to be hidden. If the
    // state already fits, the layout is left as it is.
    if (_panel && _panel->glViewContainer()->isHidden() == shown) {
        _panel->glViewContainer()->setHidden(!shown);
        _panel->resizeSubviewsWithOldSize(_panel->bounds().size);
    }
    if (_panel)
        _panel->setNeedsDisplay(true);
}

void InspectorController::metricsUnitsDidChange(const QString&)
{
    // The key does not matter, as the whole list is rebuilt. If a change is already under way its
    // accessor is used; otherwise one is opened here and lives until the rebuild is done.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        rebuildFieldEditors(*live);
        return;
    }
    if (!_modelDocument)
        return;
    AccessorDoc own(_modelDocument, AccessorReason::AdHocChange, true);
    rebuildFieldEditors(own);
}
