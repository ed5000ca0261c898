/*
 * Lays out and draws the 3D view bar and ties its segmented controls to integer properties of the
 * document. A picked segment arrives through the control's binding at setBglIndex, goes on to
 * setSegmentIndex and from there into the document and the property store; a change made elsewhere
 * comes back through the observer, which only updates the display. The background view measures
 * its controls once in documentDidLoad, then asks ResizeBar for a layout at each resize. Outlets
 * must therefore be set before documentDidLoad, and removeFromDocument must run while the observed
 * target still exists.
 */
#include "Classes/3D/View/BarGL.h"

#include "Classes/3D/View/NavControllerSeams.h"
#include "Classes/Base/GradientUtils.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/GUIUtilities/IDocumentPropertyStore.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Window.h"

#include <QtGui/QPainter>

#include <cmath>
#include <numeric>

namespace {
// Makes the index reachable by name, which the binding in documentDidLoad needs. The setter calls
// setBglIndex rather than writing the field, so a value set by name also reaches the document.
void setupBarGLSegments(fw::Class& c)
{
    c.addProperty(
        "_bglIndex", [](fw::Object* o) { return fw::Value(qint64(static_cast<BarGLSegments*>(o)->bglIndex())); },
        [](fw::Object* o, const fw::Value& v) { static_cast<BarGLSegments*>(o)->setBglIndex(int(v.toInt())); });
}

// Must stay equal to the property name registered above, or the binding finds no property.
const QString kBglIndex = QStringLiteral("_bglIndex");
constexpr double kSegmentWidth = 24;

// A view outside a window counts as not being in the key window.
bool inKeyWindow(const fw::View* view) { return view->window() && view->window()->isKeyWindow(); }
}  // namespace

FW_DEFINE_CLASS(BarGLProgressIndicator, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(BarGLSegments, fw::SegmentedControl, fw::NotArchivable, setupBarGLSegments)
FW_DEFINE_CLASS(NavSegments, BarGLSegments, fw::NotArchivable)
FW_DEFINE_CLASS(SunlightSegments, BarGLSegments, fw::NotArchivable)
FW_DEFINE_CLASS(ForcedOpacitySegments, BarGLSegments, fw::NotArchivable)
FW_DEFINE_CLASS(BarGLBackground, fw::View, fw::NotArchivable)

// ---------------------------------------------------------------------------
// ResizeBar

std::unique_ptr<ResizeBar> ResizeBar::make(const RBConfig& config, const std::vector<float>& widths,
                                           const std::vector<int>& alignments)
{
    // The layout code indexes the controls from 0 to count - 1, so both lists must have exactly
    // count entries before a bar is made.
    if (widths.size() != config.count) {
        fw::logf("%s - %@ : %i", "ResizeBar", "invalid view count", int(widths.size()));
        return nullptr;
    }
    if (alignments.size() != config.count) {
        fw::logf("%s - %@ : %i", "ResizeBar", "invalid alignment count", int(alignments.size()));
        return nullptr;
    }
    auto bar = std::make_unique<ResizeBar>();
    bar->_config = config;
    for (unsigned i = 0; i < config.count; ++i)
        bar->_controls.push_back(RBControl{widths[i], alignments[i]});
    return bar;
}

// Tries all controls first, then drops one more from the end at each round. With margin 4, minimum
// spacing 4 and widths 48, 48, 100 and 72, everything needs 8 + 268 + 12 = 288 points. At 280 the
// last control goes and 8 + 196 + 8 = 212 fits.
std::optional<RBLayout> ResizeBar::fit(const fw::Rect& bounds) const
{
    const unsigned n = _config.count;
    // Stops before hiding everything: if even the first control with both margins is too wide, or
    // there are no controls, the result is empty.
    for (unsigned hidden = 0; hidden < n; ++hidden) {
        RBLayout layout;
        float sum = 0;
        unsigned visible = 0;
        for (unsigned i = 0; i < n; ++i) {
            const bool shown = i < n - hidden;
            // Only the width matters for now; Finalize replaces this frame.
            layout.items.push_back(RBLayout::Item{fw::Rect(0, 0, _controls[i].width, 0), shown,
                                                  unsigned(_controls[i].alignment)});
            if (shown) {
                sum += _controls[i].width;
                ++visible;
            }
        }
        const float spacing = visible > 0 ? float(visible - 1) * _config.minSpacing : 0;
        if (2 * _config.margin + sum + spacing <= bounds.size.width) {
            Finalize(layout, bounds);
            return layout;
        }
    }
    return std::nullopt;
}

// Shares the free width among the visible controls, then packs them from both edges inwards. With
// the widths 48, 48, 100 and 72 in 400 points, room is 400 - 8 - 268 = 124 and the gap is 124 / 4
// = 31. The left controls start at 4 and 83, the right one at 324.
void ResizeBar::Finalize(RBLayout& layout, const fw::Rect& bounds) const
{
    float sum = 0;
    unsigned visible = 0;
    for (const RBLayout::Item& item : layout.items)
        if (item.visible) {
            sum += float(item.frame.size.width);
            ++visible;
        }
    const float room = float(bounds.size.width) - 2 * _config.margin - sum;
    // Divides by the number of controls, not by the gaps between them, and never exceeds the
    // maximum. The minimum spacing only decides in fit whether a layout is accepted.
    const float gap = visible > 0 ? std::round(std::min(_config.maxSpacing, room / float(visible))) : 0;
    float left = _config.margin;
    float right = float(bounds.size.width) - _config.margin;
    for (RBLayout::Item& item : layout.items) {
        const float w = float(item.frame.size.width);
        if (!item.visible) {
            // A hidden control takes no room: neither edge moves for it.
            item.frame = fw::Rect();
            continue;
        }
        switch (item.alignment) {
        case 0:
            item.frame = fw::Rect(left, bounds.origin.y, w, bounds.size.height);
            left += w + gap;
            break;
        case 1:
            item.frame = fw::Rect(right - w, bounds.origin.y, w, bounds.size.height);
            // The right edge moves left, so of several right-aligned controls the first in the
            // list ends up outermost.
            right -= w + gap;
            break;
        case 2:
            break;  // placed between both sides below
        default:
            fw::logf("%s - %@ : %i", "Finalize", "invalid alignment", int(item.alignment));
            break;
        }
    }
    // Needs its own pass, because left and right are final only after all side controls are
    // placed. In the 400 point example they end at 162 and 293, so the 100 point control starts at
    // 227.5 - 50 = 177.5. The width comes from the control, since a hidden item's frame was
    // emptied above. Only the first centred item is placed.
    for (size_t i = 0; i < layout.items.size(); ++i) {
        if (layout.items[i].alignment != 2)
            continue;
        // Centred in the room left between both sides, even when hidden.
        const float w = _controls[i].width;
        layout.items[i].frame = fw::Rect((left + right) / 2 - w / 2, bounds.origin.y, w, bounds.size.height);
        break;
    }
}

// Matches views to items by index, so both lists must be in the same order; a null view is
// skipped.
void ResizeBar::ApplyToArrayOfViews(const RBLayout& layout, const std::vector<fw::View*>& views)
{
    if (views.size() != layout.items.size()) {
        fw::logf("%s - %@ : %i, %i", "ApplyToArrayOfViews", "invalid view count", int(views.size()),
                 int(layout.items.size()));
        return;
    }
    for (size_t i = 0; i < views.size(); ++i) {
        fw::View* view = views[i];
        const RBLayout::Item& item = layout.items[i];
        if (!view)
            continue;
        // Touches the hidden state only when it differs from the layout.
        if (view->isHidden() == item.visible)
            view->setHidden(!item.visible);
        // The view keeps its own size and the layout supplies only the position. A view 19 high in
        // a bar 24 high is placed 2.5 up, floored to 2, which keeps it on whole points.
        const fw::Size own = view->frame().size;
        view->setFrame(fw::Rect(std::floor(item.frame.origin.x),
                                std::floor(item.frame.origin.y + (item.frame.size.height - own.height) / 2),
                                std::round(own.width), std::round(own.height)));
    }
}

// ---------------------------------------------------------------------------
// BarGLProgressIndicator

BarGLProgressIndicator::BarGLProgressIndicator() = default;
BarGLProgressIndicator::~BarGLProgressIndicator() = default;

void BarGLProgressIndicator::awakeFromNib()
{
    // -1 means idle: drawRect then paints nothing. 0 is a running indicator that is still empty
    // and shows its outline.
    _progress = -1;
    _progressCount = 0;
    _shapePath = nullptr;
}

void BarGLProgressIndicator::_redraw()
{
    // The bar is redrawn as well, since an idle indicator paints nothing and the bar's background
    // has to show in its place.
    setNeedsDisplay(true);
    if (fw::View* bar = superview())
        bar->setNeedsDisplay(true);
}

void BarGLProgressIndicator::startAnimation()
{
    _progress = 0;
    // Restarting the count means that the next 99 reports are dropped and the 100th is the first
    // that can show.
    _progressCount = 0;
    _redraw();
}

void BarGLProgressIndicator::stopAnimation()
{
    _progress = -1;
    _progressCount = 0;
    _redraw();
}

void BarGLProgressIndicator::setProgress(float progress)
{
    // The lighting workers report very often: every 100th report, forward only.
    ++_progressCount;
    // Dropped reports count too. If report 100 showed 0.5 and report 200 brings 0.4, the bar stays
    // at 0.5 until a later multiple of 100 brings more.
    if (_progressCount % 100 != 0 || progress <= _progress)
        return;
    // Stored without clamping; drawRect multiplies it by the width, so callers pass a fraction
    // from 0 to 1.
    _progress = progress;
    setNeedsDisplay(true);
}

void BarGLProgressIndicator::drawRect(const fw::Rect&)
{
    if (_progress <= -1)
        return;
    const fw::Rect b = bounds();
    // Built once from the bounds of the first drawing and then reused, which relies on the size
    // staying the same; ResizeBar moves the view without resizing it.
    if (!_shapePath)
        _shapePath = fw::BezierPath::bezierPathWithRoundedRect(b, 2, 2);
    fw::GraphicsContext::saveGraphicsState();
    // Keeps the square-cornered fill inside the rounded outline. The state is restored before the
    // stroke, as the clip would otherwise cut off the outer half of the line.
    _shapePath->addClip();
    // Progress 0.25 in a view 100 wide fills the left 25 points.
    const fw::Rect filled(b.origin.x, b.origin.y, double(_progress) * b.size.width, b.size.height);
    gradientUtilsFillBezierPath_Linear(*fw::BezierPath::bezierPathWithRect(filled), fw::Color::calibratedWhite(0.5),
                                       fw::Color::calibratedWhite(0.4), false);
    fw::GraphicsContext::restoreGraphicsState();
    fw::Color::calibratedWhite(0.4).setStroke();
    _shapePath->stroke();
}

// ---------------------------------------------------------------------------
// BarGLSegments

void BarGLSegments::_mustOverride(const char* operation)
{
    // The name comes from className(), so the log shows which class lacks the override.
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

// The base answers are neutral: no target, no segments and empty lists, so a kind without
// overrides logs and shows nothing.
fw::Object* BarGLSegments::_target() { _mustOverride("-[BarGLSegments _target]"); return nullptr; }
QString BarGLSegments::_keyPath() { _mustOverride("-[BarGLSegments _keyPath]"); return QString(); }
int BarGLSegments::_segmentCount() { _mustOverride("-[BarGLSegments _segmentCount]"); return 0; }
QStringList BarGLSegments::_iconNames() { _mustOverride("-[BarGLSegments _iconNames]"); return {}; }
QStringList BarGLSegments::_iconNamesPressed() { _mustOverride("-[BarGLSegments _iconNamesPressed]"); return {}; }
QStringList BarGLSegments::_tooltips() { _mustOverride("-[BarGLSegments _tooltips]"); return {}; }

// Shared by the concrete kinds' _target(); the operation only labels the log line. Null before a
// document is loaded and again after removeFromDocument.
fw::Object* BarGLSegments::_documentTarget(const char* operation)
{
    if (!_document) {
        fw::logf("%s - %@ == NULL", operation, "_document");
        return nullptr;
    }
    return fw::Seam<INavDocument>::get().documentObject(_document);
}

void BarGLSegments::awakeFromNib()
{
    const int n = _segmentCount();
    // Comes first, because the widths, the tooltips and the icons all work on segments that must
    // already exist.
    setSegmentCount(n);
    for (int i = 0; i < n; ++i)
        setWidth(kSegmentWidth, i);
    _buildSubsegments();
    updateIcons();
}

void BarGLSegments::_buildSubsegments()
{
    if (segmentCount() != _segmentCount()) {
        fw::logf("%s - %@ : %i", "-[BarGLSegments _buildSubsegments]", "invalid segment count", _segmentCount());
        return;
    }
    const QStringList tips = _tooltips();
    // Checked before the loop so that each segment gets exactly one tooltip.
    if (tips.size() != segmentCount()) {
        fw::logf("%s - %@ : %i", "-[BarGLSegments _buildSubsegments]", "invalid tooltipCount", int(tips.size()));
        return;
    }
    // The tooltips are keys, looked up in the main bundle's strings.
    for (int i = 0; i < tips.size(); ++i)
        setToolTip(fw::Bundle::mainBundle().localizedString(tips[i]), i);
}

void BarGLSegments::documentDidLoad(AccessorDoc& accessor)
{
    // Has to be set before _target() is asked, which finds its object through the document.
    _document = accessor.document;
    fw::Object* target = _target();
    const QString keyPath = _keyPath();
    // Read before the binding is made, so the bound property already holds the document's value.
    // Without a target the first segment is shown and nothing is observed.
    _bglIndex = target ? int(target->valueForKeyPath(keyPath).toInt()) : 0;
    bind(fw::SelectedIndexBinding, this, kBglIndex);
    if (!target) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[BarGLSegments documentDidLoad:]", "target", keyPath);
    } else {
        target->addObserver(this, keyPath, 0);
        // Remembered so that removeFromDocument unregisters from exactly this object and key path,
        // whatever _target() answers by then.
        _observedTarget = target;
        _observedKeyPath = keyPath;
    }
    updateIcons();
}

void BarGLSegments::removeFromDocument()
{
    // The target is a plain pointer and must still be alive here. Clearing it afterwards keeps a
    // second call from removing the observer twice.
    if (_observedTarget)
        _observedTarget->removeObserver(this, _observedKeyPath);
    _observedTarget = nullptr;
    unbind(fw::SelectedIndexBinding);
    _document = nullptr;
}

int BarGLSegments::segmentIndex()
{
    // Reads the document each time instead of _bglIndex, so setSegmentIndex compares against the
    // real value. Answers 0 without a target.
    fw::Object* target = _target();
    return target ? int(target->valueForKeyPath(_keyPath()).toInt()) : 0;
}

// Written through key-value coding (the control's binding): a segment the user picked, written
// through to the document while the bar shows one.
void BarGLSegments::setBglIndex(int index)
{
    // Set before the document is written, because the redraw that follows picks the pressed icon
    // by this field. Without a document only the field changes.
    _bglIndex = index;
    if (_document)
        setSegmentIndex(index);
}

void BarGLSegments::setSegmentIndex(int index)
{
    // Ends the round trip: if a selection made by the observer comes back through the binding, it
    // equals the document's value and nothing is written again.
    if (index == segmentIndex())
        return;
    const QString keyPath = _keyPath();
    ObjectExt::bcPutInt(_target(), index, keyPath);
    fw::Seam<IDocumentPropertyStore>::get().storeDocumentProperty(_document ? _document->myDocument() : nullptr,
                                                                  keyPath, fw::Value(qint64(index)));
    _redraw();
}

void BarGLSegments::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                           void* context)
{
    // Both object and key path must match, as the base control receives its own notifications
    // through this same method.
    if (of == _observedTarget && keyPath == _observedKeyPath) {
        // Changed by another road (a menu command, undo): show it, write nothing.
        _bglIndex = segmentIndex();
        // Selects only on a real difference, so the user's own pick is not selected a second time.
        if (selectedSegment() != _bglIndex)
            setSelectedSegment(_bglIndex);
        _redraw();
        return;
    }
    // The index property belongs to the control's binding, so the base class handles it.
    if (keyPath == kBglIndex || keyPath == _observedKeyPath) {
        fw::SegmentedControl::observeValueForKeyPath(keyPath, of, change, context);
        return;
    }
    fw::logf("%s - %@ : %@", "-[BarGLSegments observeValueForKeyPath:ofObject:change:context:]",
             "unhandled key path", keyPath);
}

void BarGLSegments::_redraw()
{
    ++_redrawCount;
    // The icons are images already handed to the control, so a redraw alone would still show the
    // old pressed state.
    updateIcons();
    setNeedsDisplay(true);
}

QString BarGLSegments::iconNameForSegment(int index)
{
    const QStringList plain = _iconNames(), pressed = _iconNamesPressed();
    // Checks both lists, since either may be shorter than the segment count.
    if (index < 0 || index >= plain.size() || index >= pressed.size()) {
        fw::logf("%s - %@ : %i", "-[BarGLSegments drawRect:]", "no image for index", index);
        return QString();
    }
    // The index field decides, not the control's selection. With index 1 NavSegments answers
    // GLPWalk, GLPFly_Pressed and GLPFocus.
    return index == _bglIndex ? pressed[index] : plain[index];
}

void BarGLSegments::updateIcons()
{
    // Painted into the icons, so a change of key window shows only after the next call.
    const double opacity = inKeyWindow(this) ? 1.0 : 0.8;
    for (int i = 0; i < int(segmentCount()); ++i) {
        const QString name = iconNameForSegment(i);
        const fw::Ref<fw::Image> image = name.isEmpty() ? nullptr : fw::Image::imageNamed(name);
        // Without an icon the segment keeps the image it had.
        if (!image)
            continue;
        // Draws into a new image so that the loaded one is not dimmed. The fill is needed because
        // a new QImage has undefined pixels.
        QImage shown(image->qimage().size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter p(&shown);
        p.setOpacity(opacity);
        p.drawImage(0, 0, image->qimage());
        // The painter must let go of the image before the control receives it.
        p.end();
        setImage(shown, i);
    }
}

// ---------------------------------------------------------------------------
// BarGLBackground

RBConfig BarGLBackground::barConfig() { return RBConfig{4, 4, 4, 32}; }

void BarGLBackground::setOutlets(fw::View* sunlightSegments, fw::View* forcedOpacitySegments,
                                 fw::View* progressIndicator, fw::View* navSegments)
{
    _sunlightSegments = sunlightSegments;
    _forcedOpacitySegments = forcedOpacitySegments;
    _progressIndicator = progressIndicator;
    _navSegments = navSegments;
}

std::vector<fw::View*> BarGLBackground::_controlsInLayoutOrder() const
{
    // The order has to match the widths and alignments in documentDidLoad. It also ranks the
    // controls: the navigation switch is hidden first, the sunlight switch last.
    return {_sunlightSegments, _forcedOpacitySegments, _progressIndicator, _navSegments};
}

void BarGLBackground::documentDidLoad()
{
    const std::pair<fw::View*, const char*> outlets[] = {{_sunlightSegments, "_sunlightSegments"},
                                                         {_forcedOpacitySegments, "_forcedOpacitySegments"},
                                                         {_progressIndicator, "_progressIndicator"},
                                                         {_navSegments, "_navSegments"}};
    std::vector<float> widths;
    for (const auto& [view, name] : outlets) {
        // An unconnected outlet adds no width, so the count no longer matches, make answers null
        // and _layout leaves the views alone.
        if (!view)
            fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[BarGLBackground documentDidLoad]", name, className());
        else
            widths.push_back(float(view->frame().size.width));
    }
    // The first two controls go left, the progress indicator to the centre and the navigation
    // switch right.
    _resizeBar = ResizeBar::make(barConfig(), widths, {0, 0, 2, 1});
    _layout();
}

void BarGLBackground::_layout()
{
    if (!_resizeBar) {
        fw::logf("%s - %@ == NULL", "-[BarGLBackground resizeSubviewsWithOldSize:]", "_resizeBar");
        return;
    }
    // When not even one control fits, the views keep their last places and visibility.
    if (const std::optional<RBLayout> layout = _resizeBar->fit(bounds()))
        ResizeBar::ApplyToArrayOfViews(*layout, _controlsInLayoutOrder());
}

void BarGLBackground::resizeSubviewsWithOldSize(const fw::Size&)
{
    _layout();
}

void BarGLBackground::drawRect(const fw::Rect& dirtyRect)
{
    const bool key = inKeyWindow(this);
    const fw::Rect b = bounds();
    if (fw::Ref<fw::Image> image = fw::Image::imageNamed(key ? "BarBackground" : "BarBackground_Disabled")) {
        // Left and right borders of 20 points are not stretched.
        const fw::Size s = image->size();
        // Halving keeps the two borders from overlapping in a narrow image: at 30 wide each is 15
        // and the middle is empty. An image 100 wide in a bar of 400 stretches its middle 60
        // points to 360.
        const double border = std::min(20.0, s.width / 2);
        const double y = dirtyRect.origin.y, h = dirtyRect.size.height;
        image->drawInRect(fw::Rect(b.origin.x, y, border, h), fw::Rect(0, 0, border, s.height),
                          fw::CompositingOperation::SourceOver, 0.3);
        image->drawInRect(fw::Rect(b.origin.x + border, y, std::max(0.0, b.size.width - 2 * border), h),
                          fw::Rect(border, 0, std::max(0.0, s.width - 2 * border), s.height),
                          fw::CompositingOperation::SourceOver, 0.3);
        image->drawInRect(fw::Rect(b.origin.x + b.size.width - border, y, border, h),
                          fw::Rect(s.width - border, 0, border, s.height), fw::CompositingOperation::SourceOver, 0.3);
    }
    (key ? fw::Color::calibratedWhite(0.25) : fw::Color::calibratedWhite(0.7)).setStroke();
    // Half a point inside the edge, so that a line one point wide lies fully within the bounds.
    // The 2 points added at each side put the line's ends outside the view.
    const double top = b.origin.y + b.size.height - 0.5;
    fw::BezierPath::strokeLineFromPoint(fw::Point(b.origin.x - 2, top), fw::Point(b.origin.x + b.size.width + 2, top));
}
