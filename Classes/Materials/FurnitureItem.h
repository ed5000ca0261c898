#pragma once
// A cell of the furniture library: the model's thumbnail (through the request queue), its name,
// its tooltip, and the source of the drag that puts the model into the plan or the 3D view. A
// cell of an imported model shows a delete button while the pointer is over it.

#include "Classes/Materials/Gallery.h"
#include "Classes/Materials/GalleryQueue.h"
#include "Classes/Base/PlanDragTypes.h"

class LibData;
class CursorRectUtils;
class FurnitureItemDeleteButton;

class FurnitureItem : public GalleryItem, public IReqTarget, public ILibraryDragSource {
    FW_OBJECT(FurnitureItem, GalleryItem)
public:
    ~FurnitureItem() override;
    void initWithCustomData(LibData* libData, IMaterialDocument* document);

    LibData* libData() const;
    // The plan and the 3D view find the dragged model through the drag's source.
    fw::Object* draggedLibData() override;
    IMaterialDocument* document() const override { return _document; }
    const QString& name() const { return _name; }
    fw::Image* thumbnail() const { return _thumbnail.get(); }

    // IReqTarget.
    void reloadThumbnail() override;
    void receiveResult(fw::Image* image) override;
    float priority() override { return distanceFromVisibleCentre(); }
    fw::Object* reqTargetObject() override { return this; }

    void viewDidMoveToWindow() override;
    void drawRect(const fw::Rect& dirty) override;
    QString doGetPboardType() override;
    void doWritePasteboard(fw::Pasteboard* pb) override;
    fw::Ref<fw::Image> doMakeImageForDragging(fw::Event* e) override;
    QString fileLocation() const override;
    void mouseDown(fw::Event* e) override;
    void mouseEntered(fw::Event* e) override;
    void mouseExited(fw::Event* e) override;
    void showDeleteButton();
    void hideDeleteButton();
    FurnitureItemDeleteButton* deleteButton() const { return _deleteButton.get(); }
    QString toolTipText() const;
    bool acceptsFirstResponder() override { return true; }
    void documentWillClose() override;
    qint64 toolTipTag() const { return _toolTipTag; }

    // The zoom, backing scale and 2D preview type the drag image is made for (the plan's).
    static float s_dragZoomFactor;

private:
    IMaterialDocument* _document = nullptr;
    fw::Ref<fw::Image> _thumbnail;
    QString _name;
    fw::Ref<FurnitureItemDeleteButton> _deleteButton;
    fw::Ref<CursorRectUtils> _cursorRectUtils;
    qint64 _toolTipTag = -1;
};

class FurnitureItemDeleteButton : public fw::View {
    FW_OBJECT(FurnitureItemDeleteButton, fw::View)
public:
    static fw::Size buttonSize() { return fw::Size(23, 23); }
    void initWithFrame_libData(const fw::Rect& frame, LibData* libData, IMaterialDocument* document);
    void drawRect(const fw::Rect& dirty) override;
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    bool isPressed() const { return _pressed; }

private:
    IMaterialDocument* _document = nullptr;
    fw::Ref<LibData> _libData;
    bool _pressed = false;
};

class FurnitureItemDeleteController {
public:
    // Whether no furniture of the building uses the model.
    static bool canDeleteLibData(LibData* libData, IMaterialDocument* document);
    // Asks on the window, then deletes with an undo step.
    static void askToDelete(LibData* libData, IMaterialDocument* document, fw::Window* window);
    // The answer of the confirmation: 0 deletes.
    static void sheetDidEnd(int returnCode, LibData* libData, IMaterialDocument* document);
    static bool deleteImport3DSWithIncompletePath(const QString& incompletePath, IMaterialDocument* document);
    static bool deleteImport3DSWithLibData(LibData* libData, IMaterialDocument* document);
    static bool restoreImport3DSWithIncompletePath(const QString& incompletePath, IMaterialDocument* document);
};
