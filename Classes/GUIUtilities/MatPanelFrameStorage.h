#pragma once
// Moves the free-floating material gallery window aside while a sheet panel is open over the document
// window, so that it does not cover the sheet, and back afterwards unless the user moved it meanwhile.
// Also keeps the gallery window's place in the user defaults ("VKMaterialGalleryWindow_origin").

#include "Platform/Core/Object.h"
#include "Platform/UI/Window.h"

class DocumentHandle;

// The document's open material gallery window, which the inspector's panel facade above this folder
// holds; the application installs the source at start-up.
struct IMaterialGalleryWindowSource {
    virtual ~IMaterialGalleryWindowSource() = default;
    virtual fw::Window* materialGalleryWindow(DocumentHandle* document) = 0;
    static IMaterialGalleryWindowSource& absent();
};

class MatPanelFrameStorage : public fw::Object {
    FW_OBJECT(MatPanelFrameStorage, fw::Object)
public:
    static const QString OriginDefaultsKey;  // "VKMaterialGalleryWindow_origin"

    MatPanelFrameStorage* initWithDocument(DocumentHandle* document);
    void shiftFrame(fw::Window* sheetWindow);
    void restoreFrame();
    bool vkPanelDidMove() const { return _vkPanelDidMove; }
    // Where the gallery goes beside the sheet when it covers it; false when it does not.
    static bool shiftedOrigin(const fw::Rect& gallery, const fw::Rect& sheet, fw::Point* origin);

private:
    fw::Window* _fetchWindow() const;
    DocumentHandle* _document = nullptr;  // not retained
    fw::Point _originalFrameOrigin;
    fw::Point _newFrameOrigin;
    bool _vkPanelDidMove = false;
};

// The gallery window's place: false (point untouched) when none is stored.
bool VKMaterialGalleryWindow_LoadOrigin(fw::Point* origin);
void VKMaterialGalleryWindow_StoreOrigin(fw::Window* window);
