#pragma once
// A drawing destination with its graphics state: a view's painter, an image's pixels or a PDF page.
//
// Coordinates: user space maps through the current transform (CTM) onto the context's base space,
// which is y-up with its origin at the bottom left unless the context is flipped (then y-down from the
// top left, like the painter underneath). All drawing of paths, images and text goes through the
// context at the top of the current-context stack (one stack per thread).

#include "Platform/Core/Object.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QRect>

class QPainter;
class QPainterPath;
class QImage;
class QBrush;
class QPaintDevice;

namespace fw {

class BezierPath;
class Image;
class Shadow;

enum class CompositingOperation {
    Clear,
    Copy,
    SourceOver,
    SourceIn,
    SourceOut,
    SourceAtop,
    DestinationOver,
    DestinationIn,
    DestinationOut,
    DestinationAtop,
    XOR,
    PlusDarker,
    PlusLighter,
    // Blend modes.
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    SoftLight,
    HardLight,
    Difference,
    Exclusion,
    Hue,
    Saturation,
    Color,
    Luminosity,
};

enum class ImageInterpolation { Default, None, Low, Medium, High };

class GraphicsContext : public Object {
    FW_OBJECT(GraphicsContext, Object)
public:
    enum class Kind { Painter, Image, PDF };

    // Over a painter that its owner (a widget host, a printer) keeps active while the context is used.
    // The painter's transform at this call is the base space's origin; unless flipped, y runs up from
    // the bottom edge at height. isDrawingToScreen is what drawingToScreen says (false for a printer's).
    static Ref<GraphicsContext> graphicsContextWithPainter(QPainter* painter, bool flipped, double height,
                                                           bool drawingToScreen = true);
    // Over an image's pixels: its point size spans its pixel size, y-up unless flipped.
    // The pixels are written while the context draws; finish() (or the last release) ends it.
    static Ref<GraphicsContext> graphicsContextWithImage(const Ref<Image>& image, bool flipped);

    // The current-context stack of this thread.
    static GraphicsContext* currentContext();
    // The current context, or null after logging "<operation> - no current graphics context".
    static GraphicsContext* currentContextOrLog(const char* operation);
    static void pushContext(const Ref<GraphicsContext>& context);
    static void popContext();  // logs when the stack is empty
    static void setCurrentContext(const Ref<GraphicsContext>& context);  // replaces the top (pushes when empty)
    static int contextStackDepth();
    // Save and restore the current context's state.
    static void saveGraphicsState();
    static void restoreGraphicsState();

    GraphicsContext();
    ~GraphicsContext() override;

    Kind kind() const { return kind_; }
    bool isFlipped() const { return flipped_; }
    bool isDrawingToScreen() const { return kind_ == Kind::Painter && toScreen_; }
    // Size of the base space (points) and of the device (pixels).
    Size baseSize() const { return baseSize_; }

    // The graphics state: colours, compositing, alpha, antialiasing, interpolation, pattern phase,
    // shadow, fill pattern, transform and clip. A restore without a matching save logs and does nothing.
    void saveState();
    void restoreState();
    int stateDepth() const;

    // Transforms (user space onto the base space).
    void concatCTM(const AffineTransform& t);
    void setCTM(const AffineTransform& t);
    AffineTransform currentTransform() const;
    void translateCTM(double x, double y);
    void scaleCTM(double sx, double sy);
    void rotateCTM(double degrees);
    // User space onto the pixels of the device.
    AffineTransform deviceTransform() const;

    void setFillColor(const fw::Color& c);
    fw::Color fillColor() const;
    void setStrokeColor(const fw::Color& c);
    fw::Color strokeColor() const;
    void setCompositingOperation(CompositingOperation op);
    CompositingOperation compositingOperation() const;
    void setAlpha(double alpha);  // multiplies every drawing's opacity
    double alpha() const;
    void setShouldAntialias(bool on);
    bool shouldAntialias() const;
    void setImageInterpolation(ImageInterpolation i);
    ImageInterpolation imageInterpolation() const;
    // Where pattern tiles start, in base space.
    void setPatternPhase(const Point& phase);
    Point patternPhase() const;
    // Fills paint this image tiled (from the pattern phase, cell size = the image's point size in user
    // space) instead of the fill colour, until a fill colour is set or the pattern is cleared with null.
    void setFillPatternImage(const Ref<Image>& tile);
    // Drawing casts this shadow (copied; null clears). Offsets and blur are in base units, y up.
    void setShadow(const Shadow* shadow);
    bool hasShadow() const;

    // Clipping (in user space at the time of the call).
    void clipToPath(const BezierPath& path);
    void clipToRect(const Rect& r);
    void replaceClipWithPath(const BezierPath& path);
    void resetClip();
    Rect clipBoundingBox() const;  // in user space; the whole base space when unclipped

    // Drawing.
    void fillPath(const BezierPath& path);
    void strokePath(const BezierPath& path);
    void fillRect(const Rect& r);  // with the fill colour and the context's operation
    void fillRectUsingOperation(const Rect& r, CompositingOperation op);
    void strokeRect(const Rect& r, double lineWidth);
    // Draws part of an image (source rect in the image's points, zero rect = all) into a user-space rect.
    // An unflipped image has its top row at the rect's maximum y, a flipped one at its minimum y.
    void drawImage(const Image& image, const Rect& destRect, const Rect& sourceRect, CompositingOperation op,
                   double fraction);
    // Fills the area with a Qt brush given in user space (gradients use this).
    void fillAreaWithBrush(const QPainterPath& userArea, const QBrush& brush);
    // Low-level: runs a paint function with the painter set up for user space, the state's compositing,
    // alpha, antialiasing and shadow. All other drawing goes through here.
    void paint(const std::function<void(QPainter&)>& draw);
    // The same for a drawing known to stay within userBounds (lets shadows and blends work on less).
    void paint(const std::function<void(QPainter&)>& draw, const Rect& userBounds);
    // Whether paint uses the bounds (a shadow or a blend drawn through a layer); else they may be left out.
    bool paintNeedsBounds() const;
    // The same as paint for a drawing that sets the pen, brush and font it uses and changes no other
    // painter setting but the transform: such drawings in a row share one save of the painter, and
    // only the parts of the state that changed are applied again (a plan makes thousands of them).
    void paintInRun(const std::function<void(QPainter&)>& draw, const Rect* userBounds = nullptr);

    // The same for a drawing whose function owns what it draws (no references to the caller's
    // locals): a recording context keeps it, to run later on another thread. reach is the box in
    // user space that it may touch (userBounds, when given, bound it for a shadow or a blend).
    void paintOwned(std::function<void(QPainter&)> draw, const Rect* userBounds, bool inRun, const Rect& reach);
    // Whether drawings are kept instead of painted now (inside drawInBands).
    bool isRecording() const { return recording_ != nullptr; }

    // Draws what draw draws into the current context, the rows of its pixels cut into bands that
    // threads of Qt's global pool paint at once: draw runs first on the calling thread with every
    // drawing kept (with the state it was made in; nothing of the caller's is touched later), then
    // each band paints the drawings that reach it into its own rows, and the caller waits for them.
    // The pixels are those draw paints itself, but that a line or an edge crossing a band's edge
    // may come out a level off along it (Qt steps a line clipped at the band from where it enters).
    // One band, or a context that is no image's, pixmap's or widget's (PDF, printing, an open
    // transparency layer, a scaled screen) draws in place. A context over a painter of a widget or
    // pixmap is drawn into a clear image of the device's size whose clip's box is then laid on it:
    // the same pixels where the drawing paints its background first, as a view does.
    static void drawInBands(int bands, const std::function<void()>& draw);
    // The bands for a frame: as many as the pool has threads, at least one, at most eight.
    static int bandCount();
    // Where the last frame this thread drew in bands spent its time (ms): recording it, painting
    // the bands (the clock from the recording's end to the last band's end, and the bands' threads'
    // CPU time summed), dropping what was kept; the drawings kept and how many times bands painted
    // them (a drawing reaching two bands is painted twice), and how many threads painted. Zero
    // bands: the last frame was drawn in place.
    struct BandedFrame {
        int bands = 0, threads = 0;
        double recording = 0, painting = 0, bandsCPU = 0, dropping = 0;
        size_t kept = 0, painted = 0;
    };
    static BandedFrame lastBandedFrame();

    // Transparency layers: drawing until the end goes into a clear layer that is then composited once
    // with the alpha, operation and shadow in force at the begin. Ends beyond the begins log.
    void beginTransparencyLayer();
    void endTransparencyLayer();
    int transparencyLayerDepth() const;

    // The colour at a user-space point of what has been drawn (clear outside the device).
    fw::Color readPixel(const Point& p);

    void flush();
    // Ends drawing; later drawing logs once and does nothing.
    void finish();
    bool isFinished() const { return finished_; }

    // Internal: the painter drawing now (a transparency layer's while one is open).
    QPainter* painter() const;

    struct State;

protected:
    friend class PDFContext;
    struct Recording;
    struct Kept;
    void setUp(QPainter* painter, Kind kind, bool flipped, const Size& baseSize, double scaleX, double scaleY);
    void attachOwnedPainter(std::unique_ptr<QPainter> painter, std::unique_ptr<QImage> keepAlive = {});

private:
    bool usable(const char* operation) const;
    // Ends the run of plain drawings open on the painter (restores the painter's save).
    void endRun();
    static void endThreadRun();
    // target: the painter drawn into (a band's rows clip it), not a shape's image.
    void applyState(QPainter& p, double originX = 0, double originY = 0, bool target = true) const;
    void paintWithin(const std::function<void(QPainter&)>& draw, const Rect* userBounds);
    void drawWithShadow(const std::function<void(QPainter&)>& draw, const Rect* userBounds);
    QPainter* basePainter_ = nullptr;
    std::unique_ptr<QPainter> ownedPainter_;
    Ref<Image> targetImage_;
    Kind kind_ = Kind::Painter;
    bool flipped_ = false;
    bool finished_ = false;
    bool toScreen_ = true;
    Size baseSize_;
    double scaleX_ = 1, scaleY_ = 1;
    std::unique_ptr<QTransform> baseTransform_;  // base space onto the painter's device
    std::vector<State> states_;                  // states_.back() is the current one
    std::vector<QPainterPath> ownerClips_;       // the painter owner's clip, in device coordinates
    struct Layer;
    std::vector<std::unique_ptr<Layer>> layers_;
    unsigned clipStamps_ = 0;  // each clip set gets a new stamp: equal stamps, equal clips
    struct Run;
    std::unique_ptr<Run> run_;
    // The state's composition, opacity and hints; within a run, only those that differ from what
    // the run has applied, which it then records.
    static void applySettings(QPainter& p, const State& s, Run* applied);
    // Banded drawing: where the painter's device starts in the frame's device coordinates, the
    // frame's device rectangle (shadows and layers reach across bands in it), what is kept.
    QPoint painterOrigin() const;
    QRect painterArea() const;
    void record(Kept& kept, const Rect* userBounds, bool inRun, QRectF deviceBox);  // kept: the recording's newest
    QRectF deviceBoxOf(const Rect& user) const;
    Ref<GraphicsContext> bandContext(QImage* frame, const QPoint& origin, const QRect& rows) const;
    size_t paintKept(const Recording& recording, const QRect& rows);  // answers the drawings painted
    static std::vector<int> bandTops(const Recording& recording, const QRect& area, int n);
    QPoint deviceOrigin_;
    QRect bandClip_;  // a band's rows, in the frame's device coordinates
    QRect frameRect_;
    std::unique_ptr<Recording> recording_;
};

// Makes a context current for a scope.
class GraphicsContextScope {
public:
    explicit GraphicsContextScope(const Ref<GraphicsContext>& context) { GraphicsContext::pushContext(context); }
    ~GraphicsContextScope() { GraphicsContext::popContext(); }
    GraphicsContextScope(const GraphicsContextScope&) = delete;
    GraphicsContextScope& operator=(const GraphicsContextScope&) = delete;
};

}  // namespace fw
