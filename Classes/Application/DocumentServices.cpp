#include "Classes/Application/DocumentServices.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/3D/View/NavController.h"
#include "Classes/3D/View/NavControllerSeams.h"
#include "Classes/Transactions/UpdateGraphSeams.h"
#include "Classes/GUIUtilities/AVControl.h"
#include "Classes/GUIUtilities/IDocumentPropertyStore.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Classes/Base/FilePath.h"
#include "Platform/Core/Seam.h"

namespace {
// The parts the document owns today; the library/inspector switch is still absent and keeps its
// logging default.
struct MyDocumentServices final : IDocumentServices {
    UndoFacade* undoFacade(MyDocument* document) override { return document ? document->undoFacadeObject() : nullptr; }
    fw::UndoManager* undoManager(MyDocument* document) override { return document ? document->undoManager() : nullptr; }
    void beginDelayRelease(MyDocument* document) override
    {
        if (document && document->materialCache())
            document->materialCache()->beginDelayRelease();
    }
    void endDelayRelease(MyDocument* document) override
    {
        if (document && document->materialCache())
            document->materialCache()->endDelayRelease();
    }
    void deleteSelection(MyDocument* document, AccessorServices* accessor) override
    {
        CopyPasteManager* manager = document ? document->copyPasteManager() : nullptr;
        AccessorDoc* transaction = accessor ? accessor->transaction() : nullptr;
        if (manager && transaction)
            manager->deleteSelection(*transaction);
    }
    void showInspectorContainer(MyDocument* document, Selectable* item) override
    {
        IDocumentServices::absent().showInspectorContainer(document, item);
    }
    CompositeMConfigIDMappingCache* compositeMConfigIDMappingCache(MyDocument* document) override
    {
        return document ? document->compositeMConfigIDMappingCache() : nullptr;
    }
};

struct MyDocumentPropertyStore final : IDocumentPropertyStore {
    void storeDocumentProperty(MyDocument* document, const QString& property, const fw::Value& value) override
    {
        if (document)
            document->storeDocumentProperty(property, value);
    }
};

struct MyNavDocument final : INavDocument {
    static MyDocument* of(IModelDocument* document) { return document ? document->myDocument() : nullptr; }
    fw::Object* documentObject(IModelDocument* document) override { return of(document); }
    int navMode(IModelDocument* document) override { return of(document) ? of(document)->navMode() : 0; }
    void beginGLNavigationDragging(IModelDocument* document, AccessorDoc& accessor) override
    {
        if (MyDocument* d = of(document))
            d->beginGLNavigationDragging(accessor);
    }
    void endGLNavigationDragging(IModelDocument* document, AccessorDoc& accessor) override
    {
        if (MyDocument* d = of(document))
            d->endGLNavigationDragging(accessor);
    }
    bool inGLNavigationDragging(IModelDocument* document) override
    {
        return of(document) && of(document)->inGLNavigationDragging();
    }
    GCGLView* glView(IModelDocument* document) override
    {
        GLController* gl = of(document) ? of(document)->glController() : nullptr;
        return gl ? gl->glView() : nullptr;
    }
    NavController* navController(IModelDocument* document) override
    {
        return of(document) ? of(document)->navController() : nullptr;
    }
};

// The 3D view's navigation follows the selection (focus mode re-aims the camera).
struct MyDocumentSelectionListeners final : IDocumentSelectionListeners {
    void documentSelectionDidChange(AccessorDoc& accessor) override
    {
        MyDocument* d = accessor.document ? accessor.document->myDocument() : nullptr;
        if (NavController* nav = d ? d->navController() : nullptr)
            nav->selectionDidChange(accessor);
    }
};

// Models and textures imported into a document lie in its package.
struct MyDocumentModelPaths final : IDocumentModelPaths {
    QString CompletePath(const FilePath& path, MyDocument* document) override
    {
        return path.GetCompletePath(document ? document->pathDocument() : nullptr);
    }
};

struct MyDocumentAnimator final : IDocumentAnimator {
    AUAnimator* auAnimator(MyDocument* document) override { return document ? document->auAnimator() : nullptr; }
};
}  // namespace

void connectDocumentServices()
{
    static MyDocumentServices services;
    static MyDocumentPropertyStore propertyStore;
    static MyDocumentAnimator animator;
    static MyNavDocument navDocument;
    fw::Seam<INavDocument>::install(&navDocument);
    static MyDocumentSelectionListeners selectionListeners;
    fw::Seam<IDocumentSelectionListeners>::install(&selectionListeners);
    fw::Seam<IDocumentServices>::install(&services);
    fw::Seam<IDocumentPropertyStore>::install(&propertyStore);
    fw::Seam<IDocumentAnimator>::install(&animator);
    static MyDocumentModelPaths modelPaths;
    fw::Seam<IDocumentModelPaths>::install(&modelPaths);
    MyDocument::installDocumentFolders();
}
