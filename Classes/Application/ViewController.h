#pragma once
// The base of the controllers that put a piece of interface into a document's window (or show a
// sheet for it): loads its interface file, keeps the file's top-level objects alive, and embeds its
// container view into the outer container it chooses from the document's container set.
// Driven in the order initWithDocument, loadViewControllerNibContents, documentDidLoad, embedd; at
// close documentWillClose, removeFromDocument, setDocumentToNull.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/View.h"

class AccessorDoc;
class IContainerSet;
class MyDocument;

class ViewController : public fw::Object {
    FW_OBJECT(ViewController, fw::Object)
public:
    ~ViewController() override;
    ViewController* init();  // not to be used
    ViewController* initWithDocument(MyDocument* document);

    void loadViewControllerNibContents();
    void documentDidLoad(AccessorDoc& accessor);
    void embedd();
    virtual void documentWillClose(AccessorDoc&) {}
    void removeFromDocument();
    void setDocumentToNull() { _document = nullptr; }

    MyDocument* document() const { return _document; }
    fw::View* container() const { return _container.get(); }
    void setContainer(const fw::Ref<fw::View>& container) { _container = container; }  // the outlet
    bool holdsTopLevelObjects() const { return _hasTopLevelObjects; }
    const fw::Nib::TopLevelObjects& topLevelObjects() const { return _topLevelObjectsFromNib; }

    // The hooks.
    virtual QString doGetNibName();
    virtual bool doGetIsPanelController() { return false; }
    virtual bool doGetNeedsNoDocument() { return false; }
    virtual fw::View* doGetOuterContainer(IContainerSet* containerSet);
    virtual bool doReplaceWhenEmbedd() { return false; }
    virtual fw::Rect doMakeContainerFrame();
    virtual void doDocumentDidLoad(AccessorDoc& accessor);
    virtual void doEmbeddDidFinish() {}

    // The clamp of doMakeContainerFrame against a screen's visible size.
    static fw::Rect clampFrameToVisible(const fw::Rect& frame, const fw::Size& visible);

protected:
    fw::Ref<fw::View> _container;
    MyDocument* _document = nullptr;  // not retained
    fw::Nib::TopLevelObjects _topLevelObjectsFromNib;
    bool _hasTopLevelObjects = false;
};

// A view controller that is never embedded (panels and sheets show themselves).
class PanelController : public ViewController {
    FW_OBJECT(PanelController, ViewController)
public:
    bool doGetIsPanelController() override { return true; }
    fw::View* doGetOuterContainer(IContainerSet*) override { return nullptr; }
};
