#include "Platform/Graphics/GraphicsContext.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/Graphics/Painting.h"

#include <QtGui/QImage>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <optional>
#include <variant>

namespace fw {

FW_DEFINE_CLASS(GraphicsContext, Object, NotArchivable)

struct GraphicsContext::State {
    fw::Color fill = fw::Color::blackColor();
    fw::Color stroke = fw::Color::blackColor();
    CompositingOperation op = CompositingOperation::SourceOver;
    double alpha = 1;
    bool antialias = true;
    ImageInterpolation interpolation = ImageInterpolation::Default;
    Point patternPhase;
    Ref<Image> pattern;
    bool hasShadow = false;
    Size shadowOffset;
    double shadowBlur = 0;
    fw::Color shadowColor;
    AffineTransform ctm;
    std::vector<QPainterPath> clips;  // in device coordinates, intersected in order
    unsigned clipStamp = 0;
};

// What a run of plain drawings has applied to the painter since its save.
struct GraphicsContext::Run {
    QPainter* painter = nullptr;
    GraphicsContext** slot = nullptr;  // the opening thread's context in a run
    unsigned clipStamp = 0;
    CompositingOperation op = CompositingOperation::SourceOver;
    double alpha = 1;
    bool antialias = true;
    bool smooth = true;
};

struct GraphicsContext::Layer {
    std::unique_ptr<QImage> image;
    std::unique_ptr<QPainter> painter;
    State stateAtBegin;
    size_t stateDepth = 0;
    QRect area;  // what the image covers, in the frame's device coordinates
};

// A drawing kept by a recording context: what it draws, in the state it was made in, and the box of
// the frame's device it may reach.
// Made where it is kept (it never moves), so that a frame's thousands of fills and strokes take no
// allocation of their own.
struct GraphicsContext::Kept {
    enum class Kind { Draw, BeginLayer, EndLayer } kind = Kind::Draw;
    // What it paints: the path filled in a colour or with a brush, stroked with a pen, or a
    // drawing of its own.
    std::variant<std::monostate, QColor, QBrush, QPen, std::function<void(QPainter&)>> paints;
    QPainterPath path;
    bool hasPath = false;
    // Keeps the Bezier path's own Qt path for this drawing alone while it is kept.
    std::optional<BezierPath::Drawing> drawing;
    bool inRun = false;
    bool hasBounds = false;
    Rect userBounds;
    QRect device;  // null: everywhere
    State state;   // without its clips (clipSet) and pattern (taken into what it paints)
    size_t clipSet = 0;
    size_t index = 0;  // in the recording

    Kept() = default;
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    // A path filled and then stroked (a wall, a room) is kept once: the second drawing paints the
    // first one's Qt path (it holds the path's own for both), which Qt then works out once.
    void keepPath(const BezierPath& p, const Kept* last)
    {
        if (last && last->drawing && last->drawing->drawsOwnPathOf(p)) {
            path = last->path;
        } else {
            drawing.emplace(p);
            path = drawing->path();
        }
        hasPath = true;
    }
    void paint(QPainter& p) const
    {
        if (const auto* color = std::get_if<QColor>(&paints)) {
            p.fillPath(path, *color);
        } else if (const auto* brush = std::get_if<QBrush>(&paints)) {
            p.fillPath(path, *brush);
        } else if (const auto* pen = std::get_if<QPen>(&paints)) {
            p.setPen(*pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        } else if (const auto* own = std::get_if<std::function<void(QPainter&)>>(&paints)) {
            (*own)(p);
        }
    }
};

struct GraphicsContext::Recording {
    // The drawings, made in place in blocks that never move: a frame keeps thousands, which take
    // no allocation each then.
    static constexpr size_t BlockSize = 64;
    std::vector<std::unique_ptr<Kept[]>> blocks;
    size_t count = 0;
    Kept& add()
    {
        if (count % BlockSize == 0)
            blocks.push_back(std::make_unique<Kept[]>(BlockSize));
        Kept& k = blocks.back()[count % BlockSize];
        k.index = count++;
        boxes.emplace_back();
        return k;
    }
    const Kept& at(size_t i) const { return blocks[i / BlockSize][i % BlockSize]; }
    // The drawing that last kept a Bezier path, and that path.
    const BezierPath* lastPath = nullptr;
    size_t lastPathKept = 0;
    const Kept* lastKeptOf(const BezierPath& p) const { return lastPath == &p ? &at(lastPathKept) : nullptr; }
    void keptPath(const BezierPath& p, const Kept& k)
    {
        lastPath = &p;
        lastPathKept = k.index;
    }
    // What a band walks to find its drawings, in order, without reading the drawings themselves.
    struct Box {
        QRect device;  // null: everywhere
        Kept::Kind kind = Kept::Kind::Draw;
    };
    std::vector<Box> boxes;
    std::vector<std::vector<QPainterPath>> clipSets;
    unsigned lastClipStamp = 0;
    std::vector<size_t> layerDepths;  // the state depth inside each layer begun and not ended
    // Qt works out what it draws of a path (its vector form, its box) into the path's shared data,
    // unguarded, the first time it draws it; afterwards drawing only reads it. So the first band to
    // paint a kept drawing (or to clip to a kept clip) has Qt work its path out, drawing nothing,
    // under the path's turn (one of 64 locks by the data's address: two drawings may share a
    // path), and every band then paints it at once. A copy of its own for each band would lose
    // what the path knows of its shape, and Qt may then fill it a level off at its edges.
    mutable std::array<std::mutex, 64> pathTurns;
    std::unique_ptr<std::atomic<bool>[]> keptWorkedOut;   // per drawing
    std::unique_ptr<std::atomic<bool>[]> clipsWorkedOut;  // per clip set
    std::mutex& turnOf(const QPainterPath& path) const
    {
        static_assert(sizeof(QPainterPath) == sizeof(void*), "a Qt path is its shared data's pointer");
        std::uintptr_t data = 0;
        std::memcpy(&data, &path, sizeof data);
        return pathTurns[(data >> 4) % pathTurns.size()];
    }
};

namespace {

thread_local std::vector<Ref<GraphicsContext>> contextStack;
// The context of this thread whose run of plain drawings is open, if any: at most one at a time,
// so that no other drawing meets a painter set up by a run.
thread_local GraphicsContext* contextInRun = nullptr;

// Logs a line once per distinct text (what resetLogOnce forgets, as every once-logged line).
void logOnce(const QString& line) { fw::logOnce(line, line); }

}  // namespace

QPainter::CompositionMode qtCompositionMode(CompositingOperation op, bool* exact)
{
    using M = QPainter::CompositionMode;
    if (exact)
        *exact = true;
    switch (op) {
    case CompositingOperation::Clear: return M::CompositionMode_Clear;
    case CompositingOperation::Copy: return M::CompositionMode_Source;
    case CompositingOperation::SourceOver: return M::CompositionMode_SourceOver;
    case CompositingOperation::SourceIn: return M::CompositionMode_SourceIn;
    case CompositingOperation::SourceOut: return M::CompositionMode_SourceOut;
    case CompositingOperation::SourceAtop: return M::CompositionMode_SourceAtop;
    case CompositingOperation::DestinationOver: return M::CompositionMode_DestinationOver;
    case CompositingOperation::DestinationIn: return M::CompositionMode_DestinationIn;
    case CompositingOperation::DestinationOut: return M::CompositionMode_DestinationOut;
    case CompositingOperation::DestinationAtop: return M::CompositionMode_DestinationAtop;
    case CompositingOperation::XOR: return M::CompositionMode_Xor;
    case CompositingOperation::PlusDarker: return M::CompositionMode_Multiply;
    case CompositingOperation::PlusLighter: return M::CompositionMode_Plus;
    case CompositingOperation::Multiply: return M::CompositionMode_Multiply;
    case CompositingOperation::Screen: return M::CompositionMode_Screen;
    case CompositingOperation::Overlay: return M::CompositionMode_Overlay;
    case CompositingOperation::Darken: return M::CompositionMode_Darken;
    case CompositingOperation::Lighten: return M::CompositionMode_Lighten;
    case CompositingOperation::ColorDodge: return M::CompositionMode_ColorDodge;
    case CompositingOperation::ColorBurn: return M::CompositionMode_ColorBurn;
    case CompositingOperation::SoftLight: return M::CompositionMode_SoftLight;
    case CompositingOperation::HardLight: return M::CompositionMode_HardLight;
    case CompositingOperation::Difference: return M::CompositionMode_Difference;
    case CompositingOperation::Exclusion: return M::CompositionMode_Exclusion;
    case CompositingOperation::Hue:
    case CompositingOperation::Saturation:
    case CompositingOperation::Color:
    case CompositingOperation::Luminosity:
        break;
    }
    if (exact)
        *exact = false;
    return M::CompositionMode_SourceOver;
}

bool isNonSeparableBlend(CompositingOperation op)
{
    return op == CompositingOperation::Hue || op == CompositingOperation::Saturation
        || op == CompositingOperation::Color || op == CompositingOperation::Luminosity;
}

// ---------------------------------------------------------------------------
// The stack.

GraphicsContext* GraphicsContext::currentContext()
{
    return contextStack.empty() ? nullptr : contextStack.back().get();
}

GraphicsContext* GraphicsContext::currentContextOrLog(const char* operation)
{
    GraphicsContext* c = currentContext();
    if (!c)
        logOnce(QStringLiteral("%1 - no current graphics context").arg(QLatin1String(operation)));
    return c;
}

void GraphicsContext::endThreadRun()
{
    if (contextInRun)
        contextInRun->endRun();
}

void GraphicsContext::endRun()
{
    if (!run_)
        return;
    if (run_->painter->isActive())
        run_->painter->restore();
    if (*run_->slot == this)
        *run_->slot = nullptr;
    run_.reset();
}

void GraphicsContext::pushContext(const Ref<GraphicsContext>& context)
{
    endThreadRun();
    if (!context) {
        log(QStringLiteral("GraphicsContext::pushContext - null context"));
        return;
    }
    contextStack.push_back(context);
}

void GraphicsContext::popContext()
{
    endThreadRun();
    if (contextStack.empty()) {
        log(QStringLiteral("GraphicsContext::popContext - the context stack is empty"));
        return;
    }
    contextStack.pop_back();
}

void GraphicsContext::setCurrentContext(const Ref<GraphicsContext>& context)
{
    endThreadRun();
    if (contextStack.empty())
        pushContext(context);
    else if (context)
        contextStack.back() = context;
    else
        contextStack.pop_back();
}

int GraphicsContext::contextStackDepth() { return int(contextStack.size()); }

void GraphicsContext::saveGraphicsState()
{
    if (GraphicsContext* c = currentContextOrLog("GraphicsContext::saveGraphicsState"))
        c->saveState();
}

void GraphicsContext::restoreGraphicsState()
{
    if (GraphicsContext* c = currentContextOrLog("GraphicsContext::restoreGraphicsState"))
        c->restoreState();
}

// ---------------------------------------------------------------------------
// Making contexts.

GraphicsContext::GraphicsContext() : baseTransform_(std::make_unique<QTransform>()) { states_.emplace_back(); }

GraphicsContext::~GraphicsContext()
{
    endRun();
    layers_.clear();
    if (ownedPainter_ && ownedPainter_->isActive())
        ownedPainter_->end();
}

void GraphicsContext::setUp(QPainter* painter, Kind kind, bool flipped, const Size& baseSize, double scaleX,
                            double scaleY)
{
    basePainter_ = painter;
    kind_ = kind;
    flipped_ = flipped;
    baseSize_ = baseSize;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    const QTransform owner = painter ? painter->transform() : QTransform();
    QTransform base = flipped ? QTransform::fromScale(scaleX, scaleY)
                              : QTransform(scaleX, 0, 0, -scaleY, 0, baseSize.height * scaleY);
    *baseTransform_ = base * owner;
    states_.assign(1, State());
    ownerClips_.clear();
    if (painter && painter->hasClipping()) {
        // The owner's clip stays in force under ours.
        ownerClips_.push_back(owner.map(painter->clipPath()));
    }
    states_.back().clips = ownerClips_;
    states_.back().clipStamp = ++clipStamps_;
    const QPaintDevice* d = painter ? painter->device() : nullptr;
    frameRect_ = QRect(0, 0, d ? d->width() : 0, d ? d->height() : 0);
}

void GraphicsContext::attachOwnedPainter(std::unique_ptr<QPainter> painter, std::unique_ptr<QImage>)
{
    ownedPainter_ = std::move(painter);
    basePainter_ = ownedPainter_.get();
}

Ref<GraphicsContext> GraphicsContext::graphicsContextWithPainter(QPainter* painter, bool flipped, double height,
                                                                 bool drawingToScreen)
{
    endThreadRun();  // a run of another context may have the painter set up
    auto c = make<GraphicsContext>();
    c->toScreen_ = drawingToScreen;
    if (!painter || !painter->isActive()) {
        log(QStringLiteral("GraphicsContext::graphicsContextWithPainter - the painter is not active"));
        c->finished_ = true;
        return c;
    }
    const QPaintDevice* d = painter->device();
    const double w = d ? d->width() : 0;
    c->setUp(painter, Kind::Painter, flipped, Size(w, height), 1, 1);
    return c;
}

Ref<GraphicsContext> GraphicsContext::graphicsContextWithImage(const Ref<Image>& image, bool flipped)
{
    auto c = make<GraphicsContext>();
    if (!image || !image->isValid()) {
        log(QStringLiteral("GraphicsContext::graphicsContextWithImage - no image to draw into"));
        c->finished_ = true;
        return c;
    }
    c->targetImage_ = image;
    auto p = std::make_unique<QPainter>(&image->mutableQImage());
    QPainter* raw = p.get();
    c->attachOwnedPainter(std::move(p));
    const Size s = image->size();
    const double sx = s.width > 0 ? image->pixelsWide() / s.width : 1;
    const double sy = s.height > 0 ? image->pixelsHigh() / s.height : 1;
    c->setUp(raw, Kind::Image, flipped, s, sx, sy);
    return c;
}

bool GraphicsContext::usable(const char* operation) const
{
    if (finished_ || !basePainter_ || !painter()->isActive()) {
        logOnce(QStringLiteral("%1 - the graphics context has finished drawing").arg(QLatin1String(operation)));
        return false;
    }
    return true;
}

QPainter* GraphicsContext::painter() const
{
    return layers_.empty() ? basePainter_ : layers_.back()->painter.get();
}

void GraphicsContext::flush()
{
    // Qt paints synchronously into its device; nothing is queued.
}

void GraphicsContext::finish()
{
    if (finished_)
        return;
    endRun();
    while (!layers_.empty())
        endTransparencyLayer();
    if (ownedPainter_ && ownedPainter_->isActive())
        ownedPainter_->end();
    finished_ = true;
}

// ---------------------------------------------------------------------------
// State.

void GraphicsContext::saveState() { states_.push_back(states_.back()); }

void GraphicsContext::restoreState()
{
    size_t floor = layers_.empty() ? 1 : layers_.back()->stateDepth;
    if (recording_ && !recording_->layerDepths.empty())
        floor = recording_->layerDepths.back();
    if (states_.size() <= floor) {
        log(QStringLiteral("GraphicsContext::restoreState - restore without a matching save"));
        return;
    }
    states_.pop_back();
}

int GraphicsContext::stateDepth() const { return int(states_.size()) - 1; }

void GraphicsContext::concatCTM(const AffineTransform& t)
{
    AffineTransform& m = states_.back().ctm;
    m.prependTransform(t);
}

void GraphicsContext::setCTM(const AffineTransform& t) { states_.back().ctm = t; }
AffineTransform GraphicsContext::currentTransform() const { return states_.back().ctm; }
void GraphicsContext::translateCTM(double x, double y) { states_.back().ctm.translateXBy(x, y); }
void GraphicsContext::scaleCTM(double sx, double sy) { states_.back().ctm.scaleXBy(sx, sy); }
void GraphicsContext::rotateCTM(double degrees) { states_.back().ctm.rotateByDegrees(degrees); }

AffineTransform GraphicsContext::deviceTransform() const
{
    return AffineTransform::fromQTransform(states_.back().ctm.toQTransform() * *baseTransform_);
}

void GraphicsContext::setFillColor(const fw::Color& c)
{
    states_.back().fill = c;
    states_.back().pattern = nullptr;
}
fw::Color GraphicsContext::fillColor() const { return states_.back().fill; }
void GraphicsContext::setStrokeColor(const fw::Color& c) { states_.back().stroke = c; }
fw::Color GraphicsContext::strokeColor() const { return states_.back().stroke; }
void GraphicsContext::setCompositingOperation(CompositingOperation op) { states_.back().op = op; }
CompositingOperation GraphicsContext::compositingOperation() const { return states_.back().op; }
void GraphicsContext::setAlpha(double a) { states_.back().alpha = std::isnan(a) ? 1.0 : std::clamp(a, 0.0, 1.0); }
double GraphicsContext::alpha() const { return states_.back().alpha; }
void GraphicsContext::setShouldAntialias(bool on) { states_.back().antialias = on; }
bool GraphicsContext::shouldAntialias() const { return states_.back().antialias; }
void GraphicsContext::setImageInterpolation(ImageInterpolation i) { states_.back().interpolation = i; }
ImageInterpolation GraphicsContext::imageInterpolation() const { return states_.back().interpolation; }
void GraphicsContext::setPatternPhase(const Point& phase) { states_.back().patternPhase = phase; }
Point GraphicsContext::patternPhase() const { return states_.back().patternPhase; }
void GraphicsContext::setFillPatternImage(const Ref<Image>& tile) { states_.back().pattern = tile; }

void GraphicsContext::setShadow(const Shadow* shadow)
{
    State& s = states_.back();
    s.hasShadow = shadow != nullptr;
    if (shadow) {
        s.shadowOffset = shadow->shadowOffset();
        s.shadowBlur = shadow->shadowBlurRadius();
        s.shadowColor = shadow->shadowColor();
    }
}

bool GraphicsContext::hasShadow() const { return states_.back().hasShadow; }

// ---------------------------------------------------------------------------
// Clipping.

void GraphicsContext::clipToPath(const BezierPath& path)
{
    const QTransform t = states_.back().ctm.toQTransform() * *baseTransform_;
    states_.back().clips.push_back(t.map(path.toQPainterPath()));
    states_.back().clipStamp = ++clipStamps_;
}

void GraphicsContext::clipToRect(const Rect& r)
{
    QPainterPath p;
    p.addRect(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height));
    const QTransform t = states_.back().ctm.toQTransform() * *baseTransform_;
    states_.back().clips.push_back(t.map(p));
    states_.back().clipStamp = ++clipStamps_;
}

void GraphicsContext::replaceClipWithPath(const BezierPath& path)
{
    resetClip();
    clipToPath(path);
}

void GraphicsContext::resetClip()
{
    // Back to the clip the context was made with (the owner's).
    states_.back().clips = ownerClips_;
    states_.back().clipStamp = ++clipStamps_;
}

Rect GraphicsContext::clipBoundingBox() const
{
    QRectF box(QPointF(0, 0), QSizeF(baseSize_.width, baseSize_.height));
    QRectF dev = baseTransform_->mapRect(box);
    for (const QPainterPath& c : states_.back().clips)
        dev = dev.intersected(c.boundingRect());
    const QTransform toUser = (states_.back().ctm.toQTransform() * *baseTransform_).inverted();
    const QRectF u = toUser.mapRect(dev);
    return {u.x(), u.y(), u.width(), u.height()};
}

// ---------------------------------------------------------------------------
// Painting.

// Applies device-space clips in order; axis-aligned rectangles take the painter's fast rectangle clip.
// A band's rows clip what is painted into the frame beside the state's clips (null: none).
static void applyClips(QPainter& p, const std::vector<QPainterPath>& clips, const QRect& band = QRect())
{
    if (!band.isNull())
        p.setClipRect(band);
    if (clips.empty()) {
        if (band.isNull())
            p.setClipping(false);
        return;
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        const QPainterPath& c = clips[i];
        const Qt::ClipOperation op = i == 0 && band.isNull() ? Qt::ReplaceClip : Qt::IntersectClip;
        const QRectF box = c.boundingRect();
        bool rect = c.elementCount() >= 4 && c.elementCount() <= 5;
        for (int k = 0; rect && k < c.elementCount(); ++k) {
            const QPainterPath::Element e = c.elementAt(k);
            rect = !e.isCurveTo() && (e.x == box.left() || e.x == box.right()) && (e.y == box.top() || e.y == box.bottom());
        }
        if (rect)
            p.setClipRect(box, op);
        else
            p.setClipPath(c, op);
    }
}

void GraphicsContext::applyState(QPainter& p, double originX, double originY, bool target) const
{
    const State& s = states_.back();
    // A device image that starts at (originX, originY) of the device.
    const QTransform shift = QTransform::fromTranslate(-originX, -originY);
    p.setTransform(shift);
    applyClips(p, s.clips, target && layers_.empty() ? bandClip_ : QRect());
    p.setTransform(s.ctm.toQTransform() * *baseTransform_ * shift);
    applySettings(p, s, nullptr);
}

void GraphicsContext::applySettings(QPainter& p, const State& s, Run* applied)
{
    const bool smooth = s.interpolation != ImageInterpolation::None;
    if (!applied || applied->op != s.op)
        p.setCompositionMode(qtCompositionMode(s.op, nullptr));
    if (!applied || applied->alpha != s.alpha)
        p.setOpacity(s.alpha);
    if (!applied || applied->antialias != s.antialias) {
        p.setRenderHint(QPainter::Antialiasing, s.antialias);
        p.setRenderHint(QPainter::TextAntialiasing, s.antialias);
    }
    if (!applied || applied->smooth != smooth)
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (applied) {
        applied->op = s.op;
        applied->alpha = s.alpha;
        applied->antialias = s.antialias;
        applied->smooth = smooth;
    }
}

void GraphicsContext::paint(const std::function<void(QPainter&)>& draw) { paintWithin(draw, nullptr); }

void GraphicsContext::paint(const std::function<void(QPainter&)>& draw, const Rect& userBounds)
{
    paintWithin(draw, &userBounds);
}

bool GraphicsContext::paintNeedsBounds() const
{
    const State& s = states_.back();
    return (s.hasShadow && s.shadowColor.alpha > 0) || isNonSeparableBlend(s.op);
}

void GraphicsContext::paintWithin(const std::function<void(QPainter&)>& draw, const Rect* userBounds)
{
    if (!usable("GraphicsContext::paint"))
        return;
    endRun();
    if (paintNeedsBounds()) {
        drawWithShadow(draw, userBounds);
        return;
    }
    QPainter* p = painter();
    const QPoint o = painterOrigin();
    p->save();
    applyState(*p, o.x(), o.y());
    draw(*p);
    p->restore();
}

void GraphicsContext::paintInRun(const std::function<void(QPainter&)>& draw, const Rect* userBounds)
{
    if (!usable("GraphicsContext::paint"))
        return;
    if (paintNeedsBounds()) {
        endRun();
        drawWithShadow(draw, userBounds);
        return;
    }
    QPainter* p = painter();
    const State& s = states_.back();
    const bool smooth = s.interpolation != ImageInterpolation::None;
    if (run_ && run_->painter != p)
        endRun();
    const QPoint o = painterOrigin();
    const QTransform shift = QTransform::fromTranslate(-o.x(), -o.y());
    if (!run_) {
        if (contextInRun)
            contextInRun->endRun();
        p->save();
        applyState(*p, o.x(), o.y());
        run_ = std::make_unique<Run>(Run{p, &contextInRun, s.clipStamp, s.op, s.alpha, s.antialias, smooth});
        contextInRun = this;
    } else {
        // What applyState would set, where it differs from what the run has set.
        Run& r = *run_;
        if (r.clipStamp != s.clipStamp) {
            p->setTransform(shift);
            applyClips(*p, s.clips, layers_.empty() ? bandClip_ : QRect());
            r.clipStamp = s.clipStamp;
        }
        p->setTransform(s.ctm.toQTransform() * *baseTransform_ * shift);  // drawings may have moved it
        applySettings(*p, s, &r);
    }
    draw(*p);
}

namespace {

// A blurred copy of an alpha plane of whole levels (three box passes approximate a Gaussian of
// sigma), left as sums of whole numbers: answers what they are to be divided by. The sums are exact,
// so a pixel's value does not depend on where the plane starts (a band's layer blurs as the whole
// frame's would).
double blurAlpha(std::vector<double>& a, int w, int h, double sigma)
{
    if (sigma <= 0.01 || w <= 0 || h <= 0)
        return 1;
    // Box width from sigma for three passes.
    const int r = std::max(1, int(std::lround((std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) - 1.0) / 2.0)));
    const double box = 2 * r + 1;
    // Past 2^52 sums of whole levels are no longer exact: such a blur divides at every pass.
    const bool exact = 255 * std::pow(box, 6) < 4.5e15;
    std::vector<double> tmp(a.size());
    auto pass = [&](std::vector<double>& src, std::vector<double>& dst, bool horizontal) {
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        const double norm = exact ? 1.0 : 1.0 / box;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> double& { return horizontal ? src[size_t(l) * w + i] : src[size_t(i) * w + l]; };
            auto out = [&](int i) -> double& { return horizontal ? dst[size_t(l) * w + i] : dst[size_t(i) * w + l]; };
            double acc = 0;
            for (int i = -r; i <= r; ++i)
                acc += (i >= 0 && i < n) ? at(i) : 0.0;
            for (int i = 0; i < n; ++i) {
                out(i) = acc * norm;
                const int add = i + r + 1, sub = i - r;
                acc += (add < n ? at(add) : 0.0) - (sub >= 0 ? at(sub) : 0.0);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(a, tmp, true);
        pass(tmp, a, false);
    }
    return exact ? std::pow(box, 6) : 1;
}

}  // namespace

static QImage makeShadowImage(const QImage& shape, const QRect& area, double blurPixels, const fw::Color& color, int margin)
{
    const int w = area.width() + 2 * margin, h = area.height() + 2 * margin;
    std::vector<double> a(size_t(w) * size_t(h), 0.0);
    for (int y = 0; y < area.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(shape.constScanLine(area.y() + y));
        for (int x = 0; x < area.width(); ++x)
            a[size_t(y + margin) * w + (x + margin)] = qAlpha(line[area.x() + x]);
    }
    const double scale = 255.0 * blurAlpha(a, w, h, blurPixels / 2.0);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const QColor c = color.qcolor();
    const double ca = c.alphaF();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double al = std::clamp(a[size_t(y) * w + x] / scale, 0.0, 1.0) * ca;
            line[x] = qRgba(int(std::lround(c.redF() * al * 255)), int(std::lround(c.greenF() * al * 255)),
                            int(std::lround(c.blueF() * al * 255)), int(std::lround(al * 255)));
        }
    }
    return out;
}

// The box of pixels that are not clear.
static QRect opaqueBounds(const QImage& img)
{
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        bool any = false;
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x])) {
                any = true;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        }
        if (any) {
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    if (x1 < 0)
        return {};
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

namespace {

// The non-separable blend modes, on unpremultiplied colours.
struct RGB {
    float r, g, b;
};
float lum(const RGB& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
RGB clipColor(RGB c)
{
    const float l = lum(c), n = std::min({c.r, c.g, c.b}), x = std::max({c.r, c.g, c.b});
    auto fix = [&](float& v) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
    };
    fix(c.r);
    fix(c.g);
    fix(c.b);
    return c;
}
RGB setLum(RGB c, float l)
{
    const float d = l - lum(c);
    return clipColor({c.r + d, c.g + d, c.b + d});
}
float sat(const RGB& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
RGB setSat(RGB c, float s)
{
    float* v[3] = {&c.r, &c.g, &c.b};
    std::sort(v, v + 3, [](float* a, float* b) { return *a < *b; });
    if (*v[2] > *v[0]) {
        *v[1] = (*v[1] - *v[0]) * s / (*v[2] - *v[0]);
        *v[2] = s;
    } else {
        *v[1] = *v[2] = 0;
    }
    *v[0] = 0;
    return c;
}
RGB blend(CompositingOperation op, const RGB& b, const RGB& s)
{
    switch (op) {
    case CompositingOperation::Hue: return setLum(setSat(s, sat(b)), lum(b));
    case CompositingOperation::Saturation: return setLum(setSat(b, sat(s)), lum(b));
    case CompositingOperation::Color: return setLum(s, lum(b));
    default: return setLum(b, lum(s));  // luminosity
    }
}

// Source-over with a non-separable blend, pixel by pixel, of a shape image onto a device image.
void blendNonSeparable(QImage& target, const QImage& shape, CompositingOperation op, double alpha, const QPoint& at)
{
    const int w = std::min(target.width() - at.x(), shape.width()), h = std::min(target.height() - at.y(), shape.height());
    const QImage src = shape.format() == QImage::Format_ARGB32_Premultiplied
        ? shape
        : shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    for (int y = 0; y < h; ++y) {
        const QRgb* sl = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* tl = reinterpret_cast<QRgb*>(target.scanLine(y + at.y())) + at.x();
        for (int x = 0; x < w; ++x) {
            const float as = qAlpha(sl[x]) / 255.f * float(alpha);
            if (as <= 0)
                continue;
            const float ab = qAlpha(tl[x]) / 255.f;
            const float sa = qAlpha(sl[x]) / 255.f;
            const RGB cs{qRed(sl[x]) / 255.f / sa, qGreen(sl[x]) / 255.f / sa, qBlue(sl[x]) / 255.f / sa};
            const RGB cb = ab > 0 ? RGB{qRed(tl[x]) / 255.f / ab, qGreen(tl[x]) / 255.f / ab, qBlue(tl[x]) / 255.f / ab}
                                  : RGB{0, 0, 0};
            const RGB m = blend(op, cb, cs);
            const float ao = as + ab * (1 - as);
            auto ch = [&](float s, float b, float mix) {
                const float v = as * (1 - ab) * s + as * ab * mix + (1 - as) * ab * b;
                return int(std::lround(std::clamp(v, 0.f, ao) * 255.f));
            };
            tl[x] = qRgba(ch(cs.r, cb.r, m.r), ch(cs.g, cb.g, m.g), ch(cs.b, cb.b, m.b), int(std::lround(ao * 255.f)));
        }
    }
}

}  // namespace

// Composites a finished device-sized image (shape or layer) with the state's shadow, operation and alpha.
static void compositeWithShadow(QPainter& target, const QImage& shape, const std::vector<QPainterPath>& clips,
                         CompositingOperation op, double alpha, bool shadow, const Size& offset, double blur,
                         const fw::Color& shadowColor, double scaleX, double scaleY, bool ownPainter,
                         const QPoint& origin, const QPoint& targetOrigin, const QRect& band)
{
    // shape covers the frame's device from origin (device pixels of the painter's logical space);
    // the target's device starts at targetOrigin.
    const double dpr = shape.devicePixelRatio();
    target.save();
    target.setTransform(QTransform::fromTranslate(-targetOrigin.x(), -targetOrigin.y()));
    applyClips(target, clips, band);
    target.setOpacity(alpha);
    const QRect box = opaqueBounds(shape);
    if (shadow && !box.isEmpty() && shadowColor.alpha > 0) {
        const double blurPx = blur * std::max(scaleX, scaleY) * dpr;
        const int margin = int(std::ceil(blurPx * 1.5)) + 2;
        QImage sh = makeShadowImage(shape, box, blurPx, shadowColor, margin);
        sh.setDevicePixelRatio(dpr);
        const double dx = offset.width * scaleX, dy = -offset.height * scaleY;  // offsets are y-up
        target.setCompositionMode(QPainter::CompositionMode_SourceOver);
        target.drawImage(QPointF(origin.x() + (box.x() - margin) / dpr + dx, origin.y() + (box.y() - margin) / dpr + dy), sh);
    }
    QImage* device = dynamic_cast<QImage*>(target.device());
    if (isNonSeparableBlend(op) && ownPainter && device && device->format() == QImage::Format_ARGB32_Premultiplied) {
        target.restore();
        target.end();  // the pixels are written directly, then painting goes on
        const QPoint at = origin - targetOrigin;
        blendNonSeparable(*device, shape, op, alpha, QPoint(int(std::lround(at.x() * dpr)), int(std::lround(at.y() * dpr))));
        target.begin(device);
        return;
    }
    if (isNonSeparableBlend(op))
        logOnce(QStringLiteral("GraphicsContext - compositing operation %1 is drawn as source-over on this device").arg(int(op)));
    target.setCompositionMode(qtCompositionMode(op, nullptr));
    target.drawImage(QPointF(origin), shape);
    target.restore();
}

static std::unique_ptr<QImage> deviceAreaImage(QPainter* like, const QRect& area)
{
    const QPaintDevice* d = like->device();
    double dpr = d ? d->devicePixelRatioF() : 1.0;
    // Printed and PDF pages get their layers and shadows at 288 dpi rather than at one pixel per point.
    if (d && (d->devType() == QInternal::Printer || dynamic_cast<const QPagedPaintDevice*>(d)) && d->logicalDpiX() < 200)
        dpr = 4;
    const int w = int(std::ceil(area.width() * dpr)), h = int(std::ceil(area.height() * dpr));
    auto img = std::make_unique<QImage>(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    img->fill(Qt::transparent);
    img->setDevicePixelRatio(dpr);
    if (d) {
        img->setDotsPerMeterX(int(std::lround(d->logicalDpiX() / 0.0254)));
        img->setDotsPerMeterY(int(std::lround(d->logicalDpiY() / 0.0254)));
    }
    return img;
}

std::unique_ptr<QImage> deviceSizedImage(QPainter* like)
{
    const QPaintDevice* d = like->device();
    return deviceAreaImage(like, QRect(0, 0, d ? d->width() : 1, d ? d->height() : 1));
}

void GraphicsContext::drawWithShadow(const std::function<void(QPainter&)>& draw, const Rect* userBounds)
{
    QPainter* target = painter();
    const State& s = states_.back();
    std::unique_ptr<QImage> shape;
    QPoint origin;
    // The shape is drawn over the frame's device, not only the band's: its shadow is blurred from
    // the same pixels in every band.
    if (userBounds && std::isfinite(userBounds->size.width) && std::isfinite(userBounds->size.height)) {
        // Only the part of the device the drawing can reach.
        const QRectF dev = (s.ctm.toQTransform() * *baseTransform_)
                               .mapRect(QRectF(userBounds->origin.x, userBounds->origin.y, userBounds->size.width,
                                               userBounds->size.height))
                               .adjusted(-2, -2, 2, 2);
        const QRect area = dev.toAlignedRect().intersected(frameRect_);
        if (area.isEmpty())
            return;
        shape = deviceAreaImage(target, area);
        origin = area.topLeft();
    } else {
        shape = deviceAreaImage(target, frameRect_);
        origin = frameRect_.topLeft();
    }
    {
        QPainter p(shape.get());
        applyState(p, origin.x(), origin.y(), false);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setOpacity(1);
        draw(p);
    }
    compositeWithShadow(*target, *shape, s.clips, s.op, s.alpha, s.hasShadow, s.shadowOffset, s.shadowBlur,
                        s.shadowColor, scaleX_, scaleY_, target != basePainter_ || ownedPainter_, origin,
                        painterOrigin(), layers_.empty() ? bandClip_ : QRect());
}

namespace {
// How far a drawing's shadow reaches past the drawing, in the device's logical pixels.
int shadowReach(bool hasShadow, const Size& offset, double blur, double scaleX, double scaleY, double dpr)
{
    if (!hasShadow)
        return 0;
    const double blurPx = blur * std::max(scaleX, scaleY) * dpr;
    const double margin = (std::ceil(blurPx * 1.5) + 2) / dpr;
    return int(std::ceil(margin + std::abs(offset.width * scaleX) + std::abs(offset.height * scaleY))) + 2;
}
}  // namespace

QPoint GraphicsContext::painterOrigin() const { return layers_.empty() ? deviceOrigin_ : layers_.back()->area.topLeft(); }

QRect GraphicsContext::painterArea() const
{
    if (!layers_.empty())
        return layers_.back()->area;
    if (!bandClip_.isNull())
        return bandClip_;
    const QPaintDevice* d = basePainter_ ? basePainter_->device() : nullptr;
    return QRect(deviceOrigin_, QSize(d ? d->width() : 0, d ? d->height() : 0));
}

void GraphicsContext::beginTransparencyLayer()
{
    if (recording_) {
        Kept& k = recording_->add();
        k.kind = Kept::Kind::BeginLayer;
        record(k, nullptr, false, QRectF());
        saveState();
        State& s = states_.back();
        s.alpha = 1;
        s.op = CompositingOperation::SourceOver;
        s.hasShadow = false;
        recording_->layerDepths.push_back(states_.size());
        return;
    }
    if (!usable("GraphicsContext::beginTransparencyLayer"))
        return;
    endRun();
    auto layer = std::make_unique<Layer>();
    // What the painter covers and as far around as the layer's shadow reaches into it (a band's
    // layer holds what casts a shadow into the band), within the frame.
    const State& at = states_.back();
    QPainter* target = painter();
    const int reach = shadowReach(at.hasShadow && at.shadowColor.alpha > 0, at.shadowOffset, at.shadowBlur, scaleX_,
                                  scaleY_, target->device() ? target->device()->devicePixelRatioF() : 1);
    layer->area = painterArea().adjusted(-reach, -reach, reach, reach).intersected(frameRect_);
    layer->image = deviceAreaImage(target, layer->area);
    layer->painter = std::make_unique<QPainter>(layer->image.get());
    layer->stateAtBegin = states_.back();
    // Inside the layer: plain source-over at full alpha, no shadow; the rest of the state carries on.
    saveState();
    State& s = states_.back();
    s.alpha = 1;
    s.op = CompositingOperation::SourceOver;
    s.hasShadow = false;
    layer->stateDepth = states_.size();
    layers_.push_back(std::move(layer));
}

void GraphicsContext::endTransparencyLayer()
{
    if (recording_ && !recording_->layerDepths.empty()) {
        Kept& k = recording_->add();
        k.kind = Kept::Kind::EndLayer;
        record(k, nullptr, false, QRectF());
        states_.resize(recording_->layerDepths.back() - 1);
        recording_->layerDepths.pop_back();
        return;
    }
    if (layers_.empty()) {
        log(QStringLiteral("GraphicsContext::endTransparencyLayer - no transparency layer to end"));
        return;
    }
    endRun();
    std::unique_ptr<Layer> layer = std::move(layers_.back());
    layers_.pop_back();
    layer->painter->end();
    states_.resize(layer->stateDepth - 1);  // drops saves left open inside the layer and the layer's own
    const State& s = layer->stateAtBegin;
    QPainter* target = painter();
    if (target && target->isActive())
        compositeWithShadow(*target, *layer->image, s.clips, s.op, s.alpha, s.hasShadow, s.shadowOffset,
                            s.shadowBlur, s.shadowColor, scaleX_, scaleY_, target != basePainter_ || ownedPainter_,
                            layer->area.topLeft(), painterOrigin(), layers_.empty() ? bandClip_ : QRect());
}

int GraphicsContext::transparencyLayerDepth() const
{
    return int(layers_.size() + (recording_ ? recording_->layerDepths.size() : 0));
}

// ---------------------------------------------------------------------------
// Primitives.

void GraphicsContext::fillPath(const BezierPath& path)
{
    if (recording_) {
        Kept& k = recording_->add();
        k.keepPath(path, recording_->lastKeptOf(path));
        recording_->keptPath(path, k);
        const State& s = states_.back();
        const Rect r = path.controlPointBounds();
        if (s.pattern && s.pattern->isValid()) {
            k.paints = patternBrush(*this, *s.pattern);
            const QRectF b = k.path.boundingRect();
            const Rect bounds(b.x(), b.y(), b.width(), b.height());
            record(k, &bounds, false, deviceBoxOf(bounds));
            return;
        }
        k.paints = s.fill.qcolor();
        const bool bounded = paintNeedsBounds();
        record(k, bounded ? &r : nullptr, !bounded, deviceBoxOf(r));
        return;
    }
    const BezierPath::Drawing drawing(path);
    const QPainterPath& qp = drawing.path();
    const State& s = states_.back();
    if (s.pattern && s.pattern->isValid()) {
        fillAreaWithBrush(qp, patternBrush(*this, *s.pattern));
        return;
    }
    const QColor c = s.fill.qcolor();
    if (paintNeedsBounds()) {
        paint([&](QPainter& p) { p.fillPath(qp, c); }, path.controlPointBounds());
        return;
    }
    paintInRun([&](QPainter& p) { p.fillPath(qp, c); });
}

void GraphicsContext::strokePath(const BezierPath& path)
{
    QPen pen = penForPath(path, states_.back().stroke.qcolor());
    // Joins reach out at most the miter limit times half the width.
    const double w = std::isfinite(path.lineWidth()) ? std::max(path.lineWidth(), 1.0) : 1.0;
    const double pad = w * std::max(std::isfinite(path.miterLimit()) ? path.miterLimit() : 10.0, 1.5) / 2 + 1;
    if (recording_) {
        Kept& k = recording_->add();
        k.keepPath(path, recording_->lastKeptOf(path));
        recording_->keptPath(path, k);
        k.paints = std::move(pen);
        const Rect c = path.controlPointBounds();
        const Rect r(c.origin.x - pad, c.origin.y - pad, c.size.width + 2 * pad, c.size.height + 2 * pad);
        const bool bounded = paintNeedsBounds();
        record(k, bounded ? &r : nullptr, !bounded, deviceBoxOf(r));
        return;
    }
    const BezierPath::Drawing drawing(path);
    const QPainterPath& qp = drawing.path();
    const auto draw = [&](QPainter& p) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(qp);
    };
    if (!paintNeedsBounds()) {
        paintInRun(draw);
        return;
    }
    const Rect r = path.controlPointBounds();
    paint(draw, Rect(r.origin.x - pad, r.origin.y - pad, r.size.width + 2 * pad, r.size.height + 2 * pad));
}

void GraphicsContext::fillRect(const Rect& r) { fillRectUsingOperation(r, compositingOperation()); }

void GraphicsContext::fillRectUsingOperation(const Rect& r, CompositingOperation op)
{
    saveState();
    states_.back().op = op;
    fillPath(*BezierPath::bezierPathWithRect(r));
    restoreState();
}

void GraphicsContext::strokeRect(const Rect& r, double lineWidth)
{
    auto p = BezierPath::bezierPathWithRect(r);
    p->setLineWidth(lineWidth);
    strokePath(*p);
}

void GraphicsContext::fillAreaWithBrush(const QPainterPath& userArea, const QBrush& brush)
{
    const QRectF b = userArea.boundingRect();
    const Rect bounds(b.x(), b.y(), b.width(), b.height());
    if (recording_) {
        Kept& k = recording_->add();
        k.path = userArea;
        k.hasPath = true;
        k.paints = brush;
        record(k, &bounds, false, deviceBoxOf(bounds));
        return;
    }
    paint([&](QPainter& p) { p.fillPath(userArea, brush); }, bounds);
}

void GraphicsContext::drawImage(const Image& image, const Rect& destRect, const Rect& sourceRect,
                                CompositingOperation op, double fraction)
{
    if (!image.isValid() || isEmptyRect(destRect))
        return;
    const Size isz = image.size();
    Rect src = (sourceRect.size.width == 0 && sourceRect.size.height == 0) ? Rect(Point(), isz) : sourceRect;
    src = intersectionRect(src, Rect(Point(), isz));
    if (isEmptyRect(src) || isz.width <= 0 || isz.height <= 0)
        return;
    const double kx = image.pixelsWide() / isz.width, ky = image.pixelsHigh() / isz.height;
    // Source rect in pixels (top row first).
    const double px = src.origin.x * kx, pw = src.size.width * kx, ph = src.size.height * ky;
    const double py = image.isFlipped() ? src.origin.y * ky : (isz.height - src.maxY()) * ky;
    // Pixel space of the source onto user space.
    const double ux = destRect.size.width / pw, uy = destRect.size.height / ph;
    QTransform local = image.isFlipped()
        ? QTransform(ux, 0, 0, uy, destRect.origin.x - px * ux, destRect.origin.y - py * uy)
        : QTransform(ux, 0, 0, -uy, destRect.origin.x - px * ux, destRect.maxY() + py * uy);
    const QRectF pixelRect(px, py, pw, ph);
    saveState();
    states_.back().op = op;
    states_.back().alpha *= std::isnan(fraction) ? 1.0 : std::clamp(fraction, 0.0, 1.0);
    // Drawing an image into itself reads from a copy.
    const QImage q = dynamic_cast<QImage*>(painter()->device()) == &image.qimage() ? image.qimage().copy() : image.qimage();
    if (recording_) {
        paintOwned(
            [local, pixelRect, q](QPainter& p) {
                p.setTransform(local * p.transform());
                p.drawImage(pixelRect, q, pixelRect);
            },
            &destRect, false, destRect);
        restoreState();
        return;
    }
    paint(
        [&](QPainter& p) {
            p.setTransform(local * p.transform());
            p.drawImage(pixelRect, q, pixelRect);
        },
        destRect);
    restoreState();
}

Color GraphicsContext::readPixel(const Point& pt)
{
    QPainter* p = painter();
    if (!p || !p->isActive())
        return fw::Color::clearColor();
    const QPointF d = (states_.back().ctm.toQTransform() * *baseTransform_).map(QPointF(pt.x, pt.y)) - QPointF(painterOrigin());
    QImage* img = dynamic_cast<QImage*>(p->device());
    if (!img)
        return fw::Color::clearColor();
    const double dpr = img->devicePixelRatio();
    const int x = int(std::floor(d.x() * dpr)), y = int(std::floor(d.y() * dpr));
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height())
        return fw::Color::clearColor();
    const QColor c = img->pixelColor(x, y);  // not premultiplied
    return fw::Color::deviceRGB(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

// ---------------------------------------------------------------------------
// Drawing in bands.

void GraphicsContext::paintOwned(std::function<void(QPainter&)> draw, const Rect* userBounds, bool inRun,
                                 const Rect& reach)
{
    const bool bounded = !inRun || paintNeedsBounds();
    if (recording_) {
        Kept& k = recording_->add();
        k.paints = std::move(draw);
        record(k, userBounds, !bounded, deviceBoxOf(reach));
        return;
    }
    if (bounded)
        paintWithin(draw, userBounds);
    else
        paintInRun(draw, userBounds);
}

QRectF GraphicsContext::deviceBoxOf(const Rect& user) const
{
    if (!std::isfinite(user.origin.x) || !std::isfinite(user.origin.y) || !std::isfinite(user.size.width)
        || !std::isfinite(user.size.height))
        return QRectF();
    return (states_.back().ctm.toQTransform() * *baseTransform_)
        .mapRect(QRectF(user.origin.x, user.origin.y, user.size.width, user.size.height));
}

namespace {
// A state's settings but its clip and fill pattern (a kept drawing has taken the pattern in).
template <class State>
void takeSettings(State& to, const State& from)
{
    to.fill = from.fill;
    to.stroke = from.stroke;
    to.op = from.op;
    to.alpha = from.alpha;
    to.antialias = from.antialias;
    to.interpolation = from.interpolation;
    to.patternPhase = from.patternPhase;
    to.hasShadow = from.hasShadow;
    to.shadowOffset = from.shadowOffset;
    to.shadowBlur = from.shadowBlur;
    to.shadowColor = from.shadowColor;
    to.ctm = from.ctm;
}
}  // namespace

void GraphicsContext::record(Kept& k, const Rect* userBounds, bool inRun, QRectF box)
{
    Recording& r = *recording_;
    const State& s = states_.back();
    takeSettings(k.state, s);
    k.state.clipStamp = s.clipStamp;
    if (r.clipSets.empty() || s.clipStamp != r.lastClipStamp) {
        r.clipSets.push_back(s.clips);
        r.lastClipStamp = s.clipStamp;
    }
    k.clipSet = r.clipSets.size() - 1;
    k.inRun = inRun;
    k.hasBounds = userBounds != nullptr;
    if (userBounds)
        k.userBounds = *userBounds;
    if (k.kind == Kept::Kind::Draw && !box.isNull()) {
        const QPaintDevice* d = painter() ? painter()->device() : nullptr;
        const int reach = shadowReach(s.hasShadow && s.shadowColor.alpha > 0, s.shadowOffset, s.shadowBlur, scaleX_,
                                      scaleY_, d ? d->devicePixelRatioF() : 1);
        // Antialiased edges reach into the pixels around the box.
        k.device = box.toAlignedRect().adjusted(-2 - reach, -2 - reach, 2 + reach, 2 + reach);
    }
    r.boxes[k.index] = {k.device, k.kind};
}

Ref<GraphicsContext> GraphicsContext::bandContext(QImage* frame, const QPoint& origin, const QRect& rows) const
{
    auto c = make<GraphicsContext>();
    c->kind_ = kind_;
    c->flipped_ = flipped_;
    c->toScreen_ = toScreen_;
    c->baseSize_ = baseSize_;
    c->scaleX_ = scaleX_;
    c->scaleY_ = scaleY_;
    *c->baseTransform_ = *baseTransform_;
    c->ownerClips_ = ownerClips_;
    c->frameRect_ = frameRect_;
    c->deviceOrigin_ = origin;
    c->bandClip_ = rows;
    c->attachOwnedPainter(std::make_unique<QPainter>(frame));
    c->states_.assign(1, State());
    c->states_.back().clipStamp = 0;  // every kept drawing sets its clip
    return c;
}

namespace {
// Has Qt work out what it keeps of a path for drawing it, painting nothing: the path filled into a
// pixel's image with the path moved past the pixel (Qt takes its box, finds it outside and stops).
void workOutPath(QPainter& pixel, const QPainterPath& path)
{
    const QRectF box = path.controlPointRect();
    path.boundingRect();
    const bool finite = std::isfinite(box.right()) && std::isfinite(box.bottom());
    pixel.setTransform(finite ? QTransform::fromTranslate(-box.right() - 8, -box.bottom() - 8) : QTransform());
    pixel.fillPath(path, Qt::black);
}
}  // namespace

size_t GraphicsContext::paintKept(const Recording& recording, const QRect& rows)
{
    size_t painted = 0;
    QImage pixelImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    std::optional<QPainter> pixel;
    const auto workOut = [&](std::atomic<bool>& done, auto&& paths) {
        if (done.load(std::memory_order_acquire))
            return;
        if (!pixel) {
            pixel.emplace(&pixelImage);
            pixel->setRenderHint(QPainter::Antialiasing);
        }
        paths([&](const QPainterPath& path) {
            const std::lock_guard<std::mutex> turn(recording.turnOf(path));
            workOutPath(*pixel, path);
        });
        done.store(true, std::memory_order_release);
    };
    // What a drawing must reach to be painted here: the band's rows, or inside a layer its area.
    std::vector<QRect> reach{rows};
    const auto takeState = [&](const Kept& k) {
        State& s = states_.back();
        const State& from = k.state;
        takeSettings(s, from);
        if (s.clipStamp != from.clipStamp) {
            const std::vector<QPainterPath>& clips = recording.clipSets[k.clipSet];
            workOut(recording.clipsWorkedOut[k.clipSet], [&](const auto& each) {
                for (const QPainterPath& clip : clips)
                    each(clip);
            });
            s.clips = clips;
            s.clipStamp = from.clipStamp;
        }
    };
    for (size_t i = 0; i < recording.boxes.size(); ++i) {
        const Recording::Box& box = recording.boxes[i];
        if (box.kind == Kept::Kind::BeginLayer) {
            takeState(recording.at(i));
            beginTransparencyLayer();
            reach.push_back(painterArea());
            continue;
        }
        if (box.kind == Kept::Kind::EndLayer) {
            if (reach.size() > 1) {
                endTransparencyLayer();
                reach.pop_back();
            }
            continue;
        }
        if (!box.device.isNull() && !box.device.intersects(reach.back()))
            continue;
        const Kept& k = recording.at(i);
        ++painted;
        takeState(k);
        if (k.hasPath)
            workOut(recording.keptWorkedOut[i], [&](const auto& each) { each(k.path); });
        const auto draw = [&k](QPainter& p) { k.paint(p); };
        if (k.inRun)
            paintInRun(draw, k.hasBounds ? &k.userBounds : nullptr);
        else
            paintWithin(draw, k.hasBounds ? &k.userBounds : nullptr);
    }
    while (reach.size() > 1) {
        endTransparencyLayer();
        reach.pop_back();
    }
    return painted;
}

namespace {
thread_local GraphicsContext::BandedFrame lastBanded;

double clockMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double threadCPUMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
}  // namespace

GraphicsContext::BandedFrame GraphicsContext::lastBandedFrame() { return lastBanded; }

namespace {
// Where each of n bands of the area's rows starts (and, last, where the area ends): bands of about
// the same cost, the cost of a drawing being taken as spread evenly over the rows its box reaches
// (a plan's rows are far from equally full). Drawings everywhere cost every band the same.
template <class Boxes>
std::vector<int> bandTopsByCost(const Boxes& boxes, const QRect& area, int n)
{
    const int rows = area.height();
    std::vector<double> cost(size_t(rows) + 1, 0.0);  // per row, as differences from the row above
    for (const auto& box : boxes) {
        const int top = std::max(box.device.top(), area.top()), bottom = std::min(box.device.bottom(), area.bottom());
        if (box.device.isNull() || top > bottom)
            continue;
        const double perRow = 1.0 / double(box.device.height());
        cost[size_t(top - area.top())] += perRow;
        cost[size_t(bottom - area.top() + 1)] -= perRow;
    }
    // A row costs something even where nothing is drawn (clearing, blending): a tenth of the mean.
    double density = 0;
    std::vector<double> cumulative(size_t(rows) + 1, 0.0);
    for (int y = 0; y < rows; ++y) {
        density += cost[size_t(y)];
        cumulative[size_t(y) + 1] = cumulative[size_t(y)] + std::max(density, 0.0);
    }
    const double drawn = cumulative[size_t(rows)];
    const double floor = drawn > 0 ? drawn / rows / 10 : 1;
    for (int y = 0; y <= rows; ++y)
        cumulative[size_t(y)] += floor * y;
    const double total = cumulative[size_t(rows)];
    std::vector<int> tops(size_t(n) + 1);
    tops[0] = area.top();
    tops[size_t(n)] = area.top() + rows;
    int y = 0;
    for (int i = 1; i < n; ++i) {
        const double goal = total * i / n;
        while (y < rows && cumulative[size_t(y) + 1] < goal)
            ++y;
        // At least one row a band, and room for the bands after it.
        tops[size_t(i)] = std::clamp(area.top() + y, tops[size_t(i) - 1] + 1, area.top() + rows - (n - i));
    }
    return tops;
}
}  // namespace

std::vector<int> GraphicsContext::bandTops(const Recording& recording, const QRect& area, int n)
{
    return bandTopsByCost(recording.boxes, area, n);
}

int GraphicsContext::bandCount()
{
    const QThreadPool* pool = QThreadPool::globalInstance();
    return std::clamp(pool ? pool->maxThreadCount() : 1, 1, 8);
}

void GraphicsContext::drawInBands(int bands, const std::function<void()>& draw)
{
    GraphicsContext* c = currentContext();
    QPainter* p = c && !c->finished_ && !c->recording_ && c->layers_.empty() ? c->basePainter_ : nullptr;
    QPaintDevice* d = p && p->isActive() ? p->device() : nullptr;
    QThreadPool* pool = QThreadPool::globalInstance();
    lastBanded = BandedFrame();
    if (bands <= 1 || !d || !pool || c->kind_ == Kind::PDF || d->devicePixelRatioF() != 1
        || (d->devType() != QInternal::Image && d->devType() != QInternal::Widget && d->devType() != QInternal::Pixmap)) {
        draw();
        return;
    }
    // The frame: the image's own rows, or an image of the clip's box laid on the painter after.
    auto* target = d->devType() == QInternal::Image ? static_cast<QImage*>(d) : nullptr;
    std::unique_ptr<QImage> own;
    QRect area = c->frameRect_;
    if (target && target->devicePixelRatio() != 1) {
        draw();
        return;
    }
    if (!target) {
        QRectF box(c->frameRect_);
        for (const QPainterPath& clip : c->states_.back().clips)
            box = box.intersected(clip.boundingRect());
        area = box.toAlignedRect().intersected(c->frameRect_);
        if (area.isEmpty()) {
            draw();
            return;
        }
        // Of the device's size, so that Qt cuts lines at the edges it cuts them at on the device.
        // Only the clip's box is painted and laid on the device: only it is cleared.
        own = std::make_unique<QImage>(c->frameRect_.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memset(own->scanLine(y) + qsizetype(area.left()) * 4, 0, size_t(area.width()) * 4);
        own->setDotsPerMeterX(int(std::lround(d->logicalDpiX() / 0.0254)));
        own->setDotsPerMeterY(int(std::lround(d->logicalDpiY() / 0.0254)));
        target = own.get();
    }
    c->endRun();
    const double recordingStart = clockMilliseconds();
    c->recording_ = std::make_unique<Recording>();
    try {
        draw();
    } catch (...) {
        c->recording_.reset();
        throw;
    }
    std::unique_ptr<Recording> recording = std::move(c->recording_);
    if (!recording->layerDepths.empty())  // left open: closed as the frame ends
        c->states_.resize(recording->layerDepths.front() - 1);
    BandedFrame times;
    times.kept = recording->count;
    const double paintingStart = clockMilliseconds();
    times.recording = paintingStart - recordingStart;

    // As many threads as asked, each taking the next band until none is left: one band a thread,
    // of about the same cost. More bands would let a thread come late take less, but every band
    // pays again for each drawing that reaches it (with three a thread the bands' CPU time was
    // half as much again, and the frame took longer).
    const int rows = std::max(area.height(), 1);
    const int workers = std::clamp(std::min(bands, rows / 16), 1, 64);
    const int n = workers;
    const std::vector<int> tops = bandTops(*recording, area, n);
    recording->keptWorkedOut = std::make_unique<std::atomic<bool>[]>(recording->count);
    recording->clipsWorkedOut = std::make_unique<std::atomic<bool>[]>(recording->clipSets.size());
    // The pixels are written where the painter writes them (no copy of shared pixels).
    uchar* bits = const_cast<uchar*>(target->constBits());
    const qsizetype line = target->bytesPerLine();
    // Handed over and back under a lock of our own, which race checkers follow (not Qt's pool).
    std::mutex handOver;
    std::condition_variable finished;
    int left = 0;
    std::exception_ptr failure;
    std::atomic<int> next{0};
    double paintingEnd = paintingStart;
    const auto work = [&] {
        { const std::lock_guard<std::mutex> begin(handOver); }
        std::exception_ptr failed;
        const double cpuStart = threadCPUMilliseconds();
        size_t painted = 0;
        for (int i = next.fetch_add(1); i < n; i = next.fetch_add(1)) {
            try {
                // Each band paints through an image of the whole frame, clipped to its rows: Qt
                // lays dashes and works out shapes from the device's rectangle, which is then the
                // frame's in every band. No two bands write the same pixels.
                const QRect band(area.left(), tops[i], area.width(), tops[i + 1] - tops[i]);
                QImage frame(bits, target->width(), target->height(), line, target->format());
                frame.setDotsPerMeterX(target->dotsPerMeterX());
                frame.setDotsPerMeterY(target->dotsPerMeterY());
                const Ref<GraphicsContext> context = c->bandContext(&frame, QPoint(), band);
                painted += context->paintKept(*recording, band);
                context->finish();
            } catch (...) {
                if (!failed)
                    failed = std::current_exception();
            }
        }
        const double cpu = threadCPUMilliseconds() - cpuStart;
        const std::lock_guard<std::mutex> end(handOver);
        times.bandsCPU += cpu;
        times.painted += painted;
        if (failed && !failure)
            failure = failed;
        if (--left == 0) {
            paintingEnd = clockMilliseconds();
            finished.notify_one();
        }
    };
    {
        std::unique_lock<std::mutex> waiting(handOver);
        for (int w = 0; w < workers; ++w)
            left += pool->tryStart(work) ? 1 : 0;
        times.threads = left ? left : 1;
        if (left == 0) {
            // No thread free: the caller paints them all.
            left = 1;
            waiting.unlock();
            work();
            waiting.lock();
        }
        finished.wait(waiting, [&] { return left == 0; });
    }
    const double droppingStart = clockMilliseconds();
    recording.reset();
    times.bands = n;
    times.painting = paintingEnd - paintingStart;
    times.dropping = clockMilliseconds() - droppingStart;
    lastBanded = times;
    if (own) {
        p->save();
        p->resetTransform();
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setOpacity(1);
        p->drawImage(area.topLeft(), *own, area);
        p->restore();
    }
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace fw
