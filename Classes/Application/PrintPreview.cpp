/*
 * Draws a live, zoomable image of the page about to be printed or exported, with a busy notice
 * over it during light map calculations and a press-and-hold strip that changes the zoom. Paper
 * size, content and options come from the controller at each draw or rescale, so the preview keeps
 * no copy of them. A press on the strip runs a timer whose ticks change the preview's scale; that
 * resizes its frame inside the scroll view and asks for a redraw. documentDidLoad has to come
 * before any drawing, and documentWillClose drops the controller, after which drawRect paints
 * nothing.
 */
#include "Classes/Application/PrintPreview.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/PrintContents.h"
#include "Classes/Application/PrintController.h"
#include "Classes/Application/PrintResolution.h"
#include "Classes/Base/GradientUtils.h"
#include "Classes/Base/RectUtils.h"
#include "Classes/Base/TimerUtils.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/ProgressIndicator.h"
#include "Platform/UI/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace {
void setupPreviewZoomControl(fw::Class& c)
{
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<PreviewZoomControl*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}

// Origin and size are rounded separately, so the far edge can land a unit away from its own
// rounded value: x 0.4 with width 10.4 gives 0 and 10, though the edge at 10.8 would round to 11.
fw::Rect roundedRect(const fw::Rect& r)
{
    return fw::Rect(std::round(r.origin.x), std::round(r.origin.y), std::round(r.size.width), std::round(r.size.height));
}

// Looks at direct subviews only; an indicator nested deeper would be neither started nor stopped.
template <class F> void forEachIndicator(fw::View* view, F&& f)
{
    for (const auto& sub : view->subviews())
        if (auto* indicator = dynamic_cast<fw::ProgressIndicator*>(sub.get()))
            f(indicator);
}
}  // namespace

FW_DEFINE_CLASS(LightmapHintView, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(Preview, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(PreviewZoomControl, fw::View, fw::NotArchivable, setupPreviewZoomControl)

// --- hint -----------------------------------------------------------------------------------

fw::Ref<LightmapHintView> LightmapHintView::hintView(const fw::Rect& frame)
{
    auto v = fw::View::create<LightmapHintView>(frame);
    // Centred vertically for the height at creation: a frame 80 high puts the 32-unit spinner at y
    // 24.
    auto spinner = fw::View::create<fw::ProgressIndicator>(fw::Rect(16, (frame.size.height - 32) / 2, 32, 32));
    spinner->setStyle(fw::ProgressIndicator::Style::Spinning);
    v->addSubview(spinner);
    return v;
}

void LightmapHintView::adjustToPrintContentMode()
{
    // Any stored mode other than 1 hides the hint, even while it is overlaid on the preview and
    // its spinner runs.
    setHidden(fw::UserDefaults::standardUserDefaults().integerForKey("printContentMode") != 1);
}

void LightmapHintView::drawRect(const fw::Rect&)
{
    const fw::Rect b = bounds();
    // The inset of 5 leaves room for the 2-wide stroke, which reaches 1 unit outside the path and
    // so stays clear of the view's edge.
    auto path = fw::BezierPath::bezierPathWithRoundedRect(fw::Rect(b.origin.x + 5, b.origin.y + 5, b.size.width - 10, b.size.height - 10), 5, 5);
    path->setLineWidth(2);
    fw::Color::calibratedWhite(0.9, 0.95).setFill();
    path->fill();
    fw::Color::calibratedWhite(0.5, 0.98).setStroke();
    path->stroke();
}

void LightmapHintView::startIndicators()
{
    forEachIndicator(this, [](fw::ProgressIndicator* p) { p->startAnimation(nullptr); });
}

void LightmapHintView::stopIndicators()
{
    forEachIndicator(this, [](fw::ProgressIndicator* p) { p->stopAnimation(nullptr); });
}

bool LightmapHintView::indicatorsAnimate() const
{
    bool any = false;
    forEachIndicator(const_cast<LightmapHintView*>(this), [&](fw::ProgressIndicator* p) { any = any || p->isAnimating(); });
    return any;
}

// --- preview --------------------------------------------------------------------------------

Preview::~Preview() { _removeObservers(); }

void Preview::initWithFrame(const fw::Rect& frame)
{
    fw::View::initWithFrame(frame);
    _scale = 1.0f;
}

float Preview::fetchTextScale() const { return PrintTextScale(); }

void Preview::documentDidLoad(MyDocument* document, PrintController* controller, LightmapHintView* hintView)
{
    if (hintView)
        hintView->adjustToPrintContentMode();
    _printControllerRef = controller;
    _lightmapHintViewRef = hintView;
    // Must be set before _registerObservers, which reads it to subscribe to the light map notices.
    _observedDocument = document;
    _registerObservers();
    // A calculation already running began before the listener was added, so its hint is started
    // here by hand.
    BuildingScene* scene = document ? document->buildingScene() : nullptr;
    if (!scene)
        fw::logf("%s - %@ == NULL", "-[Preview documentDidLoad:printControllerRef:lightmapHintViewRef:]", "scene");
    else if (scene->inLightmapCalculations())
        beginLightmapHints();
}

void Preview::documentWillClose()
{
    // Listeners go first, so no later notice can bring the hint back once it has been taken down.
    _removeObservers();
    endLightmapHints();
    _printControllerRef = nullptr;
}

void Preview::_registerObservers()
{
    if (_observing)
        return;
    // Set before the document check: without a document the two preference listeners are still
    // added, and _removeObservers must find the flag set to take them off again.
    _observing = true;
    Preferences::addListener<PrintContentModePreference>(this);
    Preferences::addListener<ExportImageSizePreferences>(this);
    if (!_observedDocument) {
        fw::logf("%s - %@ == NULL", "-[Preview _registerKVO]", "document");
        return;
    }
    LightMapNotices::addListener(_observedDocument, this);
}

void Preview::_removeObservers()
{
    // Makes a second call harmless, as when the destructor runs after documentWillClose.
    if (!_observing)
        return;
    _observing = false;
    Preferences::removeListener<PrintContentModePreference>(this);
    Preferences::removeListener<ExportImageSizePreferences>(this);
    if (_observedDocument)
        LightMapNotices::removeListener(_observedDocument, this);
    _observedDocument = nullptr;
}

void Preview::preferenceDidChange(PrintContentModePreference)
{
    if (_lightmapHintViewRef)
        _lightmapHintViewRef->adjustToPrintContentMode();
}

// The paper's longer side is scaled to the shorter side of the visible area, and the frame never
// gets smaller than that area. Paper 600 x 800 in a 500 x 400 area gives 300 x 400 at scale 1,
// widened to 500 x 400; at scale 2 it gives 600 x 800, which scrolls.
fw::Size Preview::frameSizeForPaper(const fw::Size& p, const fw::Size& c, float scale)
{
    const double l = std::max(p.width, p.height);
    const double m = std::min(c.width, c.height);
    // Paper without a positive side would mean dividing by zero, so the frame just fills the
    // visible area.
    if (l <= 0)
        return c;
    return fw::Size(std::max(c.width, p.width / l * scale * m), std::max(c.height, p.height / l * scale * m));
}

void Preview::rescale()
{
    const fw::Size paper = _printControllerRef ? _printControllerRef->paperFormatSize() : fw::Size();
    fw::Size visible;
    if (fw::ScrollView* scroll = enclosingScrollView())
        visible = scroll->contentSize();
    else
        fw::logf("%s - %@ == NULL", "-[Preview rescale]", "scrollView");
    fw::View::setFrame(fw::Rect(fw::Point(0, 0), frameSizeForPaper(paper, visible, _scale)));
    setNeedsDisplay(true);
}

void Preview::zoomIn(float step)
{
    // The scale stays between 1, where the whole paper fits the visible area, and 4; zoomOut holds
    // the lower end.
    _scale = std::min(4.0f, _scale + step);
    rescale();
}

void Preview::zoomOut(float step)
{
    _scale = std::max(1.0f, _scale - step);
    rescale();
}

fw::Rect Preview::insettedBounds() const
{
    // The margin of 15 on each side leaves space for the paper's shadow and the frame line drawn
    // around it.
    const fw::Rect b = roundedRect(bounds());
    return fw::Rect(b.origin.x + 15, b.origin.y + 15, b.size.width - 30, b.size.height - 30);
}

fw::Rect Preview::contentBounds() const
{
    const fw::Size paper = _printControllerRef ? _printControllerRef->paperFormatSize() : fw::Size();
    return roundedRect(RectUtils::rectOfSize(paper, insettedBounds()));
}

void Preview::drawCheckerboard(const fw::Rect& r)
{
    // Rounding up covers a partial last cell: 95 x 42 gives 10 columns and 5 rows, the last ones
    // running past the rectangle. The caller's clip cuts them off, and the cells not filled here
    // show the white paper beneath.
    const int columns = int(std::ceil(r.size.width / 10));
    const int rows = int(std::ceil(r.size.height / 10));
    fw::Color::lightGrayColor().setFill();
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            if ((i + j) % 2 == 1)
                fw::BezierPath::fillRect(fw::Rect(r.origin.x + j * 10, r.origin.y + i * 10, 10, 10));
}

void Preview::drawRect(const fw::Rect& dirtyRect)
{
    PrintController* controller = _printControllerRef;
    if (!controller)
        return;
    MyDocument* document = controller->document();
    const auto draw = [&](AccessorDoc& accessor) {
        fw::Color::darkGrayColor().setFill();
        fw::BezierPath::fillRect(dirtyRect);
        // This reference keeps the content alive while drawing; the interface pointer taken from
        // it below owns nothing.
        const fw::Ref<fw::Object> contentObject =
            PrintOp::contentForID(controller->contentID(), document, controller->glPrintCache());
        auto* content = dynamic_cast<IPrintContent*>(contentObject.get());
        const fw::Ref<PrintFormatHorizontal> format = PrintOp::format();
        if (!content) {
            fw::logf("%s - %@ == NULL", "-[Preview drawRect:]", "content");
            return;
        }
        const fw::Rect r = contentBounds();
        fw::GraphicsContext* gc = fw::GraphicsContext::currentContextOrLog("-[Preview drawRect:]");
        if (!gc)
            return;
        // Saving and restoring around the paper fill confines the shadow to it; otherwise the
        // checkerboard and content would cast one too.
        gc->saveState();
        const fw::Ref<fw::Shadow> shadow = fw::Shadow::shadowWithOffset(fw::Size(3, -3), 7, fw::Color::calibratedWhite(0.1, 1.0));
        gc->setShadow(shadow.get());
        fw::Color::whiteColor().setFill();
        gc->fillRect(r);
        gc->restoreState();
        gc->saveState();
        gc->clipToRect(r);
        if (controller->pngOptionsAreVisible() && fw::UserDefaults::standardUserDefaults().integerForKey("skyboxModeForPrinting_PNG") == 0)
            drawCheckerboard(r);
        const fw::Ref<GLPrintResolution> resolution = GLPrintResolution::resForPreviewWithProportions(r.size, &accessor);
        content->renderInView(this, r, format.get(), resolution.get(), accessor);
        gc->restoreState();
        // Stroked after the clip is lifted, because the line lies one unit outside the paper and
        // would be cut away.
        fw::Color::blackColor().setStroke();
        fw::BezierPath::strokeRect(fw::Rect(r.origin.x - 1, r.origin.y - 1, r.size.width + 2, r.size.height + 2));
    };
    // A redraw that happens inside an open accessor for the same document draws through that one;
    // an accessor for another document does not count, and a new one is opened for this draw.
    if (AccessorDoc* current = GetCurrentAccessorDoc(); current && current->document == document) {
        draw(*current);
        return;
    }
    AccessorDoc accessor(document, AccessorReason::AdHocChange, true);
    draw(accessor);
}

void Preview::mouseDragged(fw::Event* e)
{
    fw::View::mouseDragged(e);
    autoscroll(e);
}

void Preview::beginLightmapHints()
{
    // The overlay reference doubles as the "showing" flag, so repeated begin notices add the hint
    // only once.
    if (_overlayingLightmapHintView || !_lightmapHintViewRef)
        return;
    _overlayingLightmapHintView = fw::Ref<LightmapHintView>(_lightmapHintViewRef);
    const fw::Rect b = bounds();
    const fw::Size s = _lightmapHintViewRef->frame().size;
    // Centred in the bounds of this moment: a 200 x 80 hint in 500 x 400 goes to (150, 160).
    // Zooming later does not centre it again.
    _lightmapHintViewRef->setFrameOrigin(
        fw::Point(std::round(b.origin.x + (b.size.width - s.width) / 2), std::round(b.origin.y + (b.size.height - s.height) / 2)));
    addSubview(_overlayingLightmapHintView);
    _overlayingLightmapHintView->startIndicators();
}

void Preview::endLightmapHints()
{
    if (!_overlayingLightmapHintView)
        return;
    _overlayingLightmapHintView->stopIndicators();
    _overlayingLightmapHintView->removeFromSuperview();
    // Clearing the reference lets the next calculation show the hint again.
    _overlayingLightmapHintView = nullptr;
}

// --- zoom strip -----------------------------------------------------------------------------

PreviewZoomControl::~PreviewZoomControl()
{
    if (_timer)
        _timer->invalidate();
}

void PreviewZoomControl::awakeFromNib()
{
    _pressed = false;
    _mouseInZoomOut = false;
    _mouseIntensity = 0;
    _timer = nullptr;
}

void PreviewZoomControl::_releaseTimer()
{
    if (_timer)
        TimerUtils::releaseTimer(&_timer, QStringLiteral("PreviewZoomControl"));
}

// A strip taken out in mid-press may get no mouseUp, so the timer is let go here as well.
void PreviewZoomControl::removeFromSuperview()
{
    _releaseTimer();
    fw::View::removeFromSuperview();
}

// The side of the middle gives the direction, the distance from it the speed. On a strip 120 wide,
// x 90 is 30 right of the middle: zoom in at 0.5. At x 65 the raw 0.08 is raised to 0.25, so a
// press near the middle still zooms. The top speed of 2 takes a drag 120 units out, beyond the
// strip's end.
void PreviewZoomControl::trackMouseAtX(double x)
{
    const double rightBegins = bounds().origin.x + bounds().size.width / 2;
    const double offset = x - rightBegins;
    _mouseInZoomOut = offset < 0;
    _mouseIntensity = float(std::clamp(std::fabs(offset) / 60.0, 0.25, 2.0));
    setNeedsDisplay(true);
}

void PreviewZoomControl::mouseDown(fw::Event* e)
{
    _pressed = true;
    if (!_timer)
        _timer = TimerUtils::retainedTimerWithInterval(25, this, QStringLiteral("PreviewZoomControl"));
    // Sets direction and speed from the press itself, so a press without any movement zooms too.
    mouseDragged(e);
}

void PreviewZoomControl::mouseDragged(fw::Event* e)
{
    trackMouseAtX(convertPointFromView(e->locationInWindow(), nullptr).x);
}

void PreviewZoomControl::mouseUp(fw::Event*)
{
    _pressed = false;
    _mouseIntensity = 0;
    _releaseTimer();
    setNeedsDisplay(true);
}

void PreviewZoomControl::handleTimer(fw::Timer*)
{
    // Ignores a tick that arrives once the timer has been released, or when no preview is
    // connected.
    if (!_timer || !_preview)
        return;
    // The step is per tick, so the timer's rate also sets the zoom speed. An intensity of 0.5
    // changes the scale by 0.02 each tick.
    if (_mouseInZoomOut)
        _preview->zoomOut(_mouseIntensity / 25);
    else
        _preview->zoomIn(_mouseIntensity / 25);
}

void PreviewZoomControl::drawRect(const fw::Rect&)
{
    const fw::Rect b = bounds();
    // _mouseInZoomOut keeps its last value after the button is released, so _pressed has to be
    // tested first.
    const char* name = !_pressed ? "Zoomarea" : (_mouseInZoomOut ? "ZoomareaLeftClicked" : "ZoomareaRightClicked");
    if (fw::Ref<fw::Image> area = fw::Image::imageNamed(QLatin1String(name)))
        area->drawInRect(b, fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
    if (fw::Ref<fw::Image> minus = fw::Image::imageNamed(QStringLiteral("ZAMinusIcon")))
        minus->drawAtPoint(fw::Point(11, 0), fw::Rect(), fw::CompositingOperation::SourceOver, 0.66);
    // Mirrors the minus icon's margin of 11: a 10-wide icon in a strip 120 wide starts at x 99.
    if (fw::Ref<fw::Image> plus = fw::Image::imageNamed(QStringLiteral("ZAPlusIcon")))
        plus->drawAtPoint(fw::Point(b.size.width - 11 - plus->size().width, 0), fw::Rect(), fw::CompositingOperation::SourceOver, 0.66);
}
