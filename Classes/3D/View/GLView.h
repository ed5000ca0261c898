#pragma once
// The two view classes under every 3D view. OpenGLView owns the view's GL context, which shares
// textures and buffers with the process-wide global context (the one pixel format of the
// system). GLView binds the view to a scene and a navigation controller, keeps viewport and
// projection, brackets every frame with the GL context lock and a render context, and turns
// mouse and key events into calls of the navigation controller and pointer messages of the
// scene graph, each inside an accessor.
//
// A frame is drawn into a framebuffer of the view's backing size in the view's own context and
// read back into the picture the view shows; the window's widgets then paint it like any view.

#include "Classes/3D/Scene/SceneMouseEvent.h"
#include "Classes/Base/pilRectangle.h"
#include "Platform/GL/GLContext.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/View.h"

#include <QtGui/QImage>
#include <memory>

class AccessorDoc;
class IModelDocument;
class ObjectNode;
class QOpenGLFramebufferObject;
class RenderContext;
class Scene;
class SceneNode;

// Receives every mouse, key and gesture event of a 3D view (the walk, fly and focus navigation).
class INavController {
public:
    virtual ~INavController() = default;
    virtual void doMouseDown(fw::Event* event, AccessorDoc& accessor) = 0;
    virtual void doMouseDragged(fw::Event* event, AccessorDoc& accessor) = 0;
    virtual void doMouseUp(fw::Event* event, AccessorDoc& accessor) = 0;
    virtual bool doKeyDown(fw::Event* event, AccessorDoc& accessor) = 0;  // the key was consumed
    virtual void doKeyUp(fw::Event* event, AccessorDoc& accessor) = 0;
    virtual void doFlagsChanged(fw::Event* event, AccessorDoc& accessor) = 0;
    virtual void doRotate(fw::Event* event, AccessorDoc& accessor) = 0;
    virtual void doZoom(fw::Event* event, AccessorDoc& accessor) = 0;
    virtual void doScrollWheel(fw::Event* event, AccessorDoc& accessor) = 0;
    virtual void glViewWillResignFirstResponder(AccessorDoc& accessor) = 0;
};

class OpenGLView : public fw::View {
    FW_OBJECT(OpenGLView, fw::View)
public:
    OpenGLView();
    ~OpenGLView() override;
    void initWithFrame(const fw::Rect& frame) override;
    fw::GLContext* openGLContext() const { return _glContext.get(); }
    bool isOpaque() const override { return true; }

private:
    fw::Ref<fw::GLContext> _glContext;
};

class GLView : public OpenGLView {
    FW_OBJECT(GLView, OpenGLView)
public:
    GLView();
    ~GLView() override;
    void initWithFrame(const fw::Rect& frame) override;  // refused: the view needs its controller
    GLView* initWithFrame_navController(const fw::Rect& frame, INavController* navController);

    void setScene(Scene* scene);
    Scene* scene() const { return _scene; }
    IModelDocument* document() const { return _document; }
    void setDocument(IModelDocument* document) { _document = document; }
    SceneNode* sceneNode() const;
    ObjectNode* getOverrideCameraNode() const;
    INavController* navController() const { return _navController; }
    void setNavController(INavController* navController) { _navController = navController; }
    const pilRectangle<int>& viewport() const { return _viewport; }
    const double* lastProjectionMatrix() const { return _lastProjectionMatrix; }

    // Viewport: the frame size (a zero height counts as 1) times the backing scale.
    void setupGLView();
    void setup2DView();
    void sizeDidChange();
    void setFrame(const fw::Rect& frame) override;
    double viewBackingScale() const;

    // The frame bracket: the GL lock is held from beginDraw to endDraw.
    std::unique_ptr<RenderContext> beginDraw(AccessorDoc* accessor);
    void drawRect_internal(RenderContext& context);
    void endDraw(std::unique_ptr<RenderContext> context);
    // The picture of the last frame, in backing pixels, top row first.
    const QImage& lastFrame() const { return _frame; }
    // The scene nodes the last frame drew (those its rooms and culling did not leave out).
    int lastFrameDrawnNodes() const { return _frameDrawnNodes; }
    // The draw calls of meshes in the last frame (a merged batch is one).
    int lastFrameDrawCalls() const { return _frameDrawCalls; }
    // The frame as the window shows it: the 3D view is opaque, so what a translucent wall left
    // in the frame's alpha must not let the window behind show through.
    static QImage opaqueFrame(const QImage& frame);
    bool isDrawing() const { return _drawing; }

    virtual int doGetARSMode() { return 0; }
    // Whether the frame draws the lights' lens flares (their occlusion test needs the scene's
    // whole picking tree at the first frame).
    virtual bool doGetDrawsLensFlares() const { return true; }
    virtual bool doGetWantsClicksOnObjects();
    void enableLightMapping();
    void disableLightMapping();
    bool isLightMappingEnabled() const;
    void fovValueDidChange();
    virtual void documentWillClose() {}

    // The plain handlers need an accessor; the overlay view opens it.
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    void keyDown(fw::Event* e) override;
    void keyUp(fw::Event* e) override;
    void flagsChanged(fw::Event* e) override;
    void scrollWheel(fw::Event* e) override;
    void magnifyWithEvent(fw::Event* e) override;
    void rotateWithEvent(fw::Event* e) override;  // the touchpad's rotate gesture

    virtual void mouseDown_accessor(fw::Event* e, AccessorDoc& accessor);
    virtual void mouseDragged_accessor(fw::Event* e, AccessorDoc& accessor);
    virtual void mouseUp_accessor(fw::Event* e, AccessorDoc& accessor);
    virtual void mouseClicked_accessor(fw::Event* e, AccessorDoc& accessor);
    virtual void mouseDoubleClicked_accessor(fw::Event*, AccessorDoc&) {}
    virtual void keyDown_accessor(fw::Event* e, AccessorDoc& accessor);
    virtual void keyUp_accessor(fw::Event* e, AccessorDoc& accessor);
    virtual void flagsChanged_accessor(fw::Event* e, AccessorDoc& accessor);

    // The pointer record of an event: its location in backing pixels from the lower left.
    SceneMouseEvent sceneMouseEvent(fw::Event* e) const;
    bool mouseIsDown() const { return _mouseDown; }
    bool mouseDragStarted() const { return _mouseDragged; }

protected:
    IModelDocument* _document = nullptr;  // not retained
    Scene* _scene = nullptr;              // not retained
    INavController* _navController = nullptr;
    double _lastProjectionMatrix[16] = {};
    pilRectangle<int> _viewport;
    bool _mouseDown = false;
    bool _mouseDragged = false;
    bool _mouseMovedSinceMouseDown = false;
    fw::Point _mouseDownPosition;
    fw::Point _mouseDownEventPosition;

private:
    void _ensureFramebuffer(int width, int height);
    std::unique_ptr<QOpenGLFramebufferObject> _framebuffer;
    QImage _frame;
    int _frameDrawnNodes = 0;
    int _frameDrawCalls = 0;
    bool _drawing = false;
};
