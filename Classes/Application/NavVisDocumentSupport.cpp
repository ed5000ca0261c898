/*
 * Answers the navigation panel's questions about a document by forwarding each one to the
 * MyDocument behind it. One shared provider takes an IModelDocument, checks its real type and
 * hands the caller a new adapter to own. The adapter stores just the document pointer and looks
 * its controllers up again at each call, so it copes with one that is missing.
 */
#include "Classes/Application/NavVisDocumentSupport.h"

#include "Classes/3D/View/MainGLView.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Application/BarGLController.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Materials/LibraryController.h"

namespace {

class DocumentNavVis final : public INavVisDocument {
public:
    explicit DocumentNavVis(MyDocument* document) : _document(document) {}
    fw::View* mainGLView() override { return _document->glController() ? _document->glController()->glView() : nullptr; }
    // The bar's own view: it replaced the 3D view controller's placeholder when it was embedded.
    fw::View* barContainer() override
    {
        return _document->barGLController() ? _document->barGLController()->container() : nullptr;
    }
    bool inGLNavigationDragging() override { return _document->inGLNavigationDragging(); }
    // Without GUI preferences the answer is 0, which a caller can't tell from a real state 0.
    int toggleState2D3D() override { return _document->guiPrefs() ? _document->guiPrefs()->toggleState2D3D() : 0; }
    // The material gallery comes with the panel facade.
    bool materialGalleryIsInDragSession() override { return false; }
    bool libraryGalleryIsInDragSession() override
    {
        LibraryController* library = _document->libraryController();
        return library && library->gallery() && library->gallery()->isInDragSession();
    }

private:
    MyDocument* _document;  // not retained: the panel goes before its document
};

class NavVisDocuments final : public INavVisDocuments {
public:
    std::unique_ptr<INavVisDocument> navVisDocument(IModelDocument* document) override
    {
        // The cast also turns a null document into null, so callers must check the result.
        auto* doc = dynamic_cast<MyDocument*>(document);
        return doc ? std::make_unique<DocumentNavVis>(doc) : nullptr;
    }
};

}  // namespace

INavVisDocuments& applicationNavVisDocuments()
{
    static NavVisDocuments instance;
    return instance;
}
