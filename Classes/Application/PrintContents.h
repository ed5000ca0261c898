#pragma once
// What is printed or exported: the plan of the selected floor or the 3D view (printable contents),
// how it lies on the page (one horizontal page, the plan fitted and centred), the page itself
// (OffscreenView) and the operation that prints it.

#include "Classes/Base/AppKitExt.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/View.h"

#include <QtGui/QPageLayout>

#include <vector>

class AccessorDoc;
class GLPrintCache;
class GLPrintResolution;
class MyDocument;
class PrintControllerDelegate;
class QPainter;
class QPrinter;
class StandardPerspective;

class IPrintFormat {
public:
    virtual ~IPrintFormat() = default;
    virtual bool isHorizontal() = 0;
    virtual bool knowsPageRange(fw::Range* range, fw::View* view) = 0;
    virtual fw::Rect rectForPage(qint64 page, fw::View* view) = 0;
    // Maps plan points (already shifted by minus the printable bounds' origin) into the page rectangle.
    virtual fw::AffineTransform contentTransformForRect(const fw::Rect& r, AccessorDoc& accessor) = 0;
};

class IPrintContent {
public:
    virtual ~IPrintContent() = default;
    virtual void renderInView(fw::View* view, const fw::Rect& r, IPrintFormat* format, GLPrintResolution* resolution,
                              AccessorDoc& accessor) = 0;
};

class PrintFormatBase : public fw::Object, public IPrintFormat {
    FW_OBJECT(PrintFormatBase, fw::Object)
public:
    bool isHorizontal() override;
    bool knowsPageRange(fw::Range* range, fw::View* view) override;
    fw::Rect rectForPage(qint64 page, fw::View* view) override;
    fw::AffineTransform contentTransformForRect(const fw::Rect& r, AccessorDoc& accessor) override;
};

class PrintFormatHorizontal : public PrintFormatBase {
    FW_OBJECT(PrintFormatHorizontal, PrintFormatBase)
public:
    bool isHorizontal() override { return true; }
    bool knowsPageRange(fw::Range* range, fw::View* view) override;
    fw::Rect rectForPage(qint64 page, fw::View* view) override;
    fw::AffineTransform contentTransformForRect(const fw::Rect& r, AccessorDoc& accessor) override;
    // The fit of bounds b into r: the largest scale of both directions, b centred.
    static fw::AffineTransform transformFittingBounds(const fw::Rect& b, const fw::Rect& r);
};

class ModelInfo {
public:
    // The printable bounds of the selected floor, grown by 45 on every side.
    static fw::Rect closeBoundsForPrinting(AccessorDoc& accessor);
    static fw::Rect boundsOfItemRects(const std::vector<fw::Rect>& rects);
};

class PrintContentBase : public fw::Object, public IPrintContent {
    FW_OBJECT(PrintContentBase, fw::Object)
public:
    void initWithDocument(MyDocument* document) { _document = document; }
    void renderInView(fw::View* view, const fw::Rect& r, IPrintFormat* format, GLPrintResolution* resolution,
                      AccessorDoc& accessor) override;

protected:
    MyDocument* _document = nullptr;  // not retained
};

class PrintContent2D : public PrintContentBase {
    FW_OBJECT(PrintContent2D, PrintContentBase)
public:
    ~PrintContent2D() override;
    void initWithDocument(MyDocument* document);
    void renderInView(fw::View* view, const fw::Rect& r, IPrintFormat* format, GLPrintResolution* resolution,
                      AccessorDoc& accessor) override;
    // The three plan styles with their print settings, in the order standard, CAD, detail.
    static std::vector<fw::Ref<StandardPerspective>> makePerspectivesPrintContent2D(MyDocument* document);
    static std::vector<fw::Ref<StandardPerspective>> makePerspectivesBgPreview(MyDocument* document);
    // The one "perspectiveIndexForPrinting" selects; none (logged) when missing or out of range.
    static StandardPerspective* currentOfPerspectives(const std::vector<fw::Ref<StandardPerspective>>& perspectives);

private:
    std::vector<fw::Ref<StandardPerspective>> _perspectives;
};

class PrintContent3D : public PrintContentBase {
    FW_OBJECT(PrintContent3D, PrintContentBase)
public:
    void initWithDocument(MyDocument* document, GLPrintCache* cache);
    void renderInView(fw::View* view, const fw::Rect& r, IPrintFormat* format, GLPrintResolution* resolution,
                      AccessorDoc& accessor) override;

private:
    fw::Ref<GLPrintCache> _glPrintCache;
};

// The shared print information: paper, orientation and margins of every print and PDF.
class PrintInfo {
public:
    static QPageLayout& shared();
    // The imageable area in points.
    static fw::Size imageableSize();
    static void resetForTesting();
};

// The page a print or an export draws: flipped, with its format, content and resolution.
class OffscreenView : public fw::View, public ViewExt::IViewScales {
    FW_OBJECT(OffscreenView, fw::View)
public:
    ~OffscreenView() override;
    static fw::Ref<OffscreenView> offscreenView(MyDocument* document, GLPrintResolution* resolution, qint64 contentID);
    bool isFlipped() const override { return true; }
    float zoomFactor() const override { return 0.5f; }
    float fetchTextScale() const override;
    bool knowsPageRange(fw::Range* range);
    fw::Rect rectForPage(qint64 page);
    void drawRect(const fw::Rect& dirtyRect) override;
    IPrintContent* content() const { return dynamic_cast<IPrintContent*>(_content.get()); }
    IPrintFormat* format() const { return dynamic_cast<IPrintFormat*>(_format.get()); }
    // Renders the content into (0, 0, pixel width, pixel height) of the current context; the view
    // is only the carrier.
    static void drawContentWithID(qint64 contentID, GLPrintResolution* resolution, MyDocument* document);

private:
    MyDocument* _document = nullptr;  // not retained
    fw::Ref<fw::Object> _content;
    fw::Ref<fw::Object> _format;
    fw::Ref<GLPrintResolution> _resolution;
};

class PrintOp : public fw::Object {
    FW_OBJECT(PrintOp, fw::Object)
public:
    static PrintOp& shared();
    static fw::Ref<PrintFormatHorizontal> format();
    static fw::Ref<fw::Object> contentForID(qint64 contentID, MyDocument* document, GLPrintCache* glPrintCache);
    // Asks for a printer (the platform's print dialog) and prints one page.
    void printDocument(MyDocument* document, qint64 contentID, PrintControllerDelegate* delegate);
    // The page onto a printer that is set up already (the dialog's, or a PDF printer of a test).
    static bool printDocumentToPrinter(MyDocument* document, qint64 contentID, QPrinter& printer);
    // Tests answer the print dialog.
    static void setPrintDialogRunner(std::function<bool(QPrinter&)> runner);
};
