/*
 * Runs a 3D view's frames and its input. A frame goes through beginDraw, drawRect_internal and
 * endDraw in that order: the first enters the GL context and binds the framebuffer, the last
 * copies the pixels into _frame and leaves the context. _drawing marks the span between them, so
 * that a resize arriving meanwhile does not enter the context again. On the input side the
 * accessor variants of the handlers tell clicks from drags, send pointer records to the scene
 * graph and pass the events on to the navigation controller.
 */
#include "Classes/3D/View/GLView.h"

#include "Classes/3D/Containers/Scene.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"
#include "Platform/UI/Cursor.h"

#include <QtOpenGL/QOpenGLFramebufferObject>
#include <cmath>
#include <cstring>

FW_DEFINE_CLASS(OpenGLView, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(GLView, OpenGLView, fw::NotArchivable)

namespace {
// Enter and exit calls are paired by tag: setup for short work outside a frame, frame for the span
// from beginDraw to endDraw.
constexpr int kTagViewSetup = 1;
constexpr int kTagViewFrame = 2;

void logDontForget(const char* name) { fw::logf("%s - %@", name, "don't forget to pass accessor"); }
}  // namespace

OpenGLView::OpenGLView() = default;
OpenGLView::~OpenGLView() = default;

void OpenGLView::initWithFrame(const fw::Rect& frame)
{
    fw::View::initWithFrame(frame);
    _glContext = fw::GLContext::create(fw::GLContext::globalGLContext());
    // Without a context the view still exists; sizeDidChange and the destructor test for this
    // before entering it.
    if (!_glContext)
        return;
    OpenGL::EnterContext(_glContext.get(), kTagViewSetup);
    glClearColor(0, 0, 0, 0);
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    OpenGL::ExitContext(_glContext.get(), kTagViewSetup);
}

GLView::GLView() = default;

GLView::~GLView()
{
    if (_framebuffer && openGLContext()) {
        // The framebuffer belongs to the view's context: free it there.
        OpenGL::EnterContext(openGLContext(), kTagViewSetup);
        // Reset here, because the member's own destructor would run after this body, when the
        // context has been left again.
        _framebuffer.reset();
        OpenGL::ExitContext(openGLContext(), kTagViewSetup);
    }
}

// Logs, but still builds a view without a controller. Mouse down and up then log the null
// controller, while the other events are dropped quietly.
void GLView::initWithFrame(const fw::Rect& frame)
{
    fw::logf("%s - invalid initializer! ('%@')", "-[GLView initWithFrame:]", className());
    initWithFrame_navController(frame, nullptr);
}

GLView* GLView::initWithFrame_navController(const fw::Rect& frame, INavController* navController)
{
    // The qualified call matters: the virtual initWithFrame would lead back here and recurse
    // without end.
    OpenGLView::initWithFrame(frame);
    _document = nullptr;
    _viewport = pilRectangle<int>();
    _navController = navController;
    _mouseDown = _mouseDragged = _mouseMovedSinceMouseDown = false;
    return this;
}

// The document follows the scene, so a null scene also clears a document given through
// setDocument. Neither is retained; whoever owns the scene has to detach it here before destroying
// it.
void GLView::setScene(Scene* scene)
{
    _scene = scene;
    _document = scene ? scene->document() : nullptr;
    if (scene && !_document)
        fw::logf("%s - %@ == NULL", "-[GLView setScene:]", "_document");
}

SceneNode* GLView::sceneNode() const { return _scene ? _scene->sceneNode() : nullptr; }

ObjectNode* GLView::getOverrideCameraNode() const { return _scene ? _scene->getOverrideCameraNode() : nullptr; }

double GLView::viewBackingScale() const
{
    // A scale of zero or less counts as 1, so that pixel sizes derived from it do not collapse.
    const double s = backingScaleFactor();
    return s > 0 ? s : 1.0;
}

// Needs the context to be current. A 400 by 0 frame at scale 2 gives an 800 by 2 viewport.
void GLView::setupGLView()
{
    const fw::Size size = frame().size;
    const int w = int(size.width);
    int h = int(size.height);
    if (h == 0)
        h = 1;
    const double scale = viewBackingScale();
    glViewport(0, 0, GLsizei(w * scale), GLsizei(h * scale));
    // The projection is read, not set: this keeps whatever matrix was current at the call. The
    // viewport is read back too, since GL may clamp the requested size.
    glGetDoublev(GL_PROJECTION_MATRIX, _lastProjectionMatrix);
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    _viewport = pilRectangle<int>(vp[0], vp[1], vp[2], vp[3]);
}

void GLView::setup2DView()
{
    const fw::Rect b = bounds();
    const double scale = viewBackingScale();
    const double w = b.size.width * scale, h = b.size.height * scale;
    glViewport(0, 0, GLsizei(w), GLsizei(h));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped, so the origin is the upper left and a unit is one backing pixel:
    // 400 by 300 at scale 2 spans (0, 0) to (800, 600). The swap also reverses winding on screen,
    // which counts while face culling is on. The previous projection is overwritten.
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLView::sizeDidChange()
{
    if (!openGLContext())
        return;
    // Inside a frame the lock is ours already: the next frame takes the size.
    if (_drawing)
        return;
    OpenGL::EnterContext(openGLContext(), kTagViewSetup);
    setupGLView();
    OpenGL::ExitContext(openGLContext(), kTagViewSetup);
}

void GLView::setFrame(const fw::Rect& f)
{
    const fw::Size old = frame().size;
    OpenGLView::setFrame(f);
    // A pure move keeps the viewport, so it does not enter the context.
    if (!(old == f.size))
        sizeDidChange();
}

// Call with the view's context current. The framebuffer is rebuilt only when the pixel size
// changes, and the old one is freed before the new one is allocated. On failure the pointer stays
// null, which beginDraw and endDraw test, and the next frame tries again.
void GLView::_ensureFramebuffer(int width, int height)
{
    if (_framebuffer && _framebuffer->width() == width && _framebuffer->height() == height)
        return;
    _framebuffer.reset();
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    _framebuffer = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
    if (!_framebuffer->isValid()) {
        fw::logf("%s - %@", "-[GLView beginDraw:]", "no framebuffer for the view");
        _framebuffer.reset();
    }
}

// Each call needs a matching endDraw, which leaves the context and clears _drawing. The accessor
// may be null; the render context then gets no document.
std::unique_ptr<RenderContext> GLView::beginDraw(AccessorDoc* accessor)
{
    OpenGL::EnterContext(openGLContext(), kTagViewFrame);
    _drawing = true;
    const double scale = viewBackingScale();
    const fw::Size size = frame().size;
    // GL needs at least one pixel each way. The width is clamped after scaling, the height also
    // before it: an empty frame at scale 2 gives 1 by 2.
    _ensureFramebuffer(std::max(1, int(size.width * scale)), std::max(1, int(std::max(1.0, size.height) * scale)));
    if (_framebuffer)
        _framebuffer->bind();
    setupGLView();
    // Replaces the alpha of 0 set in initWithFrame, so the frame starts out opaque.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    auto context = std::make_unique<RenderContext>(doGetARSMode(), accessor && accessor->document ? accessor->document->myDocument() : nullptr,
                                                   accessor, sceneNode(), "-[GLView beginDraw:]", float(scale));
    context->drawFlares = doGetDrawsLensFlares();
    return context;
}

void GLView::drawRect_internal(RenderContext& context)
{
    if (!_scene) {
        fw::logf("%s - %@ == NULL", "-[GLView drawRect_internal:renderContext:]", "scene");
        return;
    }
    const fw::Rect b = bounds();
    // This viewport is in unscaled view units; the backing scale travels in the render context.
    const float viewport[4] = {0, 0, float(b.size.width), float(b.size.height)};
    _scene->renderWithViewport(viewport, context);
}

void GLView::endDraw(std::unique_ptr<RenderContext> context)
{
    // The counts are read first because the render context is destroyed next, while the GL context
    // is still entered.
    _frameDrawnNodes = context ? context->drawnCount : 0;
    _frameDrawCalls = context ? context->drawCalls : 0;
    context.reset();
    if (_framebuffer) {
        glFinish();
        const int w = _framebuffer->width(), h = _framebuffer->height();
        QImage image(w, h, QImage::Format_RGBA8888);
        std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
        // Packs the rows back to back, as the buffer size and the copy offsets below assume.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        for (int y = 0; y < h; ++y)
            std::memcpy(image.scanLine(h - 1 - y), rows.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4);
        _framebuffer->release();
        // Reached only with a framebuffer; otherwise lastFrame() keeps the previous picture.
        _frame = std::move(image);
    }
    _drawing = false;
    OpenGL::ExitContext(openGLContext(), kTagViewFrame);
}

QImage GLView::opaqueFrame(const QImage& frame)
{
    return frame.convertToFormat(QImage::Format_RGBX8888);
}

bool GLView::doGetWantsClicksOnObjects()
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[GLView doGetWantsClicksOnObjects]", className());
    return true;
}

void GLView::enableLightMapping()
{
    if (SceneNode* graph = sceneNode())
        graph->SetProperty(QStringLiteral("lightingMode"), 2);
}

void GLView::disableLightMapping()
{
    if (SceneNode* graph = sceneNode())
        graph->SetProperty(QStringLiteral("lightingMode"), 1);
}

bool GLView::isLightMappingEnabled() const
{
    SceneNode* graph = sceneNode();
    // A graph without the property reads as 1, so light mapping counts as off until
    // enableLightMapping sets 2.
    return graph && graph->GetProperty(QStringLiteral("lightingMode"), 1) == 2;
}

void GLView::fovValueDidChange()
{
    fw::logf("%s - ...", "-[GLView fovValueDidChange]");
    setNeedsDisplay(true);
}

void GLView::mouseDown(fw::Event*) { logDontForget("-[GLView mouseDown:]"); }
void GLView::mouseDragged(fw::Event*) { logDontForget("-[GLView mouseDragged:]"); }
void GLView::mouseUp(fw::Event*) { logDontForget("-[GLView mouseUp:]"); }
void GLView::keyDown(fw::Event*) { logDontForget("-[GLView keyDown:]"); }
void GLView::keyUp(fw::Event*) { logDontForget("-[GLView keyUp:]"); }
void GLView::flagsChanged(fw::Event*) { logDontForget("-[GLView flagsChanged:]"); }

namespace {
// Runs f inside the accessor already open, or else inside one that lives just for this call. f
// must not keep the reference, since its own accessor ends on return.
template <class F>
void withLiveOrOwnAccessor(IModelDocument* document, int reason, F&& f)
{
    if (AccessorDoc* live = GetCurrentAccessor()) {
        f(*live);
        return;
    }
    AccessorDoc own(document, reason, true);
    f(own);
}
}  // namespace

void GLView::scrollWheel(fw::Event* e)
{
    withLiveOrOwnAccessor(_document, AccessorReason::ScrollWheel, [&](AccessorDoc& a) {
        if (_navController)
            _navController->doScrollWheel(e, a);
    });
}

void GLView::magnifyWithEvent(fw::Event* e)
{
    withLiveOrOwnAccessor(_document, AccessorReason::Magnify, [&](AccessorDoc& a) {
        if (_navController)
            _navController->doZoom(e, a);
    });
}

void GLView::rotateWithEvent(fw::Event* e)
{
    withLiveOrOwnAccessor(_document, AccessorReason::Rotate, [&](AccessorDoc& a) {
        if (_navController)
            _navController->doRotate(e, a);
    });
}

SceneMouseEvent GLView::sceneMouseEvent(fw::Event* e) const
{
    SceneMouseEvent m;
    m.kind = e ? e->clickCount() : 0;
    const fw::Point p = e ? convertPointFromView(e->locationInWindow(), nullptr) : fw::Point();
    const double scale = viewBackingScale();
    // Bounds are y up from the lower left, as the viewport is.
    const fw::Point lowerLeft = isFlipped() ? fw::Point(p.x, bounds().size.height - p.y) : p;
    m.x = float(lowerLeft.x * scale);
    m.y = float(lowerLeft.y * scale);
    m.modifierFlags = e ? e->modifierFlagsOfEvent() : 0;
    return m;
}

void GLView::mouseDown_accessor(fw::Event* e, AccessorDoc& accessor)
{
    // The second press of a double click is reported first and then still handled as an ordinary
    // press.
    if (e && e->clickCount() == 2)
        mouseDoubleClicked_accessor(e, accessor);
    _mouseDown = true;
    _mouseDragged = false;
    _mouseMovedSinceMouseDown = false;
    // The press is kept twice: in view coordinates for the drag threshold, in window coordinates
    // for the click that mouseUp_accessor may send.
    _mouseDownPosition = e ? convertPointFromView(e->locationInWindow(), nullptr) : fw::Point();
    _mouseDownEventPosition = e ? e->locationInWindow() : fw::Point();
    if (_navController)
        _navController->doMouseDown(e, accessor);
    else
        fw::logf("%s - %@ == NULL", "-[GLView mouseDown:accessor:]", "navController");
}

void GLView::mouseDragged_accessor(fw::Event* e, AccessorDoc& accessor)
{
    if (SceneNode* graph = sceneNode())
        graph->OnMouseMove(sceneMouseEvent(e), getOverrideCameraNode(), _viewport);
    const fw::Point p = e ? convertPointFromView(e->locationInWindow(), nullptr) : fw::Point();
    const int dx = int(p.x - _mouseDownPosition.x), dy = int(p.y - _mouseDownPosition.y);
    // The offsets are cut to whole units, so 5.9 is still no drag and 6 starts one. Once started,
    // _mouseDragged lets later events through however small their offset.
    if (std::abs(dx) > 5 || std::abs(dy) > 5 || _mouseDragged) {
        _mouseDragged = true;
        _mouseMovedSinceMouseDown = true;
        if (fw::Ref<fw::Cursor> hand = fw::Cursor::closedHandCursor())
            hand->set();
        // The press point is given up here; the threshold no longer matters, and a click uses
        // _mouseDownEventPosition.
        _mouseDownPosition = fw::Point(frame().size.width / 2, frame().size.height / 2);
        if (_navController)
            _navController->doMouseDragged(e, accessor);
    }
}

void GLView::mouseUp_accessor(fw::Event* e, AccessorDoc& accessor)
{
    _mouseDown = false;
    // Movement below the drag threshold still ends as a click, sent before the controller hears of
    // the release. The controller gets the original event with its own location.
    if (!_mouseMovedSinceMouseDown && e) {
        // A click is where the button went down.
        fw::Ref<fw::Event> click = e->copyWithLocation(_mouseDownEventPosition);
        mouseClicked_accessor(click.get(), accessor);
    }
    if (_navController)
        _navController->doMouseUp(e, accessor);
    else
        fw::logf("%s - %@ == NULL", "-[GLView mouseUp:accessor:]", "_navController");
    if (fw::Ref<fw::Cursor> arrow = fw::Cursor::arrowCursor())
        arrow->set();
}

void GLView::mouseClicked_accessor(fw::Event* e, AccessorDoc&)
{
    if (!doGetWantsClicksOnObjects())
        return;
    if (SceneNode* graph = sceneNode())
        graph->OnMouseClick(sceneMouseEvent(e), nullptr, _viewport);
}

// The key handlers skip a null controller without logging, and doKeyDown's answer is not passed
// on.
void GLView::keyDown_accessor(fw::Event* e, AccessorDoc& accessor)
{
    if (_navController)
        _navController->doKeyDown(e, accessor);
}

void GLView::keyUp_accessor(fw::Event* e, AccessorDoc& accessor)
{
    if (_navController)
        _navController->doKeyUp(e, accessor);
}

void GLView::flagsChanged_accessor(fw::Event* e, AccessorDoc& accessor)
{
    if (_navController)
        _navController->doFlagsChanged(e, accessor);
}
