/*
 * Draws a document's floor plan or its 3D picture onto a page or into the current graphics
 * context. An offscreen view joins three things: a content chosen by number, a format that places
 * it, and a resolution. Printing runs from the dialog to a painter on the printer and then to the
 * view's drawRect; drawContentWithID skips the printer and uses a rectangle of the resolution's
 * size. Both paths end in the content's renderInView, which needs a current graphics context and
 * an accessor for the document. The page layout and the replaceable dialog runner are shared by
 * the whole program.
 */
#include "Classes/Application/PrintContents.h"

#include "Classes/Application/GLPrint.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/PConfig.h"
#include "Classes/Application/PrintResolution.h"
#include "Classes/Base/GradientUtils.h"
#include "Classes/Building/Building.h"
#include "Classes/FloorPlan/StandardStyle.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/UI/Window.h"

#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include <cfloat>
#include <optional>

FW_DEFINE_CLASS(PrintFormatBase, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(PrintFormatHorizontal, PrintFormatBase, fw::NotArchivable)
FW_DEFINE_CLASS(PrintContentBase, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(PrintContent2D, PrintContentBase, fw::NotArchivable)
FW_DEFINE_CLASS(PrintContent3D, PrintContentBase, fw::NotArchivable)
FW_DEFINE_CLASS(OffscreenView, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(PrintOp, fw::Object, fw::NotArchivable)

namespace {
// The base classes call this and then return a neutral value, so a subclass that lacks an override
// shows up in the log under its own class name.
void logOverwrite(const char* function, const fw::Object* self)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", function, self->className());
}

// The plan rectangle the layers cull against; printing styles draw everything anyway.
const fw::Rect kEverything(-1e7, -1e7, 2e7, 2e7);

// Returned by reference so that the setter can assign to it. While it is empty, printDocument
// shows the real dialog.
std::function<bool(QPrinter&)>& printDialogRunner()
{
    static std::function<bool(QPrinter&)> runner;
    return runner;
}
}  // namespace

// --- formats --------------------------------------------------------------------------------

bool PrintFormatBase::isHorizontal()
{
    logOverwrite("-[PrintFormatBase isHorizontal]", this);
    return false;
}

bool PrintFormatBase::knowsPageRange(fw::Range*, fw::View*)
{
    logOverwrite("-[PrintFormatBase knowsPageRange:forView:]", this);
    return false;
}

fw::Rect PrintFormatBase::rectForPage(qint64, fw::View*)
{
    logOverwrite("-[PrintFormatBase rectForPage:forView:]", this);
    return {};
}

fw::AffineTransform PrintFormatBase::contentTransformForRect(const fw::Rect&, AccessorDoc&)
{
    logOverwrite("-[PrintFormatBase contentTransformForRect:accessor:]", this);
    return fw::AffineTransform::identity();
}

bool PrintFormatHorizontal::knowsPageRange(fw::Range* range, fw::View*)
{
    // One page, numbered 1. A caller that only wants the yes or no may pass null.
    if (range)
        *range = fw::Range(1, 1);
    return true;
}

fw::Rect PrintFormatHorizontal::rectForPage(qint64, fw::View* view) { return view ? view->bounds() : fw::Rect(); }

// Scales b evenly until it fits r, then centres it. For b of 200 × 100 and r of 559 × 783 at the
// origin, the ratios are 2.795 and 7.83; the smaller wins, giving 559 × 279.5, with tx 0 and ty
// 251.75. The origin of b is ignored, so the caller first moves it to zero, and neither side of b
// may be zero.
fw::AffineTransform PrintFormatHorizontal::transformFittingBounds(const fw::Rect& b, const fw::Rect& r)
{
    const float sx = float(r.size.width) / float(b.size.width);
    const float sy = float(r.size.height) / float(b.size.height);
    const double s = std::min(sx, sy);
    // The spare room is measured in content units, halved, and scaled back to page units before
    // r's origin is added.
    const double tx = (r.size.width / s - b.size.width) / 2 * s + r.origin.x;
    const double ty = (r.size.height / s - b.size.height) / 2 * s + r.origin.y;
    return fw::AffineTransform{s, 0, 0, s, tx, ty};
}

fw::AffineTransform PrintFormatHorizontal::contentTransformForRect(const fw::Rect& r, AccessorDoc& accessor)
{
    return transformFittingBounds(ModelInfo::closeBoundsForPrinting(accessor), r);
}

// --- printable bounds -----------------------------------------------------------------------

fw::Rect ModelInfo::boundsOfItemRects(const std::vector<fw::Rect>& rects)
{
    // The same square that a single empty rectangle at the origin would give after the margins.
    if (rects.empty())
        return fw::Rect(-45, -45, 90, 90);
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    for (const fw::Rect& b : rects) {
        // Looks at both ends of each side, so a rectangle with a negative size counts correctly: x
        // 10 with width -30 reaches from -20 to 10.
        minX = std::min({minX, b.origin.x, b.origin.x + b.size.width});
        minY = std::min({minY, b.origin.y, b.origin.y + b.size.height});
        maxX = std::max({maxX, b.origin.x, b.origin.x + b.size.width});
        maxY = std::max({maxY, b.origin.y, b.origin.y + b.size.height});
    }
    // A minimum beyond a million on either axis resets both minima to 0; the maxima are treated
    // likewise below.
    if (minX > 1000000 || minY > 1000000)
        minX = minY = 0;
    if (maxX < -1000000 || maxY < -1000000)
        maxX = maxY = 0;
    // Adds a margin of 45 on every side: items covering 0 to 400 by 0 to 300 give (-45, -45, 490,
    // 390).
    return fw::Rect(minX - 45, minY - 45, maxX - minX + 90, maxY - minY + 90);
}

fw::Rect ModelInfo::closeBoundsForPrinting(AccessorDoc& accessor)
{
    std::vector<fw::Rect> rects;
    // The behaviour's list of the selected floor holds no camera representation.
    if (fw::Array* items = accessor.behaviour ? accessor.behaviour->ItemsInFloor() : nullptr)
        for (const fw::Value& v : *items)
            if (auto* item = dynamic_cast<Selectable*>(v.toObject()))
                rects.push_back(item->closeBoundsForPrinting());
    // Entries that are not Selectable were passed over. With no behaviour, no list or no usable
    // entry, the default square comes back.
    return boundsOfItemRects(rects);
}

// --- contents -------------------------------------------------------------------------------

void PrintContentBase::renderInView(fw::View*, const fw::Rect&, IPrintFormat*, GLPrintResolution*, AccessorDoc&)
{
    logOverwrite("-[PrintContentBase renderInView:rect:usingFormat:glPrintResolution:accessor:]", this);
}

PrintContent2D::~PrintContent2D()
{
    // These styles were created for this content alone, so it has to send them the closing message
    // before it lets them go.
    for (const fw::Ref<StandardPerspective>& p : _perspectives)
        p->documentWillClose();
}

void PrintContent2D::initWithDocument(MyDocument* document)
{
    PrintContentBase::initWithDocument(document);
    _perspectives = makePerspectivesPrintContent2D(document);
}

namespace {
// Makes a fresh set of the three styles. The flag decides only the settings prefix: the printing
// variant reads under a prefix of its own, the preview under the plain one.
std::vector<fw::Ref<StandardPerspective>> makePrintStyles(MyDocument* document, bool forPrinting)
{
    std::vector<fw::Ref<StandardPerspective>> styles;
    const auto add = [&](fw::Ref<StandardPerspective> style, const QString& prefix) {
        style->initWithDocument(document, forPrinting ? PConfig::prefixForPrinting(prefix) : prefix, false);
        styles.push_back(style);
    };
    // The order is the meaning of the stored "perspectiveIndexForPrinting": 0 standard, 1 CAD, 2
    // detail.
    add(fw::make<StandardPerspective>(), StandardPerspective::factoryPrefix());
    add(fw::make<CADPerspective>(), CADPerspective::factoryPrefix());
    add(fw::make<DetailPerspective>(), DetailPerspective::factoryPrefix());
    return styles;
}
}  // namespace

std::vector<fw::Ref<StandardPerspective>> PrintContent2D::makePerspectivesPrintContent2D(MyDocument* document)
{
    return makePrintStyles(document, true);
}

std::vector<fw::Ref<StandardPerspective>> PrintContent2D::makePerspectivesBgPreview(MyDocument* document) { return makePrintStyles(document, false); }

StandardPerspective* PrintContent2D::currentOfPerspectives(const std::vector<fw::Ref<StandardPerspective>>& perspectives)
{
    static const char* const function = "+[PrintContent2D currentOfPerspectives:]";
    const fw::Value stored = fw::UserDefaults::standardUserDefaults().objectForKey("perspectiveIndexForPrinting");
    // Tested before the conversion to a number, so that a missing entry is not mistaken for index
    // 0.
    if (stored.isNull()) {
        fw::logf("%s - %@", function, "key 'perspectiveIndexForPrinting' not found in NSUserDefaults!");
        return nullptr;
    }
    const qint64 index = stored.toInt();
    // The list's own size is checked as well, because the caller may pass one with fewer than
    // three styles.
    if (index < 0 || index > 2 || index >= qint64(perspectives.size())) {
        fw::logf("%s - %@ : %i", function, "index out of bounds", index);
        return nullptr;
    }
    return perspectives[size_t(index)].get();
}

void PrintContent2D::renderInView(fw::View*, const fw::Rect& r, IPrintFormat* format, GLPrintResolution*,
                                  AccessorDoc& accessor)
{
    static const char* const function = "-[PrintContent2D renderInView:rect:usingFormat:glPrintResolution:accessor:]";
    if (!format) {
        fw::logf("%s - %@ == NULL", function, "pFormat");
        return;
    }
    // A null result is acted on only after the page has been filled, so an invalid stored index
    // gives a white page.
    StandardPerspective* style = currentOfPerspectives(_perspectives);
    fw::GraphicsContext* gc = fw::GraphicsContext::currentContextOrLog(function);
    if (!gc)
        return;
    fw::Color::whiteColor().setFill();
    gc->fillRect(r);
    if (!_document) {
        fw::logf("%s - %@ == NULL", function, "_document");
        return;
    }
    if (!style)
        return;
    // Moves the corner of the plan's bounds to zero and then applies the fit, which expects
    // exactly that. With bounds (-45, -45, 490, 390) on a 559 × 783 page the scale is about 1.141,
    // and the corner lands near (0, 169).
    const fw::Rect b = ModelInfo::closeBoundsForPrinting(accessor);
    fw::AffineTransform t = fw::AffineTransform::translation(-b.origin.x, -b.origin.y);
    t.appendTransform(format->contentTransformForRect(r, accessor));
    gc->saveState();
    gc->concatCTM(t);
    // A fixed zoom factor, so the print does not depend on how far the editor is zoomed in.
    accessor.SetZoomFactor(0.5f);
    Building* building = _document->building();
    // Opens the drawing context for the layers below; popRenderContext closes it after the last
    // one. Without a building the floor is null.
    style->pushRenderContext(accessor, building ? building->selectedFloor() : nullptr, nullptr, 1.0f);
    // The sequence is the stacking order: each layer paints over those before it.
    style->renderCeilingItemsLayer(kEverything, t);
    style->renderCeilingGroupItemsLayer(kEverything, t);
    style->renderMDragCeilingItemsLayer(kEverything, t);
    style->renderGapFlapsLayer(kEverything);
    style->renderFurnitureFlapsLayer(kEverything);
    style->renderWNCMetricsLayer(kEverything);
    // This inner state confines the shadow to the item layers.
    gc->saveState();
    // Read once, since the same answer must decide both the beginning and the end of the
    // transparency layer.
    const bool shadows = style->showShadows();
    if (shadows) {
        const double z = accessor.zoomFactor;
        // The shadow shrinks with the zoom: a factor of 0.5 gives an offset of (4, -4) and a blur
        // of 3.
        const fw::Ref<fw::Shadow> shadow =
            fw::Shadow::shadowWithOffset(fw::Size(8 * z, -8 * z), 6 * z, fw::Color::deviceWhite(0, 0.33));
        gc->setShadow(shadow.get());
        // Drawing the items as one group gives them a common shadow; otherwise each would cast its
        // own onto its neighbours.
        gc->beginTransparencyLayer();
    }
    style->renderWNCItemsLayer(kEverything, t);
    style->renderUnselectedGapItemsLayer(kEverything);
    style->renderUnselectedFurnitureItemsLayer(kEverything);
    style->renderSelectedGapItemsLayer(kEverything);
    style->renderSelectedFurnitureItemsLayer(kEverything);
    style->renderCameraRepShadowLayer(kEverything);
    if (shadows)
        gc->endTransparencyLayer();
    // Drops the shadow before the labels and measurements, which are drawn without one.
    gc->restoreState();
    style->renderRoomLabelsLayer(kEverything);
    style->renderMultiSelectionRepMetricsLayer(kEverything);
    style->renderFurnitureMetricsLayer(kEverything);
    style->popRenderContext();
    gc->restoreState();
}

void PrintContent3D::initWithDocument(MyDocument* document, GLPrintCache* cache)
{
    PrintContentBase::initWithDocument(document);
    _glPrintCache = fw::Ref<GLPrintCache>(cache);
}

void PrintContent3D::renderInView(fw::View*, const fw::Rect& r, IPrintFormat* format, GLPrintResolution* resolution,
                                  AccessorDoc&)
{
    static const char* const function = "-[PrintContent3D renderInView:rect:usingFormat:glPrintResolution:accessor:]";
    // The cache supplies the picture for the requested resolution. With no cache or no picture,
    // the method logs and draws nothing.
    fw::Image* image = _glPrintCache ? _glPrintCache->image(resolution) : nullptr;
    if (!image) {
        fw::logf("%s - %@ == NULL", function, "image");
        return;
    }
    fw::GraphicsContext* gc = fw::GraphicsContext::currentContextOrLog(function);
    if (!gc)
        return;
    gc->saveState();
    // The picture is top row first; in a flipped context (pages, previews and exported pictures
    // all draw flipped) it would come out with the sky at the bottom.
    if (gc->isFlipped()) {
        // Mirrors about the middle of r, so the rectangle covers the same area and only its
        // content turns over: for r from 0 to 783 the axis is 391.5, and 0 and 783 change places.
        const double middle = r.origin.y + r.size.height / 2;
        gc->translateCTM(0, middle);
        gc->scaleCTM(1, -1);
        gc->translateCTM(0, -middle);
    }
    const fw::Rect source(0, 0, image->size().width, image->size().height);
    // No format counts as horizontal. The picture fills the whole of r, so its proportions hold
    // only if they match those of r.
    if (!format || format->isHorizontal()) {
        image->drawInRect(r, source, fw::CompositingOperation::SourceOver, 1.0);
    } else {
        const fw::Point c(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
        gc->translateCTM(c.x, c.y);
        gc->rotateCTM(90);
        gc->translateCTM(-c.x, -c.y);
        // The sides are swapped about the same centre so that the quarter turn covers r again: a
        // 559 × 783 page at the origin gives (-112, 112, 783, 559).
        const fw::Rect turned(c.x - r.size.height / 2, c.y - r.size.width / 2, r.size.height, r.size.width);
        image->drawInRect(turned, source, fw::CompositingOperation::SourceOver, 1.0);
    }
    gc->restoreState();
}

// --- the shared print information -----------------------------------------------------------

QPageLayout& PrintInfo::shared()
{
    // A4 portrait with the common printable margins: 559 × 783 points of imageable area.
    static QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 29.5, 18, 29.5),
                              QPageLayout::Point);
    // Callers get the one layout itself, so a change made through this reference applies to later
    // prints too.
    return layout;
}

fw::Size PrintInfo::imageableSize()
{
    // The page less its margins: 595 - 36 = 559 wide and 842 - 59 = 783 high for A4 portrait.
    const QRectF r = shared().paintRect(QPageLayout::Point);
    return fw::Size(r.width(), r.height());
}

void PrintInfo::resetForTesting()
{
    // Repeats the initial values of shared(); the two must be kept alike.
    shared() = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 29.5, 18, 29.5), QPageLayout::Point);
}

// --- the page -------------------------------------------------------------------------------

OffscreenView::~OffscreenView() = default;

fw::Ref<OffscreenView> OffscreenView::offscreenView(MyDocument* document, GLPrintResolution* resolution, qint64 contentID)
{
    // The page size is taken now; a view that already exists does not follow later changes of the
    // layout.
    const fw::Size page = PrintInfo::imageableSize();
    auto v = fw::View::create<OffscreenView>(fw::Rect(0, 0, page.width, page.height));
    // A missing document is only logged here and the view is still built, so the drawing code
    // checks for it again.
    if (!document)
        fw::logf("%s - %@ == NULL", "-[OffscreenView initWithDocument:glPrintResolution:contentID:sketchImageCache:]",
                 "pDocument");
    v->_document = document;
    v->_format = PrintOp::format();
    // A print or an export renders a fresh 3D image at its own resolution.
    v->_content = PrintOp::contentForID(contentID, document, GLPrintCache::cacheForDocument(document).get());
    v->_resolution = fw::Ref<GLPrintResolution>(resolution);
    return v;
}

float OffscreenView::fetchTextScale() const { return PrintTextScale(); }

bool OffscreenView::knowsPageRange(fw::Range* range) { return format() && format()->knowsPageRange(range, this); }

fw::Rect OffscreenView::rectForPage(qint64 page) { return format() ? format()->rectForPage(page, this) : fw::Rect(); }

namespace {
// The current accessor of the document, or a new one for this drawing.
template <class F> void withPrintAccessor(MyDocument* document, const char* function, F&& draw)
{
    // Reuses the accessor already open for this document instead of opening a second one inside
    // it.
    if (AccessorDoc* current = GetCurrentAccessorDoc(); current && current->document == document) {
        draw(*current);
        return;
    }
    if (!document) {
        fw::logf("%s - %@ == NULL", function, "_document");
        return;
    }
    // Lives just for this one drawing and ends with the function.
    AccessorDoc accessor(document, AccessorReason::AdHocChange, true);
    draw(accessor);
}
}  // namespace

// Ignores the requested part and draws the full bounds, because the fit is worked out for the
// whole page.
void OffscreenView::drawRect(const fw::Rect&)
{
    static const char* const function = "-[OffscreenView drawRect:]";
    IPrintContent* c = content();
    IPrintFormat* f = format();
    // An unknown content number ends here, since contentForID returned null for it. If both are
    // missing, the content is the one named.
    if (!c || !f) {
        fw::logf("%s - %@ == NULL", function, !c ? "_content" : "_format");
        return;
    }
    withPrintAccessor(_document, function,
                      [&](AccessorDoc& accessor) { c->renderInView(this, bounds(), f, _resolution.get(), accessor); });
}

void OffscreenView::drawContentWithID(qint64 contentID, GLPrintResolution* resolution, MyDocument* document)
{
    static const char* const function = "+[OffscreenView drawContentWithID:glPrintResolution:sketchImageCache:document:]";
    const fw::Ref<OffscreenView> view = offscreenView(document, resolution, contentID);
    IPrintContent* c = view->content();
    IPrintFormat* f = view->format();
    if (!c || !f) {
        fw::logf("%s - %@ == NULL", function, !c ? "_content" : "_format");
        return;
    }
    // The target size comes from the resolution and not from the page, so the resolution must not
    // be null. The caller must have made its graphics context current.
    const fw::Rect r(0, 0, resolution->xres(), resolution->yres());
    withPrintAccessor(document, function,
                      [&](AccessorDoc& accessor) { c->renderInView(view.get(), r, f, resolution, accessor); });
}

// --- the print operation --------------------------------------------------------------------

PrintOp& PrintOp::shared()
{
    // Given up from reference counting on purpose, so it is never destroyed and the returned
    // reference stays valid until exit.
    static PrintOp* op = fw::make<PrintOp>().leak();  // lives for the run
    return *op;
}

fw::Ref<PrintFormatHorizontal> PrintOp::format() { return fw::make<PrintFormatHorizontal>(); }

fw::Ref<fw::Object> PrintOp::contentForID(qint64 contentID, MyDocument* document, GLPrintCache* glPrintCache)
{
    // 0 is the plan, 1 the 3D picture; only the latter uses the cache. Other numbers are logged
    // and give null.
    switch (contentID) {
    case 0: {
        auto c = fw::make<PrintContent2D>();
        c->initWithDocument(document);
        return c;
    }
    case 1: {
        auto c = fw::make<PrintContent3D>();
        c->initWithDocument(document, glPrintCache);
        return c;
    }
    default: fw::logf("%s - %@ : %i", "+[PrintOp contentForID:document:sketchImageCache:glPrintCache:]", "unknown id", contentID); return nullptr;
    }
}

// Passing an empty function brings the normal dialog back.
void PrintOp::setPrintDialogRunner(std::function<bool(QPrinter&)> runner) { printDialogRunner() = std::move(runner); }

bool PrintOp::printDocumentToPrinter(MyDocument* document, qint64 contentID, QPrinter& printer)
{
    printer.setPageLayout(PrintInfo::shared());
    // At 72 dots per inch a device pixel equals a point, the unit in which the view's page is
    // measured.
    printer.setResolution(72);
    const fw::Ref<GLPrintResolution> resolution = GLPrintResolution::resForPrint();
    const fw::Ref<OffscreenView> view = OffscreenView::offscreenView(document, resolution.get(), contentID);
    fw::Range pages;
    // Checked before the painter exists, so a view without pages starts no print job.
    if (!view->knowsPageRange(&pages) || pages.length < 1)
        return false;
    QPainter painter(&printer);
    // Constructing the painter starts the job; it stays inactive if the printer could not be
    // opened.
    if (!painter.isActive())
        return false;
    const fw::Rect page = view->rectForPage(pages.location);
    // Device units are points at 72 dots per inch; the page's rectangle is the imageable area.
    const double scale = printer.pageLayout().paintRectPixels(printer.resolution()).width() / std::max(1.0, page.size.width);
    // For the shared A4 layout 559 pixels meet 559 points and the scale is 1. The lower bound of
    // 1.0 on the width prevents a division by zero.
    painter.scale(scale, scale);
    {
        const fw::Ref<fw::GraphicsContext> context =
            fw::GraphicsContext::graphicsContextWithPainter(&painter, true, page.size.height, false);
        // The contents draw into the current context, so this one must be pushed before drawRect
        // and popped after it.
        fw::GraphicsContext::pushContext(context);
        view->drawRect(page);
        fw::GraphicsContext::popContext();
        // The context is finished, and its block left, while the painter is still open; ending the
        // painter comes last and its result is returned.
        context->finish();
    }
    return painter.end();
}

void PrintOp::printDocument(MyDocument* document, qint64 contentID, PrintControllerDelegate*)
{
    if (!document) {
        fw::logf("%s - %@ == NULL", "-[PrintOp printDocument:contentID:sketchImageCache:printControllerDelegate:]", "pDocument");
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog appears, so that it opens with the shared page layout.
    printer.setPageLayout(PrintInfo::shared());
    bool accepted = false;
    // An installed runner takes the place of the dialog and decides whether to print; it may also
    // adjust the printer it is given.
    if (printDialogRunner()) {
        accepted = printDialogRunner()(printer);
    } else {
        QPrintDialog dialog(&printer);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        printDocumentToPrinter(document, contentID, printer);
}
