/*
 * Leads a model file from its choice to the import sheet and shows the result afterwards. The open
 * panel and the library's ILibraryImport both arrive at continueWithContext, which goes straight
 * to the sheet or first asks the user to confirm the texture folder. showImportPanelWithContext
 * registers the sheet in a static map, one per document, before setting it up. The entry goes when
 * the sheet reports its closing or when documentIsClosing ends it. LibraryResultDisplay then turns
 * the library, the gallery and the texture menu to the imported items.
 */
#include "Classes/Application/ImportPanelSupport.h"

#include "Classes/3D/Resources/ModelResource.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Switch.h"
#include "Classes/Base/OpenPanelUtils.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Materials/Gallery/MaterialGalleryController.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/TextureMenu.h"
#include "Classes/Panels/Import/ImportController.h"
#include "Classes/Panels/Import/ImportFiles.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/UI/TextField.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <map>

namespace {
QString localized(const char* key) { return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key)); }

// The document as the import panel's sheet takes it.
struct ImportPanelDocument : IGLPanelDocument {
    MyDocument* doc = nullptr;
    MyDocument* myDocument() override { return doc; }
    IModelDocument* modelDocument() override { return doc; }
    UndoFacade* undoFacade() override { return doc ? doc->undoFacadeObject() : nullptr; }
    fw::Window* mainWindow() override
    {
        return doc && doc->mainWindowController() ? doc->mainWindowController()->window() : nullptr;
    }
};

// The open import panel of each document (one at a time).
struct OpenImport {
    // Declared before the controller so that it is destroyed after it: the controller holds a
    // pointer to this member.
    ImportPanelDocument panelDocument;
    fw::Ref<ImportController> controller;
};
std::map<MyDocument*, std::unique_ptr<OpenImport>>& openImports()
{
    // The entries are held by unique_ptr because the controller is given the address of
    // panelDocument, which must not change when the entry is moved into the map.
    static std::map<MyDocument*, std::unique_ptr<OpenImport>> panels;
    return panels;
}

ImportPanelContext contextForModel(const QString& modelPath)
{
    ImportPanelContext context;
    context.modelPath = modelPath;
    context.folderPath = ImportFolderDetect::folderOfColladaModel(modelPath);
    return context;
}

// The model names no texture: the import panel at once; else the folder is confirmed first.
void continueWithContext(MyDocument* document, ImportPanelContext context)
{
    // A folder equal to the model path is the sign for no textures. With "/models/chair.dae" in
    // both members, the folder becomes "/models" and no confirmation is asked.
    if (context.folderPath == context.modelPath) {
        context.folderPath = QFileInfo(context.modelPath).absolutePath();
        ImportPanels::showImportPanelWithContext(document, context);
    } else {
        ImportPanels::showImportConfirmOpenPanel(document, context);
    }
}

struct LibraryImport : ILibraryImport {
    void showImportConfirmOpenPanel(IMaterialDocument* document, const QString& colladaFile) override
    {
        if (MyDocument* doc = MyDocument::of(document ? document->templateDocument() : nullptr))
            continueWithContext(doc, contextForModel(colladaFile));
    }
};

struct LibraryResultDisplay : IImportResultDisplay {
    void showImportedModel(IMaterialDocument* document, LibData*) override
    {
        // The library and gallery know the document only as a material document. When no
        // MyDocument stands behind it, there is no window to update.
        MyDocument* doc = MyDocument::of(document ? document->templateDocument() : nullptr);
        if (!doc)
            return;
        if (LibraryController* library = doc->libraryController())
            library->selectCategoryWithName(QStringLiteral("Import"), true);
        // The gallery shows the imported materials, reloaded when it already did.
        if (VKPanelFacade* facade = VKPanelFacade::existingForDocument(document))
            if (MaterialGalleryController* gallery = facade->materialGalleryController())
                gallery->selectCategoryWithName(QStringLiteral("Import"), true);
        // Where library and inspector share one pane, this brings the library forward, so that the
        // category just selected can be seen.
        if (SwitchController* switcher = doc->switchController())
            switcher->showLibraryContainer(nullptr);
        // The imported textures' menu lists the model's copies; a tree not made yet is built with them.
        DocumentMaterials* materials = document->documentMaterials();
        if (materials && materials->textureMenuTree())
            if (TexRep* imports = TextureMenus::importTextureMenu(document))
                imports->resetChilds();
    }
};
}  // namespace

void ImportPanels::showImportOpenPanel(MyDocument* document)
{
    if (!document)
        return;
    if (LibraryController* library = document->libraryController())
        library->flushSearchField();
    fw::Ref<fw::OpenPanel> panel = fw::OpenPanel::openPanel();
    panel->setTitle(localized("STR_IMPORT_3DS"));
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    panel->setAllowsMultipleSelection(false);
    // The cache's types as written and in capitals: the file panel matches them exactly. A 3DS
    // file passes too, so that the import sheet says why it is not imported here.
    QStringList types;
    // Each type goes in twice, "3ds" as "3ds" and "3DS", while a mixed spelling such as "3Ds" is
    // not in the list.
    for (const QString& type : ModelResourceCache::ImportableFileTypes() + QStringList{QStringLiteral("3ds")})
        types << type.toLower() << type.toUpper();
    if (RunOpenPanelModalWithTypes(panel.get(), types) != fw::ModalResponseOK)
        return;
    const QString path = panel->URL();
    if (path.isEmpty())
        return;
    // A refused file still goes to the import sheet, marked as not offered. Its own folder is
    // filled in directly, so the texture folder is neither searched for nor confirmed.
    if (!ModelResourceCache::IsImportableExtension(QFileInfo(path).suffix())) {
        ImportPanelContext refused;
        refused.modelPath = path;
        refused.folderPath = QFileInfo(path).absolutePath();
        refused.offered = false;
        showImportPanelWithContext(document, refused);
        return;
    }
    continueWithContext(document, contextForModel(path));
}

void ImportPanels::showImportConfirmOpenPanel(MyDocument* document, const ImportPanelContext& context)
{
    fw::Ref<fw::OpenPanel> panel = fw::OpenPanel::openPanel();
    // The root folder has an empty file name, so it is shown as "/". For "/models/chair" the name
    // is "chair".
    const QString folderName = QFileInfo(context.folderPath).fileName().isEmpty() ? QStringLiteral("/")
                                                                                   : QFileInfo(context.folderPath).fileName();
    panel->setTitle(localized("STR_IMPORT_CONFIRM_TITLE"));
    panel->setPrompt(localized("STR_IMPORT_CONFIRM_PROMPT"));
    const QString message = fw::format(localized("STR_IMPORT_CONFIRM_MESSAGE"), folderName);
    panel->setMessage(message);
    fw::Ref<fw::View> accessory = fw::View::create<fw::View>(fw::Rect(0, 0, 520, 28));
    accessory->addSubview(fw::TextField::labelWithString(message, fw::Rect(4, 4, 512, 20)));
    panel->setAccessoryView(accessory);
    // Only a folder can be chosen here, since the model itself is already settled in the context.
    panel->setCanChooseFiles(false);
    panel->setCanChooseDirectories(true);
    panel->setAllowsMultipleSelection(false);
    // Cancelling ends the import without a message, and nothing has been registered that would
    // need removing.
    if (RunOpenPanelModalInDirectory(panel.get(), context.folderPath) != fw::ModalResponseOK)
        return;
    // Cleaned so that a trailing slash or a ".." does not spoil the comparison: "/models/chair/"
    // becomes "/models/chair".
    const QString chosen = QDir::cleanPath(panel->URL());
    if (ImportFolderDetect::canConfirm(chosen, context.folderPath)) {
        // The chosen folder goes on, not the detected one, and the caller's context stays
        // unchanged.
        ImportPanelContext confirmed = context;
        confirmed.folderPath = chosen;
        showImportPanelWithContext(document, confirmed);
        return;
    }
    fw::Ref<fw::Alert> alert = fw::Alert::alert();
    alert->setMessageText(fw::format(localized("STR_IMPORT_CONFIRM_WARNING"), folderName));
    alert->addButtonWithTitle(localized("STR_OK"));
    alert->runModal();
    // The confirmation again, a moment after the warning has gone.
    fw::Ref<MyDocument> keep(document);
    // The lambda runs after this method has returned, so it holds its own copy of the context and
    // a reference that keeps the document alive. The question comes back until a folder is
    // accepted or the panel is cancelled.
    fw::RunLoop::main().performAfterDelay(1.0, [keep, context] { showImportConfirmOpenPanel(keep.get(), context); });
}

void ImportPanels::showImportPanelWithContext(MyDocument* document, const ImportPanelContext& context)
{
    // A second request while a sheet is open is ignored, and its context is lost. The entry still
    // counts as open until the delayed erase below has run.
    if (!document || openImports().count(document))
        return;
    auto open = std::make_unique<OpenImport>();
    // Set before the controller starts, because the document, the undo facade and the main window
    // are all answered from this pointer.
    open->panelDocument.doc = document;
    open->controller = fw::make<ImportController>();
    // On failure the local owner drops controller and panel document together, and the map is
    // untouched.
    if (!open->controller->initWithDocument_context(&open->panelDocument, document, context))
        return;
    // The document pointer serves only as a map key in both lambdas and is not followed, so the
    // delayed erase does not need the document to be alive.
    open->controller->setDidClose([document](ImportController*) {
        // Later: the panel is still on the stack that closed it.
        fw::RunLoop::main().performAfterDelay(0, [document] { openImports().erase(document); });
    });
    // Taken before the move empties the local. The entry is in the map before the setup, so
    // importPanelOf and documentIsClosing can already find it.
    ImportController* controller = open->controller.get();
    openImports()[document] = std::move(open);
    // Under the accessor of the command that led here, or one of its own.
    if (AccessorDoc* current = GetCurrentAccessorDoc()) {
        controller->setupPanelWithDocument(current->services.get());
        return;
    }
    // Reached only when no accessor is current. It is a local, so it lasts until the setup has
    // returned.
    AccessorDoc accessor(document, 37, false);
    controller->setupPanelWithDocument(accessor.services.get());
}

void ImportPanels::documentIsClosing(MyDocument* document)
{
    auto it = openImports().find(document);
    if (it == openImports().end())
        return;
    // This reference keeps the controller alive while its sheet ends, even if the map entry goes
    // meanwhile.
    const fw::Ref<ImportController> panel = it->second->controller;
    // The handler is removed before the sheet is cancelled; otherwise the cancelling could
    // schedule a later erase for a document that is closing now.
    panel->setDidClose({});
    panel->doEndSheetCancel(nullptr);
    // Erased by key and not through the iterator, which ending the sheet could have made invalid.
    // An entry already gone does no harm.
    openImports().erase(document);
}

ImportController* ImportPanels::importPanelOf(MyDocument* document)
{
    // Null when no sheet is open. The map keeps ownership, so the pointer is good only until the
    // entry is erased.
    auto it = openImports().find(document);
    return it == openImports().end() ? nullptr : it->second->controller.get();
}

ILibraryImport& ImportPanels::libraryImport()
{
    // The object holds no state and gets the document with each call, so one instance serves all
    // documents. The same goes for the result display below.
    static LibraryImport import;
    return import;
}

IImportResultDisplay& ImportPanels::resultDisplay()
{
    static LibraryResultDisplay display;
    return display;
}
