/*
 * Opens the material panels as sheets, at most one per document, and imports textures for them and
 * for the inspector's pop-ups. The show functions differ only in the controller they make;
 * showPanel does the rest, keeping the controller and its view of the document in a map until the
 * shutdown handler erases the entry. Both import paths end in importInto, which rebuilds the
 * import folder of the texture menu and reports the new entry to the menu that asked.
 * connectMaterialEditorSupport publishes these services through seams, so other modules reach them
 * without naming this code.
 */
#include "Classes/Application/MaterialEditorSupport.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/BuildingEditorSeams.h"
#include "Classes/Inspector/FiePopupSeams.h"
#include "Classes/Materials/MaterialEditorSeams.h"
#include "Classes/Materials/TextureMenu.h"
#include "Classes/Model/BrickMaterialPanelSeams.h"
#include "Classes/Panels/MaterialEditor/BuildingPropertiesController.h"
#include "Classes/Panels/MaterialEditor/MatEditorController.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/SavePanel.h"

#include <map>
#include <memory>

namespace {
// The sheet's view of its document.
struct EditorSheetDocument final : IMaterialEditorDocument {
    // Holds the document weakly, so an open sheet does not keep it alive. Each answer goes through
    // myDocument and becomes null once the document is gone.
    explicit EditorSheetDocument(MyDocument* d) : document(d) {}
    MyDocument* myDocument() override { return document.lock().get(); }
    UndoFacade* undoFacade() override { return myDocument() ? myDocument()->undoFacade() : nullptr; }
    fw::Window* mainWindow() override
    {
        MyDocument* d = myDocument();
        return d && d->mainWindowController() ? d->mainWindowController()->window() : nullptr;
    }
    IModelDocument* modelDocument() override { return myDocument(); }
    IMaterialDocument* materialDocument() override { return myDocument(); }
    Building* building() override { return myDocument() ? myDocument()->building() : nullptr; }
    bool importTextureFromFilePath(const QString& path, ITextureMenu* menu, AccessorDoc* accessor) override;

    fw::WeakRef<MyDocument> document;
};

// The controller is handed a bare pointer to the document view. Members are destroyed in reverse
// order, so the controller's reference goes first and the view it points to after it; keep this
// order.
struct OpenPanel {
    std::unique_ptr<EditorSheetDocument> document;
    fw::Ref<ExtPanelController> controller;
};

// Keyed by address, and the key is only compared, never followed, because a document may be gone
// while its entry remains. Whether it still lives is asked of the weak reference inside the entry.
std::map<MyDocument*, OpenPanel>& openPanels()
{
    static std::map<MyDocument*, OpenPanel> panels;
    return panels;
}

// The import folder of the document's tree rebuilt, and the new texture's entry in it.
TexRep* importedEntry(MyDocument* document, MConfig* config)
{
    // Without materials or a menu tree there is no folder to rebuild, and the entry is null
    // although the texture itself was imported.
    if (!config || !document->documentMaterials() || !document->documentMaterials()->textureMenuTree())
        return nullptr;
    TexRep* imports = TextureMenus::importTextureMenu(document);
    // The children are reset before the search, since the folder's earlier list was made without
    // the new texture.
    if (imports)
        imports->resetChilds();
    return imports ? imports->childByIncompletePath(config->incompletePath()) : nullptr;
}

bool importInto(MyDocument* document, const QString& path, ITextureMenu* menu, AccessorDoc* accessor)
{
    // The configuration alone decides success: a null document or a failed import returns false
    // and the menu hears nothing.
    MConfig* config = document ? document->importTextureFromFilePath(path) : nullptr;
    if (!config)
        return false;
    // Called even when no menu waits, because the lookup also refreshes the import folder.
    TexRep* entry = importedEntry(document, config);
    if (menu)
        menu->importTexRepWasCreated(entry, config, accessor);
    return true;
}

bool EditorSheetDocument::importTextureFromFilePath(const QString& path, ITextureMenu* menu, AccessorDoc* accessor)
{
    return importInto(myDocument(), path, menu, accessor);
}

// Common road of all the sheets. It drops entries of dead documents, refuses a second sheet,
// records the new one, connects its shutdown handler and only then sets it up. The entry must
// exist before setup, as the handler works by erasing it.
template <class Make>
void showPanel(MyDocument* document, Make make)
{
    if (!document)
        return;
    // A document that closed with its sheet open left its entry behind.
    for (auto it = openPanels().begin(); it != openPanels().end();)
        it = it->second.document && !it->second.document->myDocument() ? openPanels().erase(it) : std::next(it);
    // Tested after the sweep: a new document can get the address of a dead one, and the old entry
    // would then block its first sheet.
    if (openPanels().count(document))
        return;  // one sheet at a time
    // References to map elements survive later insertions, so this one holds while the controller
    // is being made.
    OpenPanel& open = openPanels()[document];
    open.document = std::make_unique<EditorSheetDocument>(document);
    open.controller = make(open.document.get());
    // Erasing the entry releases both the controller and its view of the document, and makes room
    // for the next sheet. The handler captures the address, not a reference into the map.
    auto close = [document] { openPanels().erase(document); };
    if (auto* b = dynamic_cast<BuildingPropertiesController*>(open.controller.get()))
        b->setShutdownHandler(close);
    else if (auto* m = dynamic_cast<MatEditorController*>(open.controller.get()))
        m->setShutdownHandler(close);
    // A second reference keeps the controller alive through setup, even if the sheet shuts down at
    // once and its handler erases the entry.
    fw::Ref<ExtPanelController> controller = open.controller;
    // If an accessor for this same document is already current, its services are used. With none,
    // or one for another document, a new accessor is opened for the setup.
    if (AccessorDoc* current = GetCurrentAccessorDoc(); current && current->document == document) {
        controller->setupPanelWithDocument(current->services.get());
        return;
    }
    AccessorDoc accessor(document, AccessorReason::MenuCommand, true);
    controller->setupPanelWithDocument(accessor.services.get());
}

fw::Ref<ExtPanelController> buildingPanel(IMaterialEditorDocument* d, BuildingPropertiesController::Kind kind)
{
    auto c = fw::make<BuildingPropertiesController>();
    c->initWithDocument_kind(d, kind);
    return c;
}

struct FieMaterialDocuments final : IFieMaterialDocuments {
    void openAddTextureDialog(DocumentHandle* handle, ITextureMenu* delegate) override
    {
        MyDocument* document = MyDocument::of(handle);
        if (!document)
            return;
        fw::Ref<fw::OpenPanel> panel = fw::OpenPanel::openPanel();
        panel->setCanChooseFiles(true);
        panel->setAllowsMultipleSelection(true);
        panel->setAllowedFileTypes(fw::Image::imageFileTypes());
        if (panel->runModal() != fw::ModalResponseOK) {
            // The delegate is told of a cancel, so it can end its wait for a texture.
            if (delegate)
                delegate->importDialogWasCancelled();
            return;
        }
        // Opened after the modal panel has ended, and shared by all chosen files. The delegate is
        // called once per imported file: three files of which one fails give two calls.
        AccessorDoc accessor(document, AccessorReason::InspectorControl, true);
        for (const QString& path : panel->URLs())
            importInto(document, path, delegate, &accessor);
    }
};

struct BuildingEditorTitles final : IBuildingEditorTitles {
    QString editorTitleForPropertyKey(const QString& key) override
    {
        return EditingBuildingStub::editorTitleForPropertyKey(key);
    }
};

struct MaterialEditorPanels final : IMaterialEditorPanels, IBrickMaterialPanels {
    void showMaterialEditor(IMaterialDocument* document, MConfig* config) override
    {
        // The cast gives null for a null document or one of another class, and showPanel then does
        // nothing.
        MaterialEditorSupport::showMaterialEditor(dynamic_cast<MyDocument*>(document), config);
    }
    void showBrickMaterialPanel(IModelDocument* document) override
    {
        MaterialEditorSupport::showBrickMaterialPanel(dynamic_cast<MyDocument*>(document));
    }
};
}  // namespace

void MaterialEditorSupport::showBuildingPropertiesPanel(MyDocument* document)
{
    showPanel(document, [](IMaterialEditorDocument* d) { return buildingPanel(d, BuildingPropertiesController::Kind::Building); });
}

void MaterialEditorSupport::showBrickMaterialPanel(MyDocument* document)
{
    showPanel(document, [](IMaterialEditorDocument* d) { return buildingPanel(d, BuildingPropertiesController::Kind::Brick); });
}

void MaterialEditorSupport::showMaterialEditor(MyDocument* document, MConfig* config)
{
    // Checked before showPanel, so a missing configuration leaves no entry behind that would count
    // as an open sheet.
    if (!config) {
        fw::logf("%s - %@ == NULL", "-[MyDocument showMatEditorPanelWithMaterialItem:accessor:]", "config");
        return;
    }
    // The configuration is captured as a bare pointer; showPanel runs the lambda before it returns
    // and does not keep it.
    showPanel(document, [config](IMaterialEditorDocument* d) -> fw::Ref<ExtPanelController> {
        auto c = fw::make<MatEditorController>();
        c->initWithDocument_config(d, config);
        return c;
    });
}

ExtPanelController* MaterialEditorSupport::openPanel(MyDocument* document)
{
    // Uses find because operator[] would add an empty entry, and showPanel would take that for an
    // open sheet.
    auto it = openPanels().find(document);
    return it == openPanels().end() ? nullptr : it->second.controller.get();
}

void connectMaterialEditorSupport()
{
    // The seams are given addresses, so the providers are statics that outlast this call. One
    // panels object serves two seams.
    static FieMaterialDocuments fieDocuments;
    static BuildingEditorTitles titles;
    static MaterialEditorPanels panels;
    fw::Seam<IFieMaterialDocuments>::install(&fieDocuments);
    fw::Seam<IBuildingEditorTitles>::install(&titles);
    fw::Seam<IMaterialEditorPanels>::install(&panels);
    fw::Seam<IBrickMaterialPanels>::install(&panels);
}
