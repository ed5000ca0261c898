/*
 * Builds a panel's private 3D scene when its document loads, redraws it through counted update
 * brackets, and keeps a list of editing stubs with one selected unique. The base class fixes the
 * order of work and calls the do... hooks, whose default bodies log and give back null, false or
 * nothing. Loading runs from the inspector class through the list class to the base, so the stubs
 * and the selection exist before the scene's objects are constructed. Removed stubs stay in the
 * list with a mark, so an active index counts the unmarked stubs and can differ from the position
 * in the list.
 */
#include "Classes/3D/View/GLPanelController.h"

#include "Classes/3D/Resources/GLText.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/GLPanelScene.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(EditingStub, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(GLPanelController, ExtPanelController, fw::NotArchivable)
FW_DEFINE_CLASS(GLListPanelController, GLPanelController, fw::NotArchivable)
FW_DEFINE_CLASS(GLInspPanelController, GLListPanelController, fw::NotArchivable)

namespace {
// Keys of the change notices. The will and did calls around one change have to use the same key.
const QString kStubsKey = QStringLiteral("_stubs");
const QString kSelectedUniqueKey = QStringLiteral("_uniqueOfSelectedStub");

// Stand-by window maker: it logs, then still makes a window with the asked rect and style, so the
// panel has something to be put in.
struct NoPanelWindows final : IGLPanelWindows {
    fw::Ref<fw::Window> makeForwardingWindow(const fw::Rect& contentRect, unsigned styleMask, IGLPanelDocument*) override
    {
        fw::logMissing("IGLPanelWindows::makeForwardingWindow");
        return fw::Window::create(contentRect, styleMask);
    }
};
}  // namespace

IGLPanelWindows& IGLPanelWindows::absent()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static NoPanelWindows none;
    return none;
}
FW_SEAM_NAME(IGLPanelWindows);

// --- GLPanelController -----------------------------------------------------------------------

GLPanelController::GLPanelController() = default;

// The view is reference counted and can outlive this controller, so its mouse-moved registration
// is ended here and not left to its own destructor. After removeFromDocument _glView is null and
// there is nothing to do.
GLPanelController::~GLPanelController()
{
    if (_glView)
        _glView->shutdownMouseEvents();
}

GLPanelController* GLPanelController::initWithDocument(IGLPanelDocument* document)
{
    ExtPanelController::initWithDocument(document);
    _panelDocument = document;
    _screenUpdateInfo = GLPanelScreenUpdateInfo();
    return this;
}

// Null before a document is given and again after setDocumentToNull.
IModelDocument* GLPanelController::modelDocument() const
{
    return _panelDocument ? _panelDocument->modelDocument() : nullptr;
}

SceneNode* GLPanelController::sceneNode() const
{
    return _scene ? _scene->sceneNode() : nullptr;
}

// Logs and carries on, so a subclass without a hook keeps running on that hook's empty result.
void GLPanelController::_mustBeOverwritten(const char* operation) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

// A null class makes _buildScene stop before it creates the navigation controller or the view.
const fw::Class* GLPanelController::doGetSceneClass()
{
    _mustBeOverwritten("-[GLPanelController doGetSceneClass]");
    return nullptr;
}

// With a null view _buildScene logs and still constructs the scene's objects.
fw::Ref<GLPanelGLView> GLPanelController::doCreateGLView(const fw::Rect&, FocusNavController*, GLText*)
{
    _mustBeOverwritten("-[GLPanelController doCreateGLView:navController:glText:]");
    return nullptr;
}

fw::Ref<GLPanelGLViewSelectionManager> GLPanelController::doCreateGLViewSelectionManager()
{
    _mustBeOverwritten("-[GLPanelController doCreateGLViewSelectionManager]");
    return nullptr;
}

void GLPanelController::doConstructObjects3D(GLPanelScene*, AccessorDoc&)
{
    _mustBeOverwritten("-[GLPanelController doConstructObjects3D:accessor:]");
}

void GLPanelController::doDeconstructObjects3D(GLPanelScene*)
{
    _mustBeOverwritten("-[GLPanelController doDeconstructObjects3D:]");
}

void GLPanelController::doUpdateScreen_Vertices(GLPanelScene*, AccessorDoc&, bool)
{
    _mustBeOverwritten("-[GLPanelController doUpdateScreen_Vertices:accessor:carefully:]");
}

void GLPanelController::doUpdateScreen_Materials(GLPanelScene*, AccessorDoc&)
{
    _mustBeOverwritten("-[GLPanelController doUpdateScreen_Materials:accessor:]");
}

fw::Ref<fw::Window> GLPanelController::doMakeWindow(const fw::Rect& contentRect, unsigned styleMask)
{
    fw::Ref<fw::Window> window = fw::Seam<IGLPanelWindows>::get().makeForwardingWindow(contentRect, styleMask, _panelDocument);
    // _forwarding and _forwardingWindow point to the same window and are set together: both are
    // null when the window doesn't take registrations for mouse-moved events. Neither pointer
    // keeps the window alive; the returned reference does.
    _forwarding = dynamic_cast<IMouseMovedForwarding*>(window.get());
    _forwardingWindow = _forwarding ? window.get() : nullptr;
    return window;
}

// Joins the view made by _buildScene to the window made by doMakeWindow, so both must have run
// before. If either is missing, the panel gets no forwarded mouse-moved events.
void GLPanelController::doEmbeddDidFinish()
{
    static const char* const function = "-[GLPanelController doEmbeddDidFinish]";
    if (!_glView)
        fw::logf("%s - %@ == NULL", function, QStringLiteral("_glView"));
    else if (!_forwarding)
        fw::logf("%s - %@ == NULL", function, QStringLiteral("forwardingWindow"));
    else
        _glView->setupMouseEvents(_forwarding);
}

void GLPanelController::doDocumentDidLoad(AccessorServices* accessor)
{
    // A null accessor and an accessor without a transaction end in the same log, and nothing is
    // built.
    AccessorDoc* doc = accessor ? accessor->transaction() : nullptr;
    if (!doc) {
        fw::logf("%s - %@ == NULL", "-[GLPanelController doDocumentDidLoad:]", QStringLiteral("accessor"));
        return;
    }
    doDocumentDidLoad_doc(*doc);
}

// The step that subclasses extend. An override has to prepare what its construction hooks read
// before it calls this one, because the scene is filled during the call.
void GLPanelController::doDocumentDidLoad_doc(AccessorDoc& accessor)
{
    _buildScene(accessor);
}

void GLPanelController::_buildScene(AccessorDoc& accessor)
{
    static const char* const function = "-[GLPanelController doDocumentDidLoad:]";
    // Without a container loading goes on: the frame becomes the default rect and the view is
    // added to no superview.
    if (!_glViewContainer)
        fw::logf("%s - unconnected outlet '%@' ( %@ )", function, QStringLiteral("_glViewContainer"), className());

    // The scene, of the subclass's class.
    const fw::Class* sceneClass = doGetSceneClass();
    // The scene's class is known only at run time, so the instance comes from the class object. A
    // null class and an init that returns null both lead to the check below.
    fw::Ref<GLPanelScene> scene = sceneClass ? fw::ref_cast<GLPanelScene>(sceneClass->createInstance()) : nullptr;
    if (scene && !scene->initWithDocument(modelDocument()))
        scene = nullptr;
    if (!scene) {
        fw::logf("%s - %@ == NULL", function, QStringLiteral("_scene"));
        return;
    }
    // Stored only after its init succeeded, so scene() doesn't hand out a half-made scene.
    _scene = scene;

    // The navigation controller comes before the view because doCreateGLView takes it, and before
    // the focus panel, which is made from it.
    _navController = fw::make<FocusNavController>();
    _navController->initWithScene_document(_scene.get(), modelDocument());
    _focusPanel = std::make_unique<FocusPanelController>(_navController.get());

    fw::Rect frame = _glViewContainer ? _glViewContainer->bounds() : fw::Rect();
    // Origin and size are rounded one by one to whole numbers, halves away from zero: a width of
    // 199.5 becomes 200, an origin of 10.4 becomes 10.
    frame = fw::Rect(std::round(frame.origin.x), std::round(frame.origin.y), std::round(frame.size.width),
                     std::round(frame.size.height));
    _glView = doCreateGLView(frame, _navController.get(), GLText::Shared());
    if (_glView) {
        _glView->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
        if (_glViewContainer)
            _glViewContainer->addSubview(fw::Ref<fw::View>(_glView.get()));
        // View and scene are each told of the other; removeFromDocument takes both sides apart
        // again.
        _glView->setScene(_scene.get());
        _glView->setDocument(modelDocument());
        _glView->disableLightMapping();  // panels show their scene without baked light maps
        _scene->setGLView_document(_glView.get(), modelDocument());
        _glView->addNavPanelFocus(_focusPanel.get(), 1, SimpleNavVis::navVis(_glView.get()).get(), &accessor);
    } else {
        fw::logf("%s - %@ == NULL", function, QStringLiteral("_glView"));
    }

    if (SceneNode* graph = _scene->sceneNode()) {
        // The construction hook runs between this call and EndGroupMessages, and the two must stay
        // paired.
        graph->BeginGroupMessages();
        doConstructObjects3D(_scene.get(), accessor);
        graph->EndGroupMessages();
    }
    // With no bracket open the counter goes 0, 1, 0, so the rebuild runs at once. It goes through
    // destroyAndRebuildObject3D, which a subclass can override to keep the objects constructed
    // just above.
    beginUpdateScreen(UpdateRebuild);
    endUpdateScreen(accessor, true);
    _navController->zoom(-100, accessor);

    // Made after the objects, so on a first load glViewSelectionManager() is still null while
    // doConstructObjects3D runs.
    _glViewSelectionManager = doCreateGLViewSelectionManager();
    _scene->setGLViewSelectionManager(_glViewSelectionManager.get());
    // The view hears of the loaded document only when the objects and the selection manager are in
    // place.
    if (_glView)
        _glView->documentDidLoad(accessor);
    if (SceneNode* graph = _scene->sceneNode())
        graph->ResetCameraState(_scene.get());
}

// Tells the scene alone, and without an accessor. The scene and the view stay referenced until
// removeFromDocument.
void GLPanelController::documentWillClose()
{
    if (_scene)
        _scene->documentWillClose(nullptr);
}

void GLPanelController::removeFromDocument(AccessorDoc& accessor)
{
    // The objects go first, while the hook can still reach the scene and the view.
    if (_scene)
        doDeconstructObjects3D(_scene.get());
    if (_glView) {
        _glView->documentWillClose();
        _glView->shutdownMouseEvents();
        _glView->removeFromSuperview();
    } else {
        fw::logf("%s - %@ == NULL", "-[GLPanelController removeFromDocument]", QStringLiteral("_glView"));
    }
    // The scene's threads stop and it forgets the view now: a redraw it had queued would reach the
    // view after the panel let it go.
    if (_scene) {
        _scene->setGLViewSelectionManager(nullptr);
        _scene->documentWillClose(&accessor);
    }
    _glView = nullptr;
    _scene = nullptr;
    // The focus panel was made from a bare pointer to the navigation controller, so it goes first.
    _focusPanel.reset();
    _navController = nullptr;
}

// Opens a bracket and adds its request to those already noted; nested requests pile up until the
// outermost end. UpdateNone asks for nothing itself but holds back the updates inside it. An
// unknown kind returns before the counter is raised, so it opens no bracket and needs no
// endUpdateScreen.
void GLPanelController::beginUpdateScreen(int kind)
{
    switch (kind) {
    case UpdateNone:
        break;
    case UpdateVertices:
        _screenUpdateInfo.verticesChanged = true;
        break;
    case UpdateMaterials:
        _screenUpdateInfo.materialsChanged = true;
        break;
    case UpdateRebuild:
        _screenUpdateInfo.rebuildNeeded = true;
        break;
    default:
        fw::logf("%s - unhandled case : %i", "-[GLPanelController beginUpdateScreen:]", kind);
        return;
    }
    ++_screenUpdateInfo.suspendCounter;
}

// Closes a bracket; only the outermost one updates. Begin with UpdateNone makes the counter 1,
// begin with UpdateVertices makes it 2, the first end returns at 1, and the second reaches 0 and
// calls doUpdateScreen_Vertices once. The carefully flag that counts is the one given to that last
// end.
void GLPanelController::endUpdateScreen(AccessorDoc& accessor, bool carefully)
{
    --_screenUpdateInfo.suspendCounter;
    if (_screenUpdateInfo.suspendCounter < 0) {
        fw::logf("%s - %@ : %i", "EndUpdate", QStringLiteral("invalid this->suspendCounter"),
                 _screenUpdateInfo.suspendCounter);
        // An end without a begin drops the noted requests and sets the counter back to 0, so that
        // later brackets count correctly.
        _screenUpdateInfo = GLPanelScreenUpdateInfo();
        return;
    }
    if (_screenUpdateInfo.suspendCounter > 0)
        return;
    // The record is copied and cleared before a hook runs. A hook that opens its own bracket then
    // starts from 0, and its request isn't mixed with the one being served.
    const GLPanelScreenUpdateInfo asked = _screenUpdateInfo;
    _screenUpdateInfo = GLPanelScreenUpdateInfo();
    // One branch runs, in the order rebuild, vertices, materials. When vertices and materials were
    // both asked for, only doUpdateScreen_Vertices is called.
    if (asked.rebuildNeeded)
        destroyAndRebuildObject3D(accessor);
    else if (asked.verticesChanged)
        doUpdateScreen_Vertices(_scene.get(), accessor, carefully);
    else if (asked.materialsChanged)
        doUpdateScreen_Materials(_scene.get(), accessor);
}

void GLPanelController::destroyAndRebuildObject3D(AccessorDoc& accessor)
{
    // The scene handed to both hooks is null as long as none is built.
    doDeconstructObjects3D(_scene.get());
    doConstructObjects3D(_scene.get(), accessor);
}

// --- GLListPanelController -------------------------------------------------------------------

GLListPanelController* GLListPanelController::initWithDocument(IGLPanelDocument* document)
{
    fw::logf("%s - invalid initializer! ('%@')", "-[GLListPanelController initWithDocument:]", className());
    // The base is still set up, but without a context, so doCreateEditingStubs will be given null.
    GLPanelController::initWithDocument(document);
    return this;
}

// Holds the context until loading has made the stubs from it.
GLListPanelController* GLListPanelController::initWithDocument_context(IGLPanelDocument* document, fw::Object* context)
{
    GLPanelController::initWithDocument(document);
    _context = fw::Ref<fw::Object>(context);
    return this;
}

void GLListPanelController::selectionDidChangeAfterRemoveFromList(AccessorDoc&, qint64)
{
    _mustBeOverwritten("-[GLListPanelController selectionDidChangeAfterRemoveFromList:newStubIndex:]");
}

// Called after the new unique is set. oldStub is null when no stub had the earlier unique.
void GLListPanelController::selectionDidChangeAfterIndexSwitch(AccessorDoc&, EditingStub*, EditingStub*)
{
    _mustBeOverwritten("-[GLListPanelController selectionDidChangeAfterIndexSwitch:oldStub:newStub:]");
}

// The order of the returned stubs becomes the list order, and the first one becomes the selection.
std::vector<fw::Ref<EditingStub>> GLListPanelController::doCreateEditingStubs(fw::Object*, AccessorDoc&)
{
    _mustBeOverwritten("-[GLListPanelController doCreateEditingStubs:accessor:]");
    return {};
}

bool GLListPanelController::doAllowMultiSelectionInInspector()
{
    _mustBeOverwritten("-[GLListPanelController doAllowMultiSelectionInInspector]");
    return false;
}

void GLListPanelController::doDocumentDidLoad_doc(AccessorDoc& accessor)
{
    static const char* const function = "-[GLListPanelController doDocumentDidLoad:]";
    if (!panelDocument())
        fw::logf("%s - %@ == NULL", function, QStringLiteral("_document"));
    // The first list and selection are stored directly: no change notices go out and neither
    // stubsDidChange nor selectedUniqueDidChange is called while loading.
    _stubs = doCreateEditingStubs(_context.get(), accessor);
    if (!_stubs.empty())
        _uniqueOfSelectedStub = _stubs.front()->unique();
    else
        fw::logf("%s - %@", function, QStringLiteral("no stubs created"));
    // Only the making of the stubs needs the context, so it is released before the scene is built.
    _context = nullptr;
    GLPanelController::doDocumentDidLoad_doc(accessor);
}

// Copies the unmarked stubs in list order. For A, B marked as deleted, and C it gives A and C, so
// C has active index 1 but list position 2. The copy holds its own references and stays usable
// while the list changes.
std::vector<fw::Ref<EditingStub>> GLListPanelController::activeStubs() const
{
    std::vector<fw::Ref<EditingStub>> active;
    for (const fw::Ref<EditingStub>& s : _stubs)
        if (!s->markedAsDeleted())
            active.push_back(s);
    return active;
}

EditingStub* GLListPanelController::activeStubAtIndex(qint64 index) const
{
    const std::vector<fw::Ref<EditingStub>> active = activeStubs();
    if (index < 0 || index >= qint64(active.size())) {
        fw::logf("%s - %@ : %i", "-[GLListPanelController activeStubAtIndex:]", QStringLiteral("invalid index"), index);
        return nullptr;
    }
    // The local copy ends here, but the list still holds the stub, so the bare pointer stays valid
    // as long as the stub is in the list.
    return active[size_t(index)].get();
}

// Passes over marked stubs, unlike stubForUnique; both log when they find nothing.
EditingStub* GLListPanelController::activeStubWithUnique(const QString& unique) const
{
    for (const fw::Ref<EditingStub>& s : _stubs)
        if (!s->markedAsDeleted() && s->unique() == unique)
            return s.get();
    fw::logf("%s - %@ == NULL", "-[GLListPanelController activeStubWithUnique:]", QStringLiteral("result"));
    return nullptr;
}

// Finds marked stubs too, which restoreStubWithUnique depends on.
EditingStub* GLListPanelController::stubForUnique(const QString& unique) const
{
    for (const fw::Ref<EditingStub>& s : _stubs)
        if (s->unique() == unique)
            return s.get();
    fw::logf("%s - %@ == NULL", "-[GLListPanelController stubForUnique:]", QStringLiteral("result"));
    return nullptr;
}

qint64 GLListPanelController::indexOfActiveStub(EditingStub* stub) const
{
    const std::vector<fw::Ref<EditingStub>> active = activeStubs();
    for (size_t i = 0; i < active.size(); ++i)
        if (active[i].get() == stub)
            return qint64(i);
    fw::logf("%s - %@", "-[GLListPanelController indexOfActiveStub:]", QStringLiteral("result == NSNotFound"));
    return NotFound;
}

// A marked stub is found by its unique but then has no active index, so the result is NotFound.
qint64 GLListPanelController::indexOfActiveStubUnique(const QString& unique) const
{
    return indexOfActiveStub(stubForUnique(unique));
}

// Compares uniques only and doesn't test the deleted mark. After the last active stub is removed,
// it still returns that marked stub, while indexOfSelectedActiveStub gives NotFound. A miss
// returns null without a log.
EditingStub* GLListPanelController::selectedActiveStub() const
{
    for (const fw::Ref<EditingStub>& s : _stubs)
        if (s->unique() == _uniqueOfSelectedStub)
            return s.get();
    return nullptr;
}

qint64 GLListPanelController::indexOfSelectedActiveStub() const
{
    const std::vector<fw::Ref<EditingStub>> active = activeStubs();
    EditingStub* selected = selectedActiveStub();
    for (size_t i = 0; i < active.size(); ++i)
        if (active[i].get() == selected)
            return qint64(i);
    fw::logf("%s - %@", "-[GLListPanelController indexOfSelectedActiveStub]", QStringLiteral("result == NSNotFound"));
    return NotFound;
}

// Every change of selection after loading goes through here, so observers get both notices and the
// hook runs when the new unique can be read.
void GLListPanelController::_setSelectedUnique(const QString& unique)
{
    willChangeValueForKey(kSelectedUniqueKey);
    _uniqueOfSelectedStub = unique;
    didChangeValueForKey(kSelectedUniqueKey);
    selectedUniqueDidChange();
}

void GLListPanelController::replaceStubs(std::vector<fw::Ref<EditingStub>> stubs, const QString& selectedUnique)
{
    willChangeValueForKey(kStubsKey);
    _stubs = std::move(stubs);
    didChangeValueForKey(kStubsKey);
    // At this point the list is new but the selected unique is still the earlier one.
    stubsDidChange();
    // For an empty list the given unique is taken as it is, so front() isn't called without a
    // stub. No selectionDidChange hook is called here.
    _setSelectedUnique(!selectedUnique.isEmpty() || _stubs.empty() ? selectedUnique : _stubs.front()->unique());
}

// Puts the stub one position after the reference and selects it: with A and B in the list and A as
// reference, S gives A, S, B. A reference that isn't active changes nothing, but the bracket is
// still closed.
void GLListPanelController::insertStub_aboveStub(EditingStub* stub, EditingStub* reference, AccessorDoc& accessor)
{
    if (!stub)
        return;
    // Compares objects and covers marked stubs too. A removed stub comes back through
    // restoreStubWithUnique.
    if (std::any_of(_stubs.begin(), _stubs.end(), [&](const fw::Ref<EditingStub>& s) { return s.get() == stub; })) {
        fw::logf("%s - %@", "-[GLListPanelController insertStub:aboveStub:accessor:]", QStringLiteral("already inserted"));
        return;
    }
    beginUpdateScreen(UpdateNone);
    // The reference keeps the earlier stub alive until the hook has seen it.
    fw::Ref<EditingStub> previous(selectedActiveStub());
    if (indexOfActiveStub(reference) != NotFound) {
        // The check above found the reference among the active stubs, so it is in the list and at
        // + 1 is a valid place to insert.
        const auto at = std::find_if(_stubs.begin(), _stubs.end(), [&](const fw::Ref<EditingStub>& s) { return s.get() == reference; });
        willChangeValueForKey(kStubsKey);
        _stubs.insert(at + 1, fw::Ref<EditingStub>(stub));
        didChangeValueForKey(kStubsKey);
        stubsDidChange();
        _setSelectedUnique(stub->unique());
        selectionDidChangeAfterIndexSwitch(accessor, previous.get(), stub);
    }
    endUpdateScreen(accessor, true);
}

// Marks the stub and leaves it in its place. If it was the selected one, the first active stub
// takes over: with A, B and C and B selected, removing B selects A and passes active index 0 to
// the hook. Removing another stub leaves the selection alone.
void GLListPanelController::removeStubWithUnique(const QString& unique, AccessorDoc& accessor)
{
    willChangeValueForKey(kStubsKey);
    const QString selected = _uniqueOfSelectedStub;
    if (EditingStub* stub = stubForUnique(unique)) {
        stub->setMarkedAsDeleted(true);
        if (unique == selected) {
            beginUpdateScreen(UpdateNone);
            const std::vector<fw::Ref<EditingStub>> active = activeStubs();
            if (!active.empty()) {
                _setSelectedUnique(active.front()->unique());
                selectionDidChangeAfterRemoveFromList(accessor, 0);
            } else {
                // With no active stub left, the selected unique stays that of the stub just
                // marked.
                fw::logf("%s - %@", "-[GLListPanelController removeStubWithUnique:accessor:]",
                         QStringLiteral("no active stubs existing!"));
            }
            endUpdateScreen(accessor, true);
        }
    }
    didChangeValueForKey(kStubsKey);
    stubsDidChange();
}

// Since removal doesn't move a stub, clearing the mark brings it back at its old position. The
// selection doesn't change, and an unknown unique returns before a notice goes out.
void GLListPanelController::restoreStubWithUnique(const QString& unique, AccessorDoc&)
{
    EditingStub* stub = stubForUnique(unique);
    if (!stub)
        return;
    willChangeValueForKey(kStubsKey);
    stub->setMarkedAsDeleted(false);
    didChangeValueForKey(kStubsKey);
    stubsDidChange();
}

// Swaps two active stubs and leaves those between them alone: A, B marked, C becomes C, B marked,
// A. The selection is kept by unique, so it moves with its stub. The notices and stubsDidChange
// follow even when nothing was swapped.
void GLListPanelController::swapUnique1_andUnique2(const QString& unique1, const QString& unique2, AccessorDoc&)
{
    static const char* const function = "-[GLListPanelController swapUnique1:andUnique2:accessor:]";
    willChangeValueForKey(kStubsKey);
    EditingStub* item1 = activeStubWithUnique(unique1);
    EditingStub* item2 = activeStubWithUnique(unique2);
    if (!item1)
        fw::logf("%s - %@ != NULL ( %@ )", function, QStringLiteral("item1"), unique1);
    if (!item2)
        fw::logf("%s - %@ != NULL ( %@ )", function, QStringLiteral("item2"), unique2);
    if (item1 && item2) {
        // Gives the position in the full list, not the active index, because the swap works on the
        // full list.
        const auto position = [&](EditingStub* s) {
            const auto it = std::find_if(_stubs.begin(), _stubs.end(), [&](const fw::Ref<EditingStub>& t) { return t.get() == s; });
            return it == _stubs.end() ? NotFound : qint64(it - _stubs.begin());
        };
        const qint64 i1 = position(item1), i2 = position(item2);
        if (i1 == NotFound)
            fw::logf("%s - %@", function, QStringLiteral("i1 == NSNotFound"));
        else if (i2 == NotFound)
            fw::logf("%s - %@", function, QStringLiteral("i2 == NSNotFound"));
        else
            std::swap(_stubs[size_t(i1)], _stubs[size_t(i2)]);
    }
    didChangeValueForKey(kStubsKey);
    stubsDidChange();
}

// Selects by active index. forceUpdate runs the hook again for the stub already selected. No
// bracket is opened here, so updates the hook asks for run when its own brackets end, unless the
// caller holds one open.
void GLListPanelController::selectActiveStubAtIndex(qint64 index, bool forceUpdate, AccessorDoc& accessor)
{
    if (index == indexOfSelectedActiveStub() && !forceUpdate)
        return;
    const std::vector<fw::Ref<EditingStub>> active = activeStubs();
    if (index < 0 || index >= qint64(active.size())) {
        fw::logf("%s - %@ : %i", "-[GLListPanelController selectActiveStubAtIndex:forceUpdate:accessor:]",
                 QStringLiteral("invalid pNewStubIndex"), index);
        return;
    }
    fw::Ref<EditingStub> previous(selectedActiveStub());
    // The local copy and previous keep both stubs alive, even if the hook replaces the list.
    EditingStub* next = active[size_t(index)].get();
    _setSelectedUnique(next->unique());
    selectionDidChangeAfterIndexSwitch(accessor, previous.get(), next);
}

// Works as selectActiveStubAtIndex does, but inside a bracket, so updates asked for by the hook
// run together at the end. The new stub is looked up after the unique is set and is null when no
// stub has it.
void GLListPanelController::selectActiveStubWithUnique(const QString& unique, bool forceUpdate, AccessorDoc& accessor)
{
    if (unique == _uniqueOfSelectedStub && !forceUpdate)
        return;
    beginUpdateScreen(UpdateNone);
    fw::Ref<EditingStub> previous(selectedActiveStub());
    _setSelectedUnique(unique);
    selectionDidChangeAfterIndexSwitch(accessor, previous.get(), selectedActiveStub());
    endUpdateScreen(accessor, true);
}

// --- GLInspPanelController -------------------------------------------------------------------

GLInspPanelController* GLInspPanelController::initWithDocument(IGLPanelDocument* document)
{
    fw::logf("%s - invalid initializer! ('%@')", "-[GLInspPanelController initWithDocument:]", className());
    // Goes straight to the base class, past the list class's initializer, so one log line appears
    // and not two.
    GLPanelController::initWithDocument(document);
    return this;
}

GLInspPanelController* GLInspPanelController::initWithDocument_context(IGLPanelDocument* document, fw::Object* context)
{
    GLListPanelController::initWithDocument_context(document, context);
    return this;
}

// Fills the inspector with all active stubs or with the selected one. Callers have to check
// _inspectorView first. With no selected stub in single mode it returns early, and the inspector
// keeps what it shows.
void GLInspPanelController::_showSelectedStub(AccessorDoc& accessor, const char* operation)
{
    if (doAllowMultiSelectionInInspector()) {
        _inspectorView->setSelection(activeStubs());
    } else {
        EditingStub* selected = selectedActiveStub();
        if (!selected) {
            fw::logf("%s - %@ == NULL", operation, QStringLiteral("selectedStub"));
            return;
        }
        _inspectorView->setSelection({fw::Ref<EditingStub>(selected)});
    }
    // The editors are rebuilt after the selection is set, since they belong to the stubs just
    // given.
    _inspectorView->rebuildFieldEditors(accessor);
}

void GLInspPanelController::doDocumentDidLoad_doc(AccessorDoc& accessor)
{
    static const char* const function = "-[GLInspPanelController doDocumentDidLoad:]";
    if (!panelDocument())
        fw::logf("%s - %@ == NULL", function, QStringLiteral("_document"));
    // Has to come first: it makes the stubs and the selection that the inspector then shows. A
    // missing inspector view doesn't stop the 3D scene from being built.
    GLListPanelController::doDocumentDidLoad_doc(accessor);
    if (!_inspectorView) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", function, QStringLiteral("_inspectorView"), className());
        return;
    }
    _showSelectedStub(accessor, function);
}

void GLInspPanelController::selectEditingStubAtIndex(qint64 index, bool forceUpdate, AccessorDoc& accessor)
{
    // The same test is made again in selectActiveStubAtIndex; here it also spares the inspector a
    // rebuild.
    if (index == indexOfSelectedActiveStub() && !forceUpdate)
        return;
    selectActiveStubAtIndex(index, forceUpdate, accessor);
    // With multiple selection the inspector shows the active stubs whichever one is selected, so a
    // new index needs no refresh.
    if (_inspectorView && !doAllowMultiSelectionInInspector())
        _showSelectedStub(accessor, "-[GLInspPanelController selectEditingStubAtIndex:forceUpdate:accessor:]");
}

void GLInspPanelController::removeFromDocument(AccessorDoc& accessor)
{
    // The scene and view are let go first, then the inspector drops its selection and its editors.
    // The stub list itself is kept.
    GLListPanelController::removeFromDocument(accessor);
    if (_inspectorView) {
        _inspectorView->flushSelection();
        _inspectorView->removeAllFieldEditors();
    }
}

std::vector<fw::ScrollView*> GLInspPanelController::doGetAllInspectorScrollViews()
{
    if (!_inspectorScrollView) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[GLInspPanelController doGetAllInspectorScrollViews]",
                 QStringLiteral("_inspectorScrollView"), className());
        return {};
    }
    return {_inspectorScrollView.get()};
}
