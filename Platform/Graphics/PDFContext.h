#pragma once
// PDF output of any drawing: one or more pages, each with its own media box (points, y-up).
// While a page is open its graphics context is the current one.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>
#include <memory>

class QPdfWriter;
class QBuffer;
class QSaveFile;

namespace fw {

class PDFContext : public Object {
    FW_OBJECT(PDFContext, Object)
public:
    // Into memory (data() after close) or into a file written through a temporary and renamed at close.
    static Ref<PDFContext> pdfContextWithData(const QString& title = QString());
    static Ref<PDFContext> pdfContextWithFile(const QString& path, const QString& title = QString());
    // One page of mediaBox size holding what draw paints (the drawing's origin at the media box's origin).
    static QByteArray dataWithPDFInsideRect(const Rect& mediaBox, const std::function<void()>& draw);

    PDFContext();
    ~PDFContext() override;

    // Opens a page (closing an open one) and makes its context current; a degenerate box logs and
    // takes 612 x 792.
    void beginPage(const Rect& mediaBox);
    void endPage();
    // Ends the document; false when nothing could be written.
    bool close();
    int pageCount() const { return pages_; }
    GraphicsContext* pageContext() const { return page_.get(); }
    QByteArray data() const { return data_; }

private:
    bool start();
    QString path_;
    QString title_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    Ref<GraphicsContext> page_;
    QByteArray data_;
    int pages_ = 0;
    bool closed_ = false;
};

}  // namespace fw
