/*
 * Turns GraphicsContext drawing into a PDF held in memory or written to a file. A factory picks
 * the destination, the first beginPage creates the writer and painter on it, and later pages reuse
 * both with a new layout. beginPage pushes the page's context on the graphics context stack and
 * endPage pops it, so other contexts pushed in between must be popped first. close ends the
 * painter and writer before it takes the bytes or commits the file, and closed_ then stops further
 * pages.
 */
#include "Platform/Graphics/PDFContext.h"

#include "Platform/Core/Log.h"

#include <QtCore/QBuffer>
#include <QtCore/QSaveFile>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <cmath>

namespace fw {

FW_DEFINE_CLASS(PDFContext, Object, NotArchivable)

namespace {

// Falls back as a whole: a box of 0 x 500 at (30, 40) becomes 612 x 792 at (0, 0). Sides of
// exactly 1 and 14400 pass.
Rect usableBox(const Rect& box)
{
    if (!std::isfinite(box.size.width) || !std::isfinite(box.size.height) || !std::isfinite(box.origin.x)
        || !std::isfinite(box.origin.y) || box.size.width < 1 || box.size.height < 1 || box.size.width > 14400
        || box.size.height > 14400) {
        log(QStringLiteral("PDFContext::beginPage - media box %1 is unusable; taking 612 x 792").arg(stringFromRect(box)));
        return Rect(0, 0, 612, 792);
    }
    return box;
}

QPageLayout layoutFor(const Rect& box)
{
    // ExactMatch keeps Qt from snapping the size to a standard page nearby, and Portrait keeps the
    // sides in the order given, so 800 x 600 stays 800 wide.
    return QPageLayout(QPageSize(QSizeF(box.size.width, box.size.height), QPageSize::Point, QString(),
                                 QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
}

}  // namespace

PDFContext::PDFContext() = default;

PDFContext::~PDFContext()
{
    // A document dropped without close is still finished, but only once a page has created the
    // writer.
    if (!closed_ && writer_)
        close();
}

Ref<PDFContext> PDFContext::pdfContextWithData(const QString& title)
{
    auto c = make<PDFContext>();
    c->title_ = title;
    c->buffer_ = std::make_unique<QBuffer>();
    c->buffer_->open(QIODevice::WriteOnly);
    return c;
}

Ref<PDFContext> PDFContext::pdfContextWithFile(const QString& path, const QString& title)
{
    auto c = make<PDFContext>();
    c->title_ = title;
    c->path_ = path;
    c->file_ = std::make_unique<QSaveFile>(path);
    // After a failed open the caller still gets an object, not null, but it is closed: beginPage
    // refuses pages and close returns false.
    if (!c->file_->open(QIODevice::WriteOnly)) {
        logf("%s - %@", "PDFContext::pdfContextWithFile",
             QStringLiteral("cannot write %1: %2").arg(path, c->file_->errorString()));
        c->closed_ = true;
    }
    return c;
}

bool PDFContext::start()
{
    QIODevice* dev = buffer_ ? static_cast<QIODevice*>(buffer_.get()) : static_cast<QIODevice*>(file_.get());
    if (!dev || closed_)
        return false;
    writer_ = std::make_unique<QPdfWriter>(dev);
    // At 72 dots per inch one painter unit is one point, the unit of the page layout.
    writer_->setResolution(72);
    writer_->setCreator(QStringLiteral("Domovia"));
    if (!title_.isEmpty())
        writer_->setTitle(title_);
    return true;
}

void PDFContext::beginPage(const Rect& mediaBox)
{
    if (closed_) {
        log(QStringLiteral("PDFContext::beginPage - the document is closed"));
        return;
    }
    if (page_)
        endPage();
    const Rect box = usableBox(mediaBox);
    if (!writer_) {
        if (!start())
            return;
        // The layout must be set before the painter begins, because beginning opens the first
        // page; later pages get theirs before newPage for the same reason.
        writer_->setPageLayout(layoutFor(box));
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(writer_.get())) {
            log(QStringLiteral("PDFContext::beginPage - cannot start the PDF"));
            closed_ = true;
            return;
        }
    } else {
        writer_->setPageLayout(layoutFor(box));
        writer_->newPage();
    }
    // All pages share the painter, so the last page's transform and clip would otherwise carry
    // over.
    painter_->resetTransform();
    painter_->setClipping(false);
    page_ = make<GraphicsContext>();
    page_->setUp(painter_.get(), GraphicsContext::Kind::PDF, false, box.size, 1, 1);
    // For a box with origin (100, 50), the user point (100, 50) lands on the page's corner.
    page_->translateCTM(-box.origin.x, -box.origin.y);
    ++pages_;
    GraphicsContext::pushContext(page_);
}

void PDFContext::endPage()
{
    if (!page_)
        return;
    while (page_->transparencyLayerDepth() > 0)
        page_->endTransparencyLayer();
    if (GraphicsContext::currentContext() == page_.get())
        GraphicsContext::popContext();
    else
        log(QStringLiteral("PDFContext::endPage - the page's context is not the current one"));
    page_ = nullptr;
}

bool PDFContext::close()
{
    if (closed_)
        return !data_.isEmpty() || (file_ == nullptr && buffer_ == nullptr);
    endPage();
    closed_ = true;
    if (!painter_) {
        log(QStringLiteral("PDFContext::close - no page was drawn"));
        if (file_)
            file_->cancelWriting();
        return false;
    }
    painter_->end();
    // The painter draws on the writer and the writer writes to the buffer or file, so they go in
    // that order.
    painter_.reset();
    writer_.reset();
    if (buffer_) {
        data_ = buffer_->data();
        buffer_.reset();
        return !data_.isEmpty();
    }
    if (file_) {
        const bool ok = file_->commit();
        if (!ok)
            logf("%s - %@", "PDFContext::close", QStringLiteral("cannot write %1: %2").arg(path_, file_->errorString()));
        file_.reset();
        return ok;
    }
    return false;
}

QByteArray PDFContext::dataWithPDFInsideRect(const Rect& mediaBox, const std::function<void()>& draw)
{
    auto pdf = pdfContextWithData();
    pdf->beginPage(mediaBox);
    if (draw)
        draw();
    pdf->endPage();
    // data() is filled only by close.
    pdf->close();
    return pdf->data();
}

}  // namespace fw
