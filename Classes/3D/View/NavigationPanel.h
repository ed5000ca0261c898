#pragma once
// The navigation panel drawn over every 3D view: an invisible parent control that places its
// picture areas at the bottom of the view, fades the group in while the cursor is over the view
// (as its visibility object decides) and out when it leaves; the areas' common base (frame,
// background picture, shape hit test, tooltips, highlights); and the base of the areas that move
// the camera while the mouse is held, with the two drags they use.

#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/View/GCControl.h"
#include "Classes/3D/View/INavPanelControllers.h"
#include "Classes/Model/CameraManagers.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QString>

#include <memory>

class AccessorDoc;
class CameraRep;
class GCGLView;
class IModelDocument;
class INavPanelFocusController;
class INavPanelModeController;

namespace fw {
class View;
}

// Decides whether a panel shows for a cursor position in its view.
class INavVis : public fw::Object {
    FW_OBJECT(INavVis, fw::Object)
public:
    INavVis* init();  // refused: the class operations make them
    virtual bool visibleForViewPos(fw::Point p) = 0;
};

// Inside the view (half-open).
class SimpleNavVis : public INavVis {
    FW_OBJECT(SimpleNavVis, INavVis)
public:
    static fw::Ref<SimpleNavVis> navVis(GCGLView* glView);
    SimpleNavVis* initWithGLView(GCGLView* glView);
    bool visibleForViewPos(fw::Point p) override;

private:
    GCGLView* _glView = nullptr;  // not retained
};

// Inside the view while the selection holds something with meshes.
class InspectorNavVis : public INavVis {
    FW_OBJECT(InspectorNavVis, INavVis)
public:
    static fw::Ref<InspectorNavVis> navVis_document(GCGLView* glView, IModelDocument* document);
    bool visibleForViewPos(fw::Point p) override;
    bool _selectionIsValid();
    static bool _selectionIsValid(AccessorDoc& accessor);

private:
    IModelDocument* _document = nullptr;  // not retained
    GCGLView* _glView = nullptr;          // not retained
};

// What the main 3D view's panel asks of its document.
class INavVisDocument {
public:
    virtual ~INavVisDocument() = default;
    virtual fw::View* mainGLView() = 0;
    virtual fw::View* barContainer() = 0;  // the view holding the 3D bar
    virtual bool inGLNavigationDragging() = 0;
    virtual int toggleState2D3D() = 0;  // 0 plan and 3D, 1 plan alone, 2 3D alone
    virtual bool materialGalleryIsInDragSession() = 0;
    virtual bool libraryGalleryIsInDragSession() = 0;
};

// The application's answer for a document (its window, bar and galleries live above this layer).
class INavVisDocuments {
public:
    virtual ~INavVisDocuments() = default;
    virtual std::unique_ptr<INavVisDocument> navVisDocument(IModelDocument* document) = 0;
    static INavVisDocuments& absent();
};

// Over the main 3D view or its bar (or during a camera drag), unless the plan is shown alone,
// a gallery drag runs or the view is being resized.
class BuildingNavVis : public INavVis {
    FW_OBJECT(BuildingNavVis, INavVis)
public:
    static fw::Ref<BuildingNavVis> navVis(INavVisDocument* document);
    // The document's own, through the application.
    static fw::Ref<BuildingNavVis> navVisForDocument(IModelDocument* document);
    bool visibleForViewPos(fw::Point p) override;

private:
    INavVisDocument* _document = nullptr;  // not retained
    std::unique_ptr<INavVisDocument> _ownDocument;
};

// A navigation picture of the shared container: texture name and pixel size.
SharedOverlayImage navImage(const char* name);
// A tooltip text of the main string table.
QString navHint(const char* key);

class GCNavArea : public GCControl, public INavPanelControl {
    FW_OBJECT(GCNavArea, GCControl)
public:
    // As its mode controller sees it.
    void setActive(bool active) override { GCControl::setActive(active); }
    void doResign(AccessorDoc&) override {}
    void selectionDidChange(AccessorDoc&) override {}

    GCNavArea* init();  // refused: an area needs its picture
    GCNavArea* initWithTextureId_size(GLuint textureId, fw::Size size);
    fw::Rect bounds() const { return _bounds; }
    void updateOffset(fw::Point offset);

    virtual fw::Rect doGetDesiredFrame();
    virtual void doDrawNavAreaImages(RenderContext& context);
    virtual bool doGetPtInShape(fw::Point p);
    virtual void doConstructTooltips();
    virtual void doDestructTooltips();

    void prepareWithGLView(GCGLView* view, AccessorDoc* accessor) override;
    void unprepare() override;
    bool doGetHitByCursor(fw::Point p) override;
    int doGetSortOffset() override { return 101; }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext& context) override;

protected:
    // The camera of the accessor, or null.
    static CameraRep* cameraOf(AccessorDoc& accessor);
    // The point relative to the area's origin.
    fw::Point local(fw::Point p) const { return fw::Point(p.x - _bounds.origin.x, p.y - _bounds.origin.y); }
    // The point lies in a zone relative to the area's origin (half-open).
    bool inZone(fw::Point p, const fw::Rect& zone) const { return fw::pointInRect(local(p), zone); }
    // The point lies within the radius of a point given relative to the area's origin (squared
    // distance, single precision).
    bool withinRadius(fw::Point p, double cx, double cy, float radius) const;
    // False (after the log) without a host.
    bool tooltipHostOrLog(const char* operation) const;
    // Registers a rectangle relative to the area's origin and keeps its tag; removes a kept tag.
    void addTooltip(const fw::Rect& local, const QString& text, qint64& tag);
    void removeTooltip(qint64& tag);
    // Texturing on unit 0 with the texture bound, through the context's state cache.
    static void bindTexture(RenderContext& context, GLuint texture);
    // A whole picture at its size from a point, in backing pixels.
    void drawPicture(RenderContext& context, GLuint texture, fw::Point origin, fw::Size pictureSize);
    // Part of a picture over the same part of the area: the sub-rectangle in picture pixels from
    // the picture's bottom left.
    void drawSubRect(RenderContext& context, const SharedOverlayImage& image, const fw::Rect& sub, float alpha);

    fw::Rect _bounds;
    GLuint _bgTextureID = 1281;
    fw::Size _bgImageSize;
};

// Highlight strength per direction, each 0 to 1.
struct DirectionIntensity {
    float up = 0, down = 0, left = 0, right = 0;
};

class GCNavSlidingArea : public GCNavArea {
    FW_OBJECT(GCNavSlidingArea, GCNavArea)
public:
    GCNavSlidingArea* initWithModeController_textureId_size(INavPanelModeController* controller, GLuint textureId, fw::Size size);
    // The same with the picture of the shared container.
    GCNavSlidingArea* initWithModeController_picture(INavPanelModeController* controller, const char* picture);
    void resetSlidingParameters();
    // Ends whatever the area has begun (mouse-up, or the controller when the application resigns).
    void doResign(AccessorDoc& accessor) override;

    // Camera motions, sent to the accessor's camera with the area as owner.
    void beginMotion(CameraMotion motion, float intensity, AccessorDoc& accessor);
    void endMotion(CameraMotion motion, AccessorDoc& accessor);

    bool sliding() const { return _sliding; }
    int highlightedPart() const { return _highlightedPart; }
    const DirectionIntensity& intensity() const { return _intensity; }
    fw::Point areaPos() const { return _areaPos; }

protected:
    INavPanelModeController& modeController() const;
    // The common press: the drag bracket opens, sliding starts, the press is the first drag.
    void beginSliding(fw::Point p, AccessorDoc& accessor);
    // The pointer normalised to the frame: (0, 0) at the centre, -1 and +1 at the edges.
    fw::Point normalise(fw::Point p);
    // The four-way drag with axis snapping: the vertical motion (with the sign given) begins
    // before the horizontal one.
    void fourWayDrag(fw::Point p, AccessorDoc& accessor, CameraMotion horizontal, CameraMotion vertical, float verticalSign);
    // The single-axis drags: the component of the axis with its highlight and intensities.
    double verticalSlide(fw::Point p);
    double horizontalSlide(fw::Point p);
public:
    // The drag direction in degrees: 0 straight down, 90 right, 180 up, 270 left.
    static float directionDegrees(double ax, double ay);

protected:
    void drawDirectionHighlights(RenderContext& context, const SharedOverlayImage& image, const fw::Rect& up,
                                 const fw::Rect& down, const fw::Rect& left, const fw::Rect& right);

    INavPanelModeController* _modeController = nullptr;  // not retained
    DirectionIntensity _intensity;
    fw::Point _areaPos;
    int _highlightedPart = 0;
    bool _sliding = false;
};

// A circle dragged four ways (the walking, look and flying circles): within 44 points of its
// centre, the horizontal and the vertical component each driving one camera motion, the
// vertical one begun first and ended first; one tooltip over the whole frame.
class GCNavCircleArea : public GCNavSlidingArea {
    FW_OBJECT(GCNavCircleArea, GCNavSlidingArea)
public:
    struct Motions {
        CameraMotion horizontal;
        CameraMotion vertical;
        float verticalSign;  // -1: dragging up moves forward
    };
    GCNavCircleArea* initWithModeController_picture_highlight_tooltip_motions(INavPanelModeController* controller,
                                                                             const char* picture, const char* highlight,
                                                                             const char* tooltipKey, Motions motions);
    void mouseDown(fw::Point p, AccessorDoc& accessor) override;
    void mouseDragged(fw::Point p, AccessorDoc& accessor) override;
    void mouseUp(fw::Point, AccessorDoc& accessor) override { doResign(accessor); }
    void doResign(AccessorDoc& accessor) override;
    void doDrawNavAreaImages(RenderContext& context) override;
    bool doGetPtInShape(fw::Point p) override;
    void doConstructTooltips() override;
    void doDestructTooltips() override;
    QString tooltipString() const { return _tooltipString; }

private:
    const char* _highlightPicture = "";
    Motions _motions{CameraMotion::RotateY_pos, CameraMotion::StraveZ_pos, -1.0f};
    qint64 _tooltipTag = -1;
    QString _tooltipString;
};

class GCNavPanel : public GCControl {
    FW_OBJECT(GCNavPanel, GCControl)
public:
    GCNavPanel* init();  // refused: a panel needs its position and visibility
    GCNavPanel* initWithPositionMode_navVis(int positionMode, INavVis* navVis);
    virtual void constructSubControls(AccessorDoc* accessor);
    virtual void deconstructSubControls();
    void updateVisibilityWithCursorPosInView(fw::Point p);
    fw::Size calculateSize();
    fw::Point calculateOffset();
    int positionMode() const { return _positionMode; }
    bool underCursor() const { return _underCursor; }
    std::vector<GCNavArea*> areas() const;

    void prepareWithGLView(GCGLView* view, AccessorDoc* accessor) override;
    void unprepare() override;
    void mouseDown(fw::Point p, AccessorDoc&) override { updateVisibilityWithCursorPosInView(p); }
    void mouseDragged(fw::Point, AccessorDoc&) override {}
    void mouseUp(fw::Point p, AccessorDoc&) override { updateVisibilityWithCursorPosInView(p); }
    void forwardMouseMoved(fw::Point p, AccessorDoc&) override { updateVisibilityWithCursorPosInView(p); }
    void doViewSizeDidChange(fw::Size size) override;
    bool doGetHitByCursor(fw::Point) override { return false; }
    int doGetSortOffset() override { return 100; }
    bool doGetWantsMouseMovedEvents() override { return true; }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext&) override {}

private:
    int _positionMode = 1;
    fw::Ref<INavVis> _navVis;
    bool _underCursor = false;
};

class GCNavPanelWalk : public GCNavPanel {
    FW_OBJECT(GCNavPanelWalk, GCNavPanel)
public:
    GCNavPanelWalk* initWithPositionMode_navVis_controller(int positionMode, INavVis* navVis, INavPanelModeController* controller);
    void constructSubControls(AccessorDoc* accessor) override;
    void deconstructSubControls() override;

private:
    INavPanelModeController* _modeController = nullptr;  // not retained
};

class GCNavPanelFly : public GCNavPanel {
    FW_OBJECT(GCNavPanelFly, GCNavPanel)
public:
    GCNavPanelFly* initWithPositionMode_navVis_controller(int positionMode, INavVis* navVis, INavPanelModeController* controller);
    void constructSubControls(AccessorDoc* accessor) override;
    void deconstructSubControls() override;

private:
    INavPanelModeController* _modeController = nullptr;  // not retained
};

class GCNavPanelFocus : public GCNavPanel {
    FW_OBJECT(GCNavPanelFocus, GCNavPanel)
public:
    GCNavPanelFocus* initWithPositionMode_navVis_controller(int positionMode, INavVis* navVis, INavPanelFocusController* controller);
    void constructSubControls(AccessorDoc* accessor) override;
    void deconstructSubControls() override;

private:
    INavPanelFocusController* _focusController = nullptr;  // not retained
};
