#include "OrvaneKit/OVImageBrowser.h"

#include "OrvaneKit/OrvActions.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ValueTransformer.h"

#include <cmath>

static void setupImageBrowser(fw::Class& c)
{
    OrvAddAction(c, "selectAll:", &OVImageBrowser::selectAll);
    OrvAddAction(c, "delete:", &OVImageBrowser::deleteItems);
    // A literal: the class is set up by a static initialiser, perhaps before the key's constant.
    c.addProperty(QStringLiteral("selectedIndexes"), [](fw::Object* o) {
        return fw::Value(static_cast<OVImageBrowser*>(o)->selectedIndexes());
    });
}

FW_DEFINE_CLASS_WITH(OVImageBrowser, fw::View, fw::NotArchivable, setupImageBrowser)
FW_DEFINE_CLASS(OVImageBrowserDraggingDelegate, fw::Object, fw::NotArchivable)

const QString OVImageBrowser::InternalDragDropType = QStringLiteral("ImageBrowserInternalDragDropType");
const QString OVImageBrowser::SelectedIndexesBinding = QStringLiteral("selectedIndexes");

// Height of the title strip under each thumbnail, and the image area's inset.
static constexpr double TitleStrip = 20;
static constexpr double ImageInset = 6;

fw::Ref<OVImageBrowser> OVImageBrowser::browserWithFrame(const fw::Rect& frame)
{
    return fw::View::create<OVImageBrowser>(frame);
}

OVImageBrowser::~OVImageBrowser()
{
    dispose();
}

void OVImageBrowser::initWithFrame(const fw::Rect& frame)
{
    fw::View::initWithFrame(frame);
    start();
    recomputeRowsAndColumns();
}

void OVImageBrowser::initFromInterfaceFile(const fw::Rect& frame)
{
    fw::View::initWithFrame(frame);
    start();
}

void OVImageBrowser::awakeFromNib()
{
    isPositionedDirectlyInScrollView_ = dynamic_cast<fw::ClipView*>(superview()) != nullptr;
    recomputeRowsAndColumns();
}

void OVImageBrowser::start()
{
    started_ = true;
    imageWidth_ = 150;
    itemWidth_ = 162;
    auto para = fw::ParagraphStyle::defaultParagraphStyle()->copy();
    para->lineBreakMode = fw::LineBreakMode::ByTruncatingMiddle;
    fontAttributes_ = fw::TextAttributes::withFont(fw::Font::systemFontOfSize(12), fw::Color::blackColor());
    fontAttributes_.paragraphStyle = para;
    backgroundColor_ = fw::Color::whiteColor();
    selectionColor_ = fw::Color::selectedControlColor();
    selectionBorderColor_ = fw::Color::selectedControlColor().blendedColorWithFraction(0.15, fw::Color::blackColor());
    selectionBorderThickness_ = 2.5f;
    selectionIncludesTitle_ = false;
    shadow_ = fw::Shadow::shadowWithOffset(fw::Size(0, -4), 3, fw::Color::grayColor());
    allowsMultipleSelection_ = true;
    allowsReordering_ = allowsDeleting_ = autoresizesHeight_ = false;
    avoidEmptySelection_ = false;
    selectItemWhenShowingMenu_ = true;
    lazyImageLoading_ = true;
    lastAddedIndex_ = 0;
    indexOfItemForMenu_ = NotFound;
    startCaching();
    startLoading();
    registerForDraggedTypes({InternalDragDropType});
}

void OVImageBrowser::dispose()
{
    if (!started_)
        return;
    started_ = false;
    stopCaching();
    stopLoading();
    unbind(SelectedIndexesBinding);
    draggingDelegate_ = nullptr;
    menuForEvent_ = nullptr;
}

// ---------------------------------------------------------------------------
// Properties

void OVImageBrowser::setImageWidth(float w)
{
    imageWidth_ = w;
    itemWidth_ = w + 12;
    recomputeRowsAndColumns();
}

void OVImageBrowser::setItemWidth(float w)
{
    itemWidth_ = w;
    imageWidth_ = w - 12;
    recomputeRowsAndColumns();
}

void OVImageBrowser::setFont(const fw::Ref<fw::Font>& font)
{
    fontAttributes_.font = font;
    setNeedsDisplay(true);
}

void OVImageBrowser::setBackgroundColor(const fw::Color& c)
{
    backgroundColor_ = c;
    setNeedsDisplay(true);
}

void OVImageBrowser::setSelectionColor(const fw::Color& c)
{
    selectionColor_ = c;
    setNeedsDisplay(true);
}

void OVImageBrowser::setSelectionBorderColor(const fw::Color& c)
{
    selectionBorderColor_ = c;
    setNeedsDisplay(true);
}

void OVImageBrowser::setSelectionBorderThickness(float t)
{
    selectionBorderThickness_ = t;
    setNeedsDisplay(true);
}

void OVImageBrowser::setSelectionIncludesTitle(bool on)
{
    selectionIncludesTitle_ = on;
    setNeedsDisplay(true);
}

void OVImageBrowser::setShadow(const fw::Ref<fw::Shadow>& s)
{
    shadow_ = s;
    setNeedsDisplay(true);
}

// ---------------------------------------------------------------------------
// Grid

void OVImageBrowser::_recomputeGrid(double width)
{
    const float W = itemWidth_;
    quint32 columns = W > 0 ? quint32(std::max(0.0f, float(width) / W)) : 1;
    if (columns == 0)
        columns = 1;
    numberOfColumns_ = columns;
    numberOfRows_ = quint32(std::ceil(double(numberOfItems_) / double(columns)));
    if (columns != 1 && numberOfRows_ != 1)
        interItemSpacing_ = (float(width) - float(columns) * W) / float(columns - 1);
    else
        interItemSpacing_ = 0;
}

double OVImageBrowser::contentHeight() const
{
    float h = float(double(numberOfRows_) * double(itemWidth_ + TitleStrip));
    if (isPositionedDirectlyInScrollView_) {
        if (fw::ScrollView* sv = enclosingScrollView()) {
            const float visible = float(sv->documentVisibleRect().size.height);
            if (visible > h)
                h = visible;
        }
    }
    return h;
}

void OVImageBrowser::recomputeRowsAndColumns()
{
    _recomputeGrid(frame().size.width);
    setNeedsDisplay(true);
}

void OVImageBrowser::setFrame(const fw::Rect& f)
{
    _recomputeGrid(f.size.width);
    fw::View::setFrame(fw::Rect(f.origin, fw::Size(f.size.width, contentHeight())));
}

void OVImageBrowser::reloadData()
{
    numberOfItems_ = dataSource_ ? dataSource_->numberOfItemsInImageBrowser(this) : 0;
    _recomputeGrid(frame().size.width);
    setFrame(frame());
    setNeedsDisplay(true);
}

fw::Rect OVImageBrowser::rectForRowColumn(quint32 row, quint32 column) const
{
    const float W = itemWidth_;
    const double H = double(W) + TitleStrip;
    const float x = float(column) * W + float(column) * interItemSpacing_;
    const float y = float(bounds().size.height - double(row + 1) * H);
    return fw::Rect(x, y, W, H);
}

void OVImageBrowser::rowColumnFromIndex(quint32* row, quint32* column, quint32 index) const
{
    if (row)
        *row = index / numberOfColumns_;
    if (column)
        *column = index % numberOfColumns_;
}

quint32 OVImageBrowser::indexFromRowColumn(quint32 row, quint32 column) const
{
    return row * numberOfColumns_ + column;
}

fw::Rect OVImageBrowser::rectForIndex(quint32 index) const
{
    quint32 r = 0, c = 0;
    rowColumnFromIndex(&r, &c, index);
    return rectForRowColumn(r, c);
}

void OVImageBrowser::rowColumnFromPoint(quint32* row, quint32* column, const fw::Point& p) const
{
    const double step = double(itemWidth_) + double(interItemSpacing_);
    const double H = double(itemWidth_) + TitleStrip;
    const double c = step > 0 ? std::trunc(p.x / step) : 0;
    const double r = std::trunc((bounds().size.height - p.y) / H);
    // Left of or below the grid by a whole cell or more is no cell at all.
    auto cut = [](double v) { return v < 0 || !(v < 4294967295.0) ? 0xffffffffu : quint32(v); };
    if (column)
        *column = cut(c);
    if (row)
        *row = cut(r);
}

quint32 OVImageBrowser::indexFromPoint(const fw::Point& p) const
{
    quint32 r = 0, c = 0;
    rowColumnFromPoint(&r, &c, p);
    // A point right of the last column is no item, even when its row holds one further on.
    if (c >= numberOfColumns_ || r == 0xffffffffu)
        return 0xffffffffu;
    const quint64 i = quint64(r) * numberOfColumns_ + c;
    return i > 0xffffffffULL ? 0xffffffffu : quint32(i);
}

fw::Rect OVImageBrowser::imageAreaOfCell(const fw::Rect& cell)
{
    return fw::insetRect(fw::Rect(cell.origin.x, cell.origin.y + TitleStrip, cell.size.width, cell.size.width),
                         ImageInset, ImageInset);
}

fw::Rect OVImageBrowser::fittedImageRect(const fw::Rect& area, const fw::Size& size)
{
    float mx = 0, my = 0;
    const float w = float(size.width), h = float(size.height);
    if (w > h)
        my = (w - h) / 2;
    else
        mx = (h - w) / 2;
    const double m = std::max(size.width, size.height);
    const double scale = m > 0 ? area.size.width / m : 0;
    return fw::Rect(area.origin.x + mx * scale, area.origin.y + my * scale, area.size.width - 2 * mx * scale,
                    area.size.height - 2 * my * scale);
}

// ---------------------------------------------------------------------------
// Drawing

fw::Ref<fw::BezierPath> OVImageBrowser::bezierPathWithRoundedCorners(double r, const fw::Rect& rect)
{
    const double minX = rect.minX(), maxX = rect.maxX(), minY = rect.minY(), maxY = rect.maxY();
    auto p = fw::BezierPath::bezierPath();
    p->moveToPoint(fw::Point(minX + r, minY));
    p->lineToPoint(fw::Point(maxX - r, minY));
    p->curveToPoint(fw::Point(maxX, minY + r), fw::Point(maxX, minY), fw::Point(maxX, minY));
    p->lineToPoint(fw::Point(maxX, maxY - r));
    p->curveToPoint(fw::Point(maxX - r, maxY), fw::Point(maxX, maxY), fw::Point(maxX, maxY));
    p->lineToPoint(fw::Point(minX + r, maxY));
    p->curveToPoint(fw::Point(minX, maxY - r), fw::Point(minX, maxY), fw::Point(minX, maxY));
    p->lineToPoint(fw::Point(minX, minY + r));
    p->curveToPoint(fw::Point(minX + r, minY), fw::Point(minX, minY), fw::Point(minX, minY));
    p->closePath();
    return p;
}

fw::Rect OVImageBrowser::labelRect(const fw::Rect& t, const fw::Size& textSize)
{
    const float dw = float(t.size.width - textSize.width);
    const float dh = float(t.size.height - textSize.height);
    fw::Rect r(t.origin.x + dw / 2, t.origin.y + dh / 2, t.size.width - dw, t.size.height - dh);
    if (dw < 0) {
        r.origin.x = t.origin.x;
        r.size.width = t.size.width;
    }
    return r;
}

void OVImageBrowser::drawLabel(const QString& text, const fw::Rect& rect)
{
    const fw::Size size = fw::StringDrawing::sizeWithAttributes(text, fontAttributes_);
    fw::StringDrawing::drawInRect(text, labelRect(rect, size), fontAttributes_);
}

void OVImageBrowser::drawRect(const fw::Rect& D)
{
    backgroundColor_.setFill();
    fw::BezierPath::fillRect(D);
    const quint32 N = numberOfItems_, C = numberOfColumns_, R = numberOfRows_;
    const float W = itemWidth_;
    const double H = double(W) + TitleStrip;
    if (N > 0 && R > 0) {
        const qint64 lo = std::max<qint64>(0, qint64(R) - qint64(std::floor((D.origin.y + D.size.height) / H)) - 2);
        const qint64 top = qint64(R) - qint64(std::floor(D.origin.y / H));
        const qint64 hi = (top < 0 || top > qint64(R) - 1) ? qint64(R) - 1 : top;
        for (qint64 r = lo; r <= hi; ++r) {
            for (quint32 c = 0; c < C && quint64(r) * C + c < N; ++c) {
                const quint32 index = quint32(r) * C + c;
                const fw::Rect cell = rectForRowColumn(quint32(r), c);
                if (!fw::intersectsRect(cell, D))
                    continue;
                if (selectedIndexes_->containsIndex(index)) {
                    fw::Rect s = cell;
                    if (!selectionIncludesTitle_)
                        s = fw::Rect(cell.origin.x, cell.origin.y + TitleStrip, cell.size.width, cell.size.height - TitleStrip);
                    s = fw::insetRect(s, selectionBorderThickness_, selectionBorderThickness_);
                    auto shape = bezierPathWithRoundedCorners(W / 10, s);
                    selectionColor_.setFill();
                    shape->fill();
                    selectionBorderColor_.setStroke();
                    shape->setLineWidth(selectionBorderThickness_);
                    shape->stroke();
                }
                const QString title = dataSource_ ? dataSource_->imageBrowserTitleOfItemAtIndex(this, index) : QString();
                drawLabel(title, fw::Rect(cell.origin.x + 6, cell.origin.y + 6, W - 12, 14));
                const fw::Rect area = imageAreaOfCell(cell);
                if (fw::Ref<fw::Image> image = imageAtIndex(index)) {
                    const fw::Rect target = fittedImageRect(area, image->size());
                    fw::GraphicsContext::saveGraphicsState();
                    if (shadow_)
                        shadow_->set();
                    image->drawInRect(target, fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
                    fw::GraphicsContext::restoreGraphicsState();
                } else {
                    auto frame = bezierPathWithRoundedCorners(W / 10, fw::insetRect(area, 3, 3));
                    fw::Color::darkGrayColor().setStroke();
                    frame->setLineWidth(W / 20);
                    frame->setLineDash({W / 7, W / 7}, 0);
                    frame->stroke();
                }
            }
        }
    }
    if (currentlyShowsDragDestination_) {
        const fw::Rect M = rectForIndex(quint32(std::max(0, currentDragDestinationIndex_)));
        double left = std::max(0.0, M.origin.x - 3);
        const double over = left + 6 - bounds().maxX();
        if (over > 0)
            left -= over;
        fw::Color::selectedMenuItemColor().setStroke();
        auto line = fw::BezierPath::bezierPath();
        line->moveToPoint(fw::Point(left + 3, M.origin.y + 6));
        line->lineToPoint(fw::Point(left + 3, M.origin.y + M.size.height - 6));
        line->setLineWidth(2);
        line->stroke();
        for (double y : {M.origin.y + 1, M.origin.y + M.size.height - 7}) {
            auto dot = fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(left + 1, y, 4, 4));
            dot->setLineWidth(2);
            dot->stroke();
        }
    }
}

// ---------------------------------------------------------------------------
// Selection and its binding

void OVImageBrowser::_changeSelection(const std::function<void()>& change)
{
    fw::Ref<OVImageBrowser> keep(this);
    willChangeValueForKey(SelectedIndexesBinding);
    change();
    didChangeValueForKey(SelectedIndexesBinding);
    informSelectedIndexesBinding();
    setNeedsDisplay(true);
}

void OVImageBrowser::setSelectedIndexes(const fw::IndexSet* indexes)
{
    const fw::Ref<fw::IndexSet> given = indexes ? indexes->copy() : fw::IndexSet::indexSet();
    if (given->isEqual(selectedIndexes_.get()))
        return;
    _changeSelection([&] { selectedIndexes_->setIndexes(*given); });
}

void OVImageBrowser::clearSelection()
{
    _changeSelection([&] { selectedIndexes_->removeAllIndexes(); });
}

void OVImageBrowser::shiftSelectedIndexesHigherThan(quint32 index, quint32 by)
{
    _changeSelection([&] {
        auto shifted = fw::IndexSet::indexSet();
        for (qint64 i : *selectedIndexes_)
            shifted->addIndex(i >= qint64(index) ? i + by : i);
        selectedIndexes_->setIndexes(*shifted);
    });
}

static fw::ValueTransformer* bindingTransformer(const fw::Dictionary* options)
{
    if (!options)
        return nullptr;
    if (auto* t = options->objectForKey(fw::ValueTransformerBindingOption).as<fw::ValueTransformer>())
        return t;
    const QString name = options->objectForKey(fw::ValueTransformerNameBindingOption).toString();
    return name.isEmpty() ? nullptr : fw::ValueTransformer::valueTransformerForName(name);
}

void OVImageBrowser::informSelectedIndexesBinding()
{
    if (!binding_ || applyingBinding_)
        return;
    fw::Ref<fw::Object> target = binding_->observed.lock();
    if (!target)
        return;
    fw::Value value(selectedIndexes_->copy());
    fw::ValueTransformer* t = bindingTransformer(binding_->options.get());
    if (t && t->allowsReverseTransformation())
        value = t->reverseTransformedValue(value);
    const fw::Value current = target->valueForKeyPath(binding_->keyPath);
    if (current.isNull() && value.isNull())
        return;
    if (!current.isNull() && !value.isNull() && current == value)
        return;
    applyingBinding_ = true;
    target->setValueForKeyPath(value, binding_->keyPath);
    applyingBinding_ = false;
}

void OVImageBrowser::bind(const QString& binding, fw::Object* observable, const QString& keyPath,
                          const fw::Ref<fw::Dictionary>& options)
{
    if (binding != SelectedIndexesBinding) {
        fw::logf("%@: no binding named '%@'", description(), binding);
        return;
    }
    unbind(binding);
    if (!observable)
        return;
    binding_ = Binding{fw::WeakRef<fw::Object>(observable), observable, keyPath, options};
    observable->addObserver(this, keyPath, fw::KVONew | fw::KVOInitial, &binding_);
}

void OVImageBrowser::unbind(const QString& binding)
{
    if (binding != SelectedIndexesBinding || !binding_)
        return;
    if (fw::Ref<fw::Object> o = binding_->observed.lock())
        o->removeObserver(this, binding_->keyPath);
    binding_.reset();
}

fw::Ref<fw::Dictionary> OVImageBrowser::infoForBinding(const QString& binding) const
{
    if (binding != SelectedIndexesBinding || !binding_)
        return {};
    auto info = fw::Dictionary::create();
    info->setObject(fw::Value(binding_->observed.lock()), fw::ObservedObjectKey);
    info->setObject(binding_->keyPath, fw::ObservedKeyPathKey);
    info->setObject(binding_->options ? fw::Value(binding_->options) : fw::Value(fw::Dictionary::create()),
                    fw::OptionsKey);
    return info;
}

void OVImageBrowser::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                            void* context)
{
    if (!binding_ || context != &binding_) {
        fw::View::observeValueForKeyPath(keyPath, of, change, context);
        return;
    }
    if (applyingBinding_)
        return;  // our own write coming back
    // The bound value changed: it becomes the selection.
    fw::Value v = of->valueForKeyPath(binding_->keyPath);
    if (fw::ValueTransformer* t = bindingTransformer(binding_->options.get()))
        v = t->transformedValue(v);
    applyingBinding_ = true;
    setSelectedIndexes(v.as<fw::IndexSet>());
    applyingBinding_ = false;
}
