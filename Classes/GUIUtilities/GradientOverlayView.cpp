/*
 * Lays a strip with a shading image over one edge of a scroll view, as a sibling placed above it.
 * The position number decides the edge, the opacity and whether the image is drawn upside down;
 * _insert works these out once and drawRect uses the stored results. The inspector variant also
 * listens to the scroll view's frame changes and moves itself to the upper edge. Both kinds keep a
 * plain pointer to the scroll view, which must stay alive as long as they draw or listen.
 */
#include "Classes/GUIUtilities/GradientOverlayView.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

FW_DEFINE_CLASS(GradientOverlayView, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(InspectorGradientOverlayView, GradientOverlayView, fw::NotArchivable)

const QString GradientOverlayView::ImageName = QStringLiteral("LibBorder");

// Positions: 0 library bottom, 1 library top, 2 gallery bottom, 3 gallery top, 4 inspector (moves to the top
// at its scroll view's first frame change). One variant of the upright flag: the current system's.
static bool knownPosition(int p, const char* test)
{
    // Any other number is logged and makes all three position tests answer false. An overlay
    // inserted with 5 thus sits at the upper edge, is drawn flipped and uses the lighter opacity.
    if (p >= 0 && p <= 4)
        return true;
    fw::logf("%s - unhandled case : %i", test, p);
    return false;
}

bool GradientOverlayView::positionIsAtLowerEdge(int p)
{
    return knownPosition(p, "+[GradientOverlayView positionIsAtLowerEdge:]") && (p == 0 || p == 2 || p == 4);
}

bool GradientOverlayView::positionIsDarkened(int p)
{
    return knownPosition(p, "+[GradientOverlayView positionIsDarkened:]") && (p == 1 || p == 3 || p == 4);
}

bool GradientOverlayView::positionIsTop(int p)
{
    return knownPosition(p, "+[GradientOverlayView positionIsTop:]") && (p == 1 || p == 3 || p == 4);
}

void GradientOverlayView::_insert(fw::ScrollView* s, int p)
{
    const fw::Rect f = s->frame();
    fw::Ref<fw::Image> image = fw::Image::imageNamed(ImageName);
    // A missing image gives a strip of height 0, so the overlay is still inserted but covers
    // nothing.
    const double h = image ? image->size().height : 0;
    const bool lower = positionIsAtLowerEdge(p);
    // With a scroll view at (0, 0, 300, 400) and an image 8 high, the lower strip is (0, 0, 300,
    // 8) and the upper one (0, 392, 300, 8). The frame is in the superview's coordinates, where y
    // grows upwards.
    initWithFrame(lower ? fw::Rect(f.origin.x, f.origin.y, f.size.width, h)
                        : fw::Rect(f.origin.x, f.origin.y + f.size.height - h, f.size.width, h));
    setAutoresizingMask(lower ? 39 : 15);
    _scrollView = s;
    _isTop = positionIsTop(p);
    _isDarkened = positionIsDarkened(p);
    s->superview()->addSubview(fw::Ref<fw::View>(this), fw::WindowOrderingMode::Above, s);
}

fw::Ref<GradientOverlayView> GradientOverlayView::insertGradientOverlayViewAboveView(fw::ScrollView* scrollView,
                                                                                     int ovPosition)
{
    if (!scrollView || !scrollView->superview()) {
        fw::logf("%s - %@ == NULL", "+[GradientOverlayView insertGradientOverlayViewAboveView:ovPosition:]",
                 QStringLiteral("parent"));
        return nullptr;
    }
    auto overlay = fw::make<GradientOverlayView>();
    overlay->_insert(scrollView, ovPosition);
    return overlay;
}

void GradientOverlayView::drawRect(const fw::Rect&)
{
    if (!_shouldDraw())
        return;
    fw::GraphicsContext* ctx = fw::GraphicsContext::currentContext();
    fw::Ref<fw::Image> image = fw::Image::imageNamed(ImageName);
    if (!ctx || !image)
        return;
    const fw::Rect b = bounds();
    const double width = _scrollView ? _scrollView->contentSize().width : b.size.width;
    const fw::Rect r(b.origin.x, b.origin.y, width, b.size.height);
    ctx->saveState();
    // Mirrors the image within the strip: y becomes height minus y, so in a strip 8 high 0 maps to
    // 8 and 8 to 0. The saved state keeps the flip from reaching later drawing.
    if (!_isTop) {
        ctx->translateCTM(0, b.size.height);
        ctx->scaleCTM(1, -1);
    }
    image->drawInRect(r, fw::Rect(), fw::CompositingOperation::SourceOver, opacity());
    ctx->restoreState();
}

InspectorGradientOverlayView::~InspectorGradientOverlayView()
{
    // The registered callback holds a plain pointer to this overlay, so it has to be gone before
    // the object is.
    if (_observing)
        fw::NotificationCenter::defaultCenter().removeObserver(this);
}

fw::Ref<InspectorGradientOverlayView> InspectorGradientOverlayView::insertGradientOverlayViewAboveView(
    fw::ScrollView* scrollView, int ovPosition, IInspectorVisibility* inspectorController)
{
    if (!scrollView || !scrollView->superview()) {
        fw::logf("%s - %@ == NULL", "+[InspectorGradientOverlayView insertGradientOverlayViewAboveView:ovPosition:inspectorController:]",
                 QStringLiteral("parent"));
        return nullptr;
    }
    auto overlay = fw::make<InspectorGradientOverlayView>();
    overlay->_insert(scrollView, ovPosition);
    // Replaces the mask set by _insert, because sizeDidChange computes the whole frame itself.
    overlay->setAutoresizingMask(0);
    overlay->_inspectorController = inspectorController;
    scrollView->setPostsFrameChangedNotifications(true);
    // A Ref in the callback would keep the overlay alive as long as the registration, which ends
    // only in the destructor.
    InspectorGradientOverlayView* raw = overlay.get();
    fw::NotificationCenter::defaultCenter().addObserver(raw, fw::ViewFrameDidChangeNotification, scrollView,
                                                        [raw](const fw::Notification&) { raw->sizeDidChange(); });
    overlay->_observing = true;
    return overlay;
}

void InspectorGradientOverlayView::sizeDidChange()
{
    if (!_scrollView) {
        fw::logf("%s - %@ == NULL", "-[InspectorGradientOverlayView sizeDidChange:]", QStringLiteral("_scrollView"));
        return;
    }
    const fw::Rect s = _scrollView->frame(), g = frame();
    // Takes the scroll view's width and keeps the strip's own height: a scroll view at (0, 50,
    // 300, 400) and a strip 8 high give (0, 442, 300, 8). The position passed at insertion plays
    // no part here.
    const fw::Rect wanted(s.origin.x, s.origin.y + s.size.height - g.size.height, s.size.width, g.size.height);
    if (wanted != g)
        setFrame(wanted);
}
