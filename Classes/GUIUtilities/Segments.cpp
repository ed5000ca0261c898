/*
 * Shows a row or column of clickable views that together edit one integer property. A subclass
 * names the target object, the key path and the icons through hook methods; _buildSubsegments()
 * makes the child views, and documentDidLoad() starts observing the property until
 * removeFromDocument(). The selected index is not kept here: children ask the parent, which reads
 * the target afresh. A click writes the new index to the target, and the observer marks the
 * control and its children for redrawing. The button variant adds a face image behind each
 * segment.
 */
#include "Classes/GUIUtilities/Segments.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/GUIUtilities/IDocumentPropertyStore.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

FW_DEFINE_CLASS(Segments, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(SubSegment, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(ButtonSegments, Segments, fw::NotArchivable)
FW_DEFINE_CLASS(ButtonSubSegment, SubSegment, fw::NotArchivable)

namespace {
// Logs the call and drops the value, with no sign of it to the caller.
struct AbsentDocumentPropertyStore : IDocumentPropertyStore {
    void storeDocumentProperty(DocumentHandle*, const QString&, const fw::Value&) override
    {
        fw::logMissing("IDocumentPropertyStore::storeDocumentProperty");
    }
};
}  // namespace

IDocumentPropertyStore& IDocumentPropertyStore::absent()
{
    static AbsentDocumentPropertyStore store;
    return store;
}
FW_SEAM_NAME(IDocumentPropertyStore);

// Segments

Segments* Segments::init()
{
    _document = nullptr;
    return this;
}

// The hooks below log and return empty values, so a class that overrides none of them builds
// nothing: a count of 0 matches five empty lists.
void Segments::_mustOverride(const char* hook)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", hook, className());
}

fw::Object* Segments::_target() { _mustOverride("Segments::_target"); return nullptr; }
QString Segments::_keyPath() { _mustOverride("Segments::_keyPath"); return QString(); }
int Segments::_segmentCount() { _mustOverride("Segments::_segmentCount"); return 0; }
bool Segments::_horizontal() { _mustOverride("Segments::_horizontal"); return false; }
QStringList Segments::_iconNames() { _mustOverride("Segments::_iconNames"); return {}; }
QStringList Segments::_iconNamesPressed() { _mustOverride("Segments::_iconNamesPressed"); return {}; }
QStringList Segments::_iconNamesHighlight() { _mustOverride("Segments::_iconNamesHighlight"); return {}; }
QStringList Segments::_titles() { _mustOverride("Segments::_titles"); return {}; }
QStringList Segments::_tooltips() { _mustOverride("Segments::_tooltips"); return {}; }

fw::Ref<fw::Image> Segments::_imageNamed(const QString& name)
{
    return fw::Image::imageNamed(name);
}

// The index is a position among the subviews, which matches the segment number as long as the
// segments are the first subviews added. Out of range, or for a view of another class, the result
// is null.
SubSegment* Segments::subSegmentAtIndex(int index) const
{
    const auto& views = subviews();
    if (index < 0 || index >= int(views.size()))
        return nullptr;
    return dynamic_cast<SubSegment*>(views[size_t(index)].get());
}

void Segments::_buildSubsegments()
{
    if (subSegmentCount() > 0) {
        fw::logf("%s - %@ : %i", "Segments::_buildSubsegments", QStringLiteral("[self subSegmentCount]"),
                 subSegmentCount());
        return;
    }
    const int n = _segmentCount();
    const bool horizontal = _horizontal();
    const QStringList icons = _iconNames(), pressed = _iconNamesPressed(), highlight = _iconNamesHighlight(),
                      titles = _titles(), tooltips = _tooltips();
    // The lists are read by segment index further down, so each must hold exactly n entries;
    // otherwise no segment is built at all.
    for (const QStringList* list : {&icons, &pressed, &highlight, &titles, &tooltips}) {
        if (list->size() != n) {
            fw::logf("%s - %@", "Segments::_buildSubsegments", QStringLiteral("wrong element count in icons, tooltips etc."));
            return;
        }
    }
    // The vertical layout reads the size of segment 0, so at least one must exist.
    if (n <= 0)
        return;
    std::vector<fw::Ref<fw::Image>> normal;
    for (const QString& name : icons)
        normal.push_back(_imageNamed(name));
    // A missing image counts as zero size, so the segments around it close up.
    auto sizeOf = [&](int i) { return normal[size_t(i)] ? normal[size_t(i)]->size() : fw::Size(); };
    double y = 0;
    // Vertical segments stack from the top in y-up coordinates, segment 0 highest: heights 20, 30
    // and 10 sum to 60, y starts at 40, then drops to 10 and 0.
    if (!horizontal) {
        for (int i = 0; i < n; ++i)
            y += sizeOf(i).height;
        y -= sizeOf(0).height;
    }
    double x = 0;
    for (int i = 0; i < n; ++i) {
        if (horizontal && i > 0)
            x += sizeOf(i - 1).width;
        if (!horizontal && i > 0)
            y -= sizeOf(i).height;
        fw::Ref<SubSegment> segment = doBuildSubSegmentWithWithPosition(
            fw::Point(horizontal ? x : 0, horizontal ? 0 : y), i, normal[size_t(i)], _imageNamed(pressed[i]), _imageNamed(highlight[i]), titles[i], tooltips[i]);
        addSubview(segment);
    }
}

fw::Ref<SubSegment> Segments::doBuildSubSegmentWithWithPosition(const fw::Point& position, int index,
                                                                const fw::Ref<fw::Image>& icon,
                                                                const fw::Ref<fw::Image>& iconPressed,
                                                                const fw::Ref<fw::Image>& iconHighlight,
                                                                const QString& title, const QString& tooltip)
{
    auto s = fw::make<SubSegment>();
    s->initWithPosition(position, this, index, icon, iconPressed, iconHighlight, title, tooltip);
    return s;
}

void Segments::documentDidLoad(AccessorServices* accessor)
{
    // Set before registering, so that a _target() that looks at the document finds the new one.
    _document = accessor ? accessor->document() : nullptr;
    _registerKVO();
}

void Segments::removeFromDocument()
{
    _unregisterKVO();
    _document = nullptr;
}

void Segments::_registerKVO()
{
    fw::Object* target = _target();
    const QString keyPath = _keyPath();
    if (!target) {
        fw::logf("%s - %@ == NULL ( %@ )", "Segments::_registerKVO", QStringLiteral("target"), keyPath);
        return;
    }
    // Without this a repeated documentDidLoad() would leave the earlier observation in place next
    // to the new one.
    _unregisterKVO();
    target->addObserver(this, keyPath, 0, nullptr);
    // Kept because the hooks may answer differently by the time of removal, which must name the
    // same object and path.
    _observed = target;
    _observedKeyPath = keyPath;
}

void Segments::_unregisterKVO()
{
    if (!_observed)
        return;
    _observed->removeObserver(this, _observedKeyPath);
    _observed = nullptr;
}

int Segments::segmentIndex()
{
    fw::Object* target = _target();
    return target ? int(target->valueForKeyPath(_keyPath()).toInt()) : 0;
}

void Segments::setSegmentIndex(int index)
{
    // Choosing the current segment again neither writes nor stores anything.
    if (index == segmentIndex())
        return;
    const QString keyPath = _keyPath();
    // The target changes first, then the store gets the same index together with the document. No
    // redraw is requested here, as that follows from the observation.
    ObjectExt::bcPutInt(_target(), index, keyPath);
    fw::Seam<IDocumentPropertyStore>::get().storeDocumentProperty(_document, keyPath, fw::Value(qint64(index)));
}

void Segments::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                      void* context)
{
    if (of == _observed && keyPath == _observedKeyPath) {
        setNeedsDisplay(true);
        // The old and the new selection both change their look and neither is worked out here, so
        // all children are redrawn.
        for (const auto& v : subviews())
            v->setNeedsDisplay(true);
        return;
    }
    fw::View::observeValueForKeyPath(keyPath, of, change, context);
}

void Segments::doRenderTitle(const QString& title, float segmentCenterX, bool)
{
    fw::TextAttributes a;
    const double width = fw::StringDrawing::widthWithAttributes(title, a);
    // Rounded down to a whole x: centre 50 and width 33 give 33.5, drawn at 33.
    fw::StringDrawing::drawAtPoint(title, fw::Point(std::floor(segmentCenterX - width / 2), 0), a);
}

// SubSegment

SubSegment* SubSegment::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "SubSegment::init", className());
    return this;
}

void SubSegment::initWithPosition(const fw::Point& position, Segments* segments, int index,
                                  const fw::Ref<fw::Image>& icon, const fw::Ref<fw::Image>& iconPressed,
                                  const fw::Ref<fw::Image>& iconHighlight, const QString& title, const QString& tooltip)
{
    // The plain icon's size becomes the frame and so the area tested for clicks; without an icon
    // the frame has no area.
    initWithFrame(fw::Rect(position, icon ? icon->size() : fw::Size()));
    _segments = segments;
    _index = index;
    _icon = icon;
    _iconPressed = iconPressed;
    _iconHighlight = iconHighlight;
    _title = title;
    _highlight = false;
    setToolTip(tooltip);
}

bool SubSegment::_isSelected() const
{
    return _segments && _index == _segments->segmentIndex();
}

fw::Image* SubSegment::currentIcon() const
{
    // Selection wins over the highlight, so dragging on the selected segment keeps its pressed
    // icon.
    if (_isSelected())
        return _iconPressed.get();
    return _highlight ? _iconHighlight.get() : _icon.get();
}

void SubSegment::drawRect(const fw::Rect&)
{
    if (fw::Image* icon = currentIcon()) {
        // The source area has the plain icon's size, so a larger pressed or highlight image is cut
        // to it.
        const fw::Size s = _icon ? _icon->size() : icon->size();
        icon->drawAtPoint(fw::Point(0, 0), fw::Rect(fw::Point(), s), fw::CompositingOperation::SourceOver, 1);
    }
    if (!_title.isEmpty() && _segments)
        _segments->doRenderTitle(_title, float(bounds().midX()), _isSelected());
}

bool SubSegment::_eventInside(fw::Event* e) const
{
    const fw::View* content = window() ? window()->contentView() : nullptr;
    const fw::Point p = convertPointFromView(e->locationInWindow(), content ? content : nullptr);
    return fw::pointInRect(p, bounds());
}

void SubSegment::mouseDragged(fw::Event* e)
{
    // Leaving the segment with the button held takes the highlight away, and coming back restores
    // it.
    _highlight = _eventInside(e);
    setNeedsDisplay(true);
}

void SubSegment::mouseUp(fw::Event* e)
{
    // Changing the index notifies observers, which may remove this view from its parent; the
    // reference keeps it alive to the end of the method.
    fw::Ref<SubSegment> keep(this);
    _highlight = _eventInside(e);
    // Releasing outside the segment cancels the click.
    if (_highlight) {
        // Declared outside the document test so that the accessor lives through the index change.
        // Without a document the index is still set, with no accessor.
        std::unique_ptr<AccessorServices> accessor;
        if (DocumentHandle* doc = document())
            accessor = AccessorServices::makeDocumentAccessor(doc, AccessorReason::MouseUp, true);
        if (_segments)
            _segments->setSegmentIndex(_index);
        _highlight = false;
    }
    setNeedsDisplay(true);
}

// ButtonSegments

fw::Ref<SubSegment> ButtonSegments::doBuildSubSegmentWithWithPosition(const fw::Point& position, int index,
                                                                      const fw::Ref<fw::Image>& icon,
                                                                      const fw::Ref<fw::Image>& iconPressed,
                                                                      const fw::Ref<fw::Image>& iconHighlight,
                                                                      const QString& title, const QString& tooltip)
{
    auto s = fw::make<ButtonSubSegment>();
    s->initWithPosition(position, this, index, icon, iconPressed, iconHighlight, title, tooltip);
    return s;
}

QString ButtonSubSegment::faceImageName() const
{
    const int last = segments() ? segments()->subSegmentCount() - 1 : 0;
    // Index 0 is tested first, so a lone segment takes the left face; three segments take Left,
    // Center and Right. A middle one that is both selected and highlighted yields
    // ButtonSegmentCenter_Highlight_Pressed.
    const QString position = index() == 0 ? QStringLiteral("Left")
                             : index() == last ? QStringLiteral("Right")
                                               : QStringLiteral("Center");
    QString state;
    if (_isSelected())
        state = isHighlighted() ? QStringLiteral("_Highlight_Pressed") : QStringLiteral("_Pressed");
    else if (isHighlighted())
        state = QStringLiteral("_Highlight");
    return fw::format("ButtonSegment%@%@", position, state);
}

void ButtonSubSegment::drawRect(const fw::Rect& dirtyRect)
{
    const QString name = faceImageName();
    if (fw::Ref<fw::Image> face = fw::Image::imageNamed(name))
        face->drawAtPoint(fw::Point(0, 0), fw::Rect(), fw::CompositingOperation::SourceOver, 1);
    else
        fw::logf("%s - %@ == NULL ( %@ )", "ButtonSubSegment::drawRect", QStringLiteral("img"), name);
    // Comes last so that icon and title lie over the face; they are drawn even when the face image
    // is missing.
    SubSegment::drawRect(dirtyRect);
}
