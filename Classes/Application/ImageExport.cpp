/*
 * Renders a document's content off screen into PNG or PDF bytes and writes them to a file. The
 * export type chooses the renderer, the file name and the extension, each in its own switch, so a
 * new type has to be added to all three. Empty bytes stand for a failed rendering and become an
 * error in writeDataAtomically.
 */
#include "Classes/Application/ImageExport.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/PrintContents.h"
#include "Classes/Application/PrintController.h"
#include "Classes/Application/PrintResolution.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

FW_DEFINE_CLASS(ImageExportData, fw::Object, fw::NotArchivable)

fw::Ref<ImageExportData> ImageExportData::exportDataForDocument(MyDocument* document, qint64 contentID, qint64 exportType,
                                                                qint64 pngResolutionMode)
{
    auto d = fw::make<ImageExportData>();
    d->_document = document;
    d->_contentID = contentID;
    d->_exportType = exportType;
    d->_pngResolutionMode = pngResolutionMode;
    return d;
}

QByteArray PDFDataOfView(OffscreenView* view)
{
    const fw::Rect bounds = view->bounds();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter is ended and the writer destroyed before the bytes are returned, since a PDF
        // is complete only when painting on it has ended.
        QPdfWriter writer(&buffer);
        writer.setResolution(72);  // one unit a point
        // Portrait keeps width and height as given, even for a wide view: bounds of 800 by 600
        // make a page 800 points wide. Landscape would swap them.
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(bounds.size.width, bounds.size.height), QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        if (!painter.isActive())
            return {};
        {
            // The context draws through the painter, so it is popped and finished before
            // painter.end().
            const fw::Ref<fw::GraphicsContext> context =
                fw::GraphicsContext::graphicsContextWithPainter(&painter, true, bounds.size.height, false);
            fw::GraphicsContext::pushContext(context);
            view->drawRect(bounds);
            fw::GraphicsContext::popContext();
            context->finish();
        }
        painter.end();
    }
    return bytes;
}

QByteArray ImageExportData::_pdfData() const
{
    // The export delegate's paper with "exportImagesAsType" 1: the imageable page.
    const fw::Size paper = PrintInfo::imageableSize();
    // The resolution takes its proportions from the page, so the view made from it has the page's
    // shape.
    const fw::Ref<GLPrintResolution> resolution = GLPrintResolution::resForPDFWithProportions(paper);
    const fw::Ref<OffscreenView> view = OffscreenView::offscreenView(_document, resolution.get(), _contentID);
    return PDFDataOfView(view.get());
}

QByteArray ImageExportData::_pngData() const
{
    const fw::Ref<GLPrintResolution> resolution = GLPrintResolution::resForPNG(_pngResolutionMode);
    const int w = resolution->xres(), h = resolution->yres();
    if (w <= 0 || h <= 0)
        return {};
    // The size in units equals the size in pixels, so one drawing unit is one pixel.
    fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(w, h, fw::Size(w, h));
    image->setFlipped(true);
    // Drawing goes into the image only between lockFocus and unlockFocus, and the PNG is taken
    // after the focus is released.
    image->lockFocus();
    OffscreenView::drawContentWithID(_contentID, resolution.get(), _document);
    image->unlockFocus();
    return image->PNGRepresentation();
}

QByteArray ImageExportData::getNSData() const
{
    switch (_exportType) {
    case 0: return _pngData();
    case 1: return _pdfData();
    default: fw::logf("%s - unhandled case : %i", "-[ImageExportData getNSData]", _exportType); return {};
    }
}

QString ImageExportData::getFileName() const
{
    // Only the last suffix is cut: "house.v2.plan" gives "house.v2", and a PNG of 1600 by 1200 is
    // then named "house.v2_1600x1200". The extension is not part of the result and comes from
    // getRequiredFileType.
    const QString name = _document ? QFileInfo(_document->displayName()).completeBaseName() : QString();
    switch (_exportType) {
    case 0: {
        const fw::Ref<GLPrintResolution> r = GLPrintResolution::resForPNG(_pngResolutionMode);
        return fw::format("%@_%ix%i", name, r->xres(), r->yres());
    }
    case 1: return name;
    default: fw::logf("%s - unhandled case : %i", "-[ImageExportData getFileName]", _exportType); return name;
    }
}

QString ImageExportData::getRequiredFileType() const
{
    switch (_exportType) {
    case 0: return QStringLiteral("png");
    case 1: return QStringLiteral("pdf");
    default: fw::logf("%s - unhandled case : %i", "-[ImageExportData getRequiredFileType]", _exportType); return {};
    }
}

bool ImageExportData::writeDataAtomically(const QByteArray& data, const QString& path, QString* error)
{
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("nothing to write");
        return false;
    }
    QSaveFile file(path);
    // A short write counts as a failure too. The target is replaced only by commit, so a file
    // already at the path survives a failed export.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        // The reason is read before the writing is cancelled.
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool ImageExportData::exportToURL(const QString& path, QString* error) const
{
    // The content is rendered anew at each call, so the file shows the document as it is now.
    return writeDataAtomically(getNSData(), path, error);
}
