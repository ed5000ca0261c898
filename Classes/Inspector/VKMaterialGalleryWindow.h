#pragma once
// The material gallery's window and the one facade per document that opens and closes it: free
// (View > Material Gallery, at the place it had last, unless that is off every screen) or attached
// to a view for an owner (a material field of the inspector), which alone may close it again.
// Every close runs through the window's closeCurrentInspector.

#include "Classes/GUIUtilities/VK/VKInspectorWindow.h"
#include "Classes/Materials/Gallery/MaterialGalleryController.h"

class AccessorDoc;
class IMaterialDocument;

class VKMaterialGalleryWindow : public VKInspectorWindow {
    FW_OBJECT(VKMaterialGalleryWindow, VKInspectorWindow)
public:
    static constexpr double ContentWidth = 270, ContentHeight = 440;
    fw::Ref<fw::View> doMakeRootView() override;
    // Whether the window moved to that origin overlaps the visible frame, shrunk by 40 on each side.
    static bool isVisibleOnScreen(const fw::Rect& frame, const fw::Point& origin, const fw::Rect& visible);
    bool vkPanelIsVisibleOnScreen_ForStoredOrigin(const fw::Point& origin) const;
    // Centred on the visible frame, 20 below its top.
    static fw::Point defaultOrigin(const fw::Size& size, const fw::Rect& visible);
    void keyDown(fw::Event*) override {}
    void keyUp(fw::Event* e) override;
    // Escape closes the window whichever of its views has the focus.
    void sendEvent(fw::Event* e) override;
    // The origin moved down until the frame stays clear of the area above the main window's
    // content (its menu bar and toolbar), when it would cover part of it.
    static fw::Point originClearOfToolbar(const fw::Rect& frame, const fw::Rect& mainFrame, const fw::Rect& mainContent);
};

class VKPanelFacade : public fw::Object, public IVKInspectorWindowCloseListener {
    FW_OBJECT(VKPanelFacade, fw::Object)
public:
    ~VKPanelFacade() override;
    void initWithDocument(IMaterialDocument* document);
    // The document's facade, made on first use; forget drops it (the document closes).
    static VKPanelFacade* forDocument(IMaterialDocument* document);
    static VKPanelFacade* existingForDocument(IMaterialDocument* document);
    static void forget(IMaterialDocument* document);

    IMaterialDocument* document() const { return _document; }
    MaterialGalleryController* materialGalleryController() const { return _materialGalleryController.get(); }
    MaterialGallery* materialGallery() const;
    VKMaterialGalleryWindow* materialGalleryWindow() const { return _materialGalleryWindow.get(); }
    fw::Object* materialGalleryWindowOwner() const { return _materialGalleryWindowOwner; }
    bool isOpen() const { return bool(_materialGalleryWindow); }

    void ensureMaterialGalleryIsOpen(AccessorDoc& accessor);
    void ensureMaterialGalleryIsOpen(AccessorDoc& accessor, fw::View* view, fw::Object* owner);
    void ensureMaterialGalleryIsClosed();
    // The menu command: opens the free window, or closes the open one.
    void toggleMaterialGallery(AccessorDoc& accessor);
    void ensureMaterialGalleryIsClosedIfOwnerIs(fw::Object* owner);
    // The window closes (every path ends here).
    void materialGalleryWindowWillClose(AccessorDoc& accessor);
    void documentWillClose();
    // The middle of the view's left edge on the screen.
    static fw::Point screenPointForView(fw::View* view);

private:
    fw::Ref<VKMaterialGalleryWindow> _openBlankInspectorWindow();
    fw::Ref<VKMaterialGalleryWindow> _openBlankInspectorWindowForView(fw::View* view);
    void _fill(AccessorDoc& accessor);
    void inspectorWindowDidClose(VKInspectorWindow* window) override;
    IMaterialDocument* _document = nullptr;  // not retained
    fw::Ref<MaterialGalleryController> _materialGalleryController;
    fw::Ref<VKMaterialGalleryWindow> _materialGalleryWindow;
    fw::Object* _materialGalleryWindowOwner = nullptr;  // not retained
};
