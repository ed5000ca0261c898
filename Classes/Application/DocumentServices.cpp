/*
 * Answers requests that lower layers make through seams: each provider finds the MyDocument behind
 * a handle, model document or transaction and passes the call to the part it owns. The lookup is
 * made anew at every call, so no provider holds on to a document. When it finds none, the answer
 * is null, zero, false or no effect, except for paths, which are still worked out without a
 * package. The one stored state is the earlier view updaters, which InspectorViewUpdaters keeps to
 * pass on what it does not handle itself.
 */
#include "Classes/Application/DocumentServices.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Switch.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Inspector/InspectorSeams.h"
#include "Classes/Transactions/AccessorDoc.h"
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
// The parts the document owns.
struct MyDocumentServices final : IDocumentServices {
    UndoFacade* undoFacade(DocumentHandle* handle) override
    {
        MyDocument* document = MyDocument::of(handle);
        return document ? document->undoFacadeObject() : nullptr;
    }
    fw::UndoManager* undoManager(DocumentHandle* handle) override
    {
        MyDocument* document = MyDocument::of(handle);
        return document ? document->undoManager() : nullptr;
    }
    // Document and cache are checked separately because either can be missing. endDelayRelease
    // makes the same checks, so a begin and end pair on a document without a cache has no effect.
    void beginDelayRelease(DocumentHandle* handle) override
    {
        MyDocument* document = MyDocument::of(handle);
        if (document && document->materialCache())
            document->materialCache()->beginDelayRelease();
    }
    void endDelayRelease(DocumentHandle* handle) override
    {
        MyDocument* document = MyDocument::of(handle);
        if (document && document->materialCache())
            document->materialCache()->endDelayRelease();
    }
    // Deleting needs both the document's copy-paste manager and an open transaction. An accessor
    // without a transaction leaves the selection as it is, with no message to the caller.
    void deleteSelection(DocumentHandle* handle, AccessorServices* accessor) override
    {
        MyDocument* document = MyDocument::of(handle);
        CopyPasteManager* manager = document ? document->copyPasteManager() : nullptr;
        AccessorDoc* transaction = accessor ? accessor->transaction() : nullptr;
        if (manager && transaction)
            manager->deleteSelection(*transaction);
    }
    // The selectable is ignored: the switch controller gets null whichever item the caller names.
    void showInspectorContainer(DocumentHandle* handle, Selectable*) override
    {
        MyDocument* document = MyDocument::of(handle);
        if (SwitchController* sc = document ? document->switchController() : nullptr)
            sc->showInspectorContainer(nullptr);
    }
    CompositeMConfigIDMappingCache* compositeMConfigIDMappingCache(DocumentHandle* handle) override
    {
        MyDocument* document = MyDocument::of(handle);
        return document ? document->compositeMConfigIDMappingCache() : nullptr;
    }
};

// A property stored through a handle without a document is dropped silently.
struct MyDocumentPropertyStore final : IDocumentPropertyStore {
    void storeDocumentProperty(DocumentHandle* handle, const QString& property, const fw::Value& value) override
    {
        MyDocument* document = MyDocument::of(handle);
        if (document)
            document->storeDocumentProperty(property, value);
    }
};

struct MyNavDocument final : INavDocument {
    // Goes from the model document to its handle and from there to MyDocument; null at either step
    // comes out as null, so the methods below need just one test.
    static MyDocument* of(IModelDocument* document) { return MyDocument::of(document ? document->myDocument() : nullptr); }
    fw::Object* documentObject(IModelDocument* document) override { return of(document); }
    // Zero is also the answer without a document, so a caller cannot tell that case from mode 0.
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
    // The view hangs on the GL controller, so a document that has no controller answers null just
    // as a missing document does.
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
    // Navigation hears of the change before the inspector. Each is tested on its own, so a
    // document without a navigation controller still updates its inspector. A transaction without
    // a document reaches neither.
    void documentSelectionDidChange(AccessorDoc& accessor) override
    {
        MyDocument* d = MyDocument::of(accessor.document ? accessor.document->myDocument() : nullptr);
        if (NavController* nav = d ? d->navController() : nullptr)
            nav->selectionDidChange(accessor);
        if (InspectorController* inspector = d ? d->inspectorController() : nullptr)
            inspector->selectionDidChange(accessor);
    }
};

// Models and textures imported into a document lie in its package.
struct MyDocumentModelPaths final : IDocumentModelPaths {
    // A null document does not end the call: GetCompletePath then gets a null document path and
    // decides the result alone.
    QString CompletePath(const FilePath& path, DocumentHandle* handle) override
    {
        MyDocument* document = MyDocument::of(handle);
        return path.GetCompletePath(document ? document->pathDocument() : nullptr);
    }
};

// The plan's view updaters (those installed before, by the plan's layer), with the document's
// inspector as the fields view: a rebuild asked for (or asked for at once, without a queue) builds
// the list anew, any other change of the fields view shows the values again.
struct InspectorViewUpdaters final : IViewUpdaters {
    // Borrowed, not owned: the updaters that were installed when connectDocumentServices ran.
    // While it is null, planUpdaters() falls back to the absent() object, so the forwarding
    // methods need no null test.
    IViewUpdaters* plan = nullptr;
    IViewUpdaters& planUpdaters() { return plan ? *plan : IViewUpdaters::absent(); }

    bool updateOptimalFloorViewSize(AccessorDoc& a, QueueContext* q, bool full, bool background) override
    {
        return planUpdaters().updateOptimalFloorViewSize(a, q, full, background);
    }
    void updateCursor(AccessorDoc& a, QueueContext* q, bool background) override
    {
        planUpdaters().updateCursor(a, q, background);
    }
    // Background calls belong to the plan's updaters and leave the inspector alone; foreground
    // calls go to the inspector and never reach the plan. For example, a queue with
    // rebuildFieldEditors false refreshes the shown fields, while the same call with a null queue
    // rebuilds them. Without an inspector a foreground call does nothing.
    void updateFieldsView(AccessorDoc& a, QueueContext* q, bool background) override
    {
        if (background) {
            planUpdaters().updateFieldsView(a, q, background);
            return;
        }
        MyDocument* d = MyDocument::of(a.document ? a.document->myDocument() : nullptr);
        InspectorController* inspector = d ? d->inspectorController() : nullptr;
        if (!inspector)
            return;
        // The null test must come first, since the second half reads the queue.
        if (!q || q->rebuildFieldEditors)
            inspector->rebuildFieldEditors(a);
        else if (InspectorFieldsView* list = inspector->inspectorView())
            list->refreshFieldEditors();
    }
    // The inspector is not told here; it gets selection changes through
    // MyDocumentSelectionListeners.
    void selectionDidChange(AccessorDoc& a) override { planUpdaters().selectionDidChange(a); }
};

struct MyDocumentAnimator final : IDocumentAnimator {
    AUAnimator* auAnimator(DocumentHandle* handle) override
    {
        MyDocument* document = MyDocument::of(handle);
        return document ? document->auAnimator() : nullptr;
    }
};
}  // namespace

// Run this after the plan's layer has installed its view updaters, since they are picked up here
// and nowhere else. The providers are function statics because the seams are given their addresses
// and use them long after this function returns.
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
    static InspectorViewUpdaters viewUpdaters;
    // On a second call the installed updaters may already be this object. Taking it as its own
    // plan would make planUpdaters() return the object itself, and each forwarded call would
    // recurse without end. The earlier plan pointer is kept in that case.
    if (fw::Seam<IViewUpdaters>::connected() && &fw::Seam<IViewUpdaters>::get() != &viewUpdaters)
        viewUpdaters.plan = &fw::Seam<IViewUpdaters>::get();
    // Must follow the lines above: once this is installed, the seam no longer gives the plan's
    // updaters.
    fw::Seam<IViewUpdaters>::install(&viewUpdaters);
    static MyDocumentModelPaths modelPaths;
    fw::Seam<IDocumentModelPaths>::install(&modelPaths);
    MyDocument::installDocumentFolders();
}
