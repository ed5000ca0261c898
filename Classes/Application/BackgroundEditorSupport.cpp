#include "Classes/Application/BackgroundEditorSupport.h"

#include "Classes/Application/ForwardingWindow.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BgEditorText.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <map>
#include <memory>

// The background editor's inspector: the selected images' fields, or a message while nothing is selected.
class BgFieldsView : public MSSupportFieldsView {
    FW_OBJECT(BgFieldsView, MSSupportFieldsView)
public:
    QString backgroundMessage() override
    {
        return _selection.empty() ? bgLocalized("STR_INSP_BG_MSG_NO_SELECTION") : MSSupportFieldsView::backgroundMessage();
    }
};
FW_DEFINE_CLASS(BgFieldsView, MSSupportFieldsView, fw::NotArchivable)

namespace {
struct PanelDocument final : IExtPanelDocument {
    explicit PanelDocument(MyDocument* d) : document(d) {}
    MyDocument* myDocument() override { return document; }
    UndoFacade* undoFacade() override { return document->undoFacadeObject(); }
    fw::Window* mainWindow() override
    {
        return document->mainWindowController() ? document->mainWindowController()->window() : nullptr;
    }
    MyDocument* document;
};

struct ApplicationBgEditorHost final : IBgEditorHost {
    IExtPanelDocument* panelDocument(IModelDocument* document) override
    {
        MyDocument* d = MyDocument::of(document ? document->myDocument() : nullptr);
        if (!d)
            return nullptr;
        // Tiny records, one per document the editor was ever opened for; a record only names its document.
        std::unique_ptr<PanelDocument>& slot = _documents[d];
        if (!slot)
            slot = std::make_unique<PanelDocument>(d);
        return slot.get();
    }
    fw::Ref<fw::Window> makeWindow(const fw::Rect& contentRect, unsigned styleMask, IModelDocument* document,
                                   fw::Object* bgContainer) override
    {
        fw::Ref<BgForwardingWindow> window = fw::Window::create<BgForwardingWindow>(contentRect, styleMask);
        window->setDocument(MyDocument::of(document ? document->myDocument() : nullptr));
        window->setBgContainer(bgContainer);
        return window;
    }
    void setWindowBgContainer(fw::Window* window, fw::Object* bgContainer) override
    {
        if (auto* w = dynamic_cast<BgForwardingWindow*>(window))
            w->setBgContainer(bgContainer);
    }
    fw::Ref<fw::View> makeFieldsView(const fw::Rect& frame) override
    {
        auto view = fw::make<BgFieldsView>();
        view->initWithFrame(frame);
        return view;
    }
    void showSelectionInFieldsView(fw::View* fieldsView, const fw::Array* selection, AccessorDoc& accessor) override
    {
        if (auto* list = dynamic_cast<BgFieldsView*>(fieldsView)) {
            list->setSelection(selection);
            list->rebuildFieldEditors(&accessor);
        }
    }
    void clearFieldsView(fw::View* fieldsView) override
    {
        if (auto* list = dynamic_cast<BgFieldsView*>(fieldsView)) {
            list->flushSelection();
            list->removeAllFieldEditors();
        }
    }
    std::map<MyDocument*, std::unique_ptr<PanelDocument>> _documents;
};

struct BackgroundWindowCommands final : IWindowCommands {
    explicit BackgroundWindowCommands(IWindowCommands& r) : rest(r) {}
    bool hasPanel(Panel panel) const override { return panel == Panel::BackgroundEditor || rest.hasPanel(panel); }
    void showBackgroundEditorPanel(MyDocument* d) override
    {
        BackgroundEditorController::showBackgroundEditorPanel(d, {}, fw::Point());
    }
    void resetCameraPosition(MyDocument* d, AccessorDoc& a) override { rest.resetCameraPosition(d, a); }
    void flyAroundSelection(MyDocument* d, AccessorDoc& a) override { rest.flyAroundSelection(d, a); }
    void focusSingleSelection(MyDocument* d, AccessorDoc& a) override { rest.focusSingleSelection(d, a); }
    fw::Object* cameraRep(AccessorDoc& a) override { return rest.cameraRep(a); }
    void showImportOpenPanel(MyDocument* d) override { rest.showImportOpenPanel(d); }
    void showImageExportPanel(MyDocument* d) override { rest.showImageExportPanel(d); }
    void showPrintPanel(MyDocument* d) override { rest.showPrintPanel(d); }
    void showPageLayoutPanel(MyDocument* d) override { rest.showPageLayoutPanel(d); }
    void showFloorPropertiesPanel(MyDocument* d) override { rest.showFloorPropertiesPanel(d); }
    void showSCEditorPanel(MyDocument* d) override { rest.showSCEditorPanel(d); }
    void showBuildingPropertiesPanel(MyDocument* d) override { rest.showBuildingPropertiesPanel(d); }
    void ensureMaterialGalleryIsOpen(MyDocument* d, AccessorDoc& a) override { rest.ensureMaterialGalleryIsOpen(d, a); }
    void toggleMaterialGallery(MyDocument* d, AccessorDoc& a) override { rest.toggleMaterialGallery(d, a); }
    bool canMerge(AccessorDoc& a) override { return rest.canMerge(a); }
    void merge(AccessorDoc& a) override { rest.merge(a); }
    bool canSplit(AccessorDoc& a) override { return rest.canSplit(a); }
    void split(AccessorDoc& a) override { rest.split(a); }
    IWindowCommands& rest;
};
}  // namespace

IBgEditorHost& applicationBgEditorHost()
{
    static ApplicationBgEditorHost host;
    return host;
}

IWindowCommands& backgroundWindowCommands(IWindowCommands& rest)
{
    static BackgroundWindowCommands commands(rest);
    return commands;
}
