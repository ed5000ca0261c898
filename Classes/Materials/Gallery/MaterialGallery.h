#pragma once
// The material gallery: the grid of the material configurations of one category (or of a search),
// each a MaterialItem cell. A click or the arrow keys select a cell and apply its material to the
// plan's selection (to the selected cells of composite fronts when only composites are selected);
// a cell dragged onto the plan, the 3D view or a material field applies it there.

#include "Classes/Materials/Gallery.h"
#include "Classes/Materials/GalleryQueue.h"
#include "Classes/Base/CursorRectUtils.h"
#include "Classes/Base/PlanDragTypes.h"

#include "Platform/Core/Timer.h"

#include <vector>

class AccessorDoc;
class MConfig;
class MaterialGallery;
class MaterialGalleryController;

// A cell: the thumbnail and name of one configuration, the selection mark, the flash after a
// duplicate or an apply, and the edit, duplicate and delete buttons while the pointer is over it.
class MaterialItem : public GalleryItem, public IReqTarget, public IMaterialDragSource {
    FW_OBJECT(MaterialItem, GalleryItem)
public:
    ~MaterialItem() override;
    void initWithCustomData(MConfig* config, IMaterialDocument* document);

    const QString& configID() const { return _configID; }
    // Looked up in the table on every call: a deleted configuration answers null.
    MConfig* config() const;
    IMaterialDocument* document() const override { return _document; }
    bool isSelected() const { return _isSelected; }
    void itemWillSelect();
    void itemWillDeselect();
    MaterialGallery* materialGallery() const;
    fw::Image* thumbnail() const { return _thumbnail.get(); }
    // When the thumbnail came, counted over every cell of the process (0 before it came): tells
    // the order in which the queue served the cells.
    quint64 thumbnailArrival() const { return _thumbnailArrival; }

    // The flash: strength 1 − |t − 0.6| ÷ 0.6 clamped to 0 … 1, over 1.2 seconds.
    static double flashStrength(double seconds);
    void beginHighlightAfterDuplicate();
    bool isFlashing() const { return _highlightAfterDuplicateTimer != nullptr; }
    void handleTimer();

    // The buttons stand in a column at the left edge, 2 below the top, 3 apart, edit topmost.
    static fw::Rect editButtonRect(const fw::Rect& r);
    static fw::Rect duplicateButtonRect(const fw::Rect& r);
    static fw::Rect deleteButtonRect(const fw::Rect& r);
    bool showsButtons() const { return _showsButtons; }
    bool isActive() const;

    // IReqTarget.
    void reloadThumbnail() override;
    void receiveResult(fw::Image* image) override;
    float priority() override { return distanceFromVisibleCentre(); }
    fw::Object* reqTargetObject() override { return this; }
    // IMaterialDragSource.
    QString draggedConfigID() override { return _configID; }

    QString fileLocation() const override { return _configID; }
    QString doGetPboardType() override { return MatGalleryPboardType; }
    // The plan, the 3D view and the material fields link the material to what is under the
    // pointer: the drag offers that beside the copy.
    unsigned draggingSourceOperationMaskForLocal(bool) override { return fw::DragOperationCopy | fw::DragOperationLink; }
    void doWritePasteboard(fw::Pasteboard* pb) override;
    fw::Ref<fw::Image> doMakeImageForDragging(fw::Event* e) override;
    QString toolTipText() const;

    void viewDidMoveToWindow() override;
    void drawRect(const fw::Rect& dirty) override;
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    void mouseEntered(fw::Event* e) override;
    void mouseExited(fw::Event* e) override;
    void mouseMoved(fw::Event* e) override;
    void keyDown(fw::Event*) override {}
    void keyUp(fw::Event* e) override;
    bool acceptsFirstResponder() override { return true; }
    void documentWillClose() override;

protected:
    bool _startDragAndDropAtMouseDown() const override { return false; }

private:
    void _updateInsideFlags(const fw::Point& p);
    void _releaseTimer();
    IMaterialDocument* _document = nullptr;  // not retained
    QString _configID;
    fw::Ref<fw::Image> _thumbnail;
    quint64 _thumbnailArrival = 0;
    bool _isSelected = false;
    bool _inEditRect = false, _inDuplicateRect = false, _inDeleteRect = false;
    bool _inEditPressed = false, _inDuplicatePressed = false, _inDeletePressed = false;
    bool _showsButtons = false;
    fw::Ref<fw::Timer> _highlightAfterDuplicateTimer;
    double _highlightAfterDuplicateStartTime = 0;
    fw::Ref<CursorRectUtils> _cursorRectUtils;
    qint64 _tooltipTag = -1;
};

class MaterialGallery : public Gallery {
    FW_OBJECT(MaterialGallery, Gallery)
public:
    void initWithDelegate(IGalleryDelegate* delegate, IMaterialDocument* document,
                          MaterialGalleryController* galleryController);
    MaterialGalleryController* galleryController() const { return _galleryController; }
    float doFindPreferredItemSize() override;
    // 0.7, 1 or 1.5 for the user default "matGalleryItemSizeMode" 0, 1 or 2.
    static float matPreferredItemScaleFactor();
    void doBeginReloadGallery() override;
    void doEndReloadGallery() override;
    void drawRect(const fw::Rect& dirty) override;
    // What an empty gallery says; empty while it has cells.
    QString emptyGalleryText() const;
    void keyDown(fw::Event*) override {}
    void keyUp(fw::Event* e) override;
    bool acceptsFirstResponder() override { return true; }

    // The arrow keys (123 left, 124 right, 125 down, 126 up); other keys do nothing.
    void handleKeyUp(unsigned short keyCode);
    // The cell an arrow key moves to: -1 when nothing is to happen. current is -1 without a selection.
    static int targetIndexForMove(int count, int current, int offset);

    // The objects a material goes to: the plan selection, or, when every selected object is a
    // composite piece of furniture, the selected cells of their fronts.
    static std::vector<fw::Ref<fw::Object>> selectionForMaterialApply(const fw::Array* selection);
    static bool allItemsAreComposites(const fw::Array* selection);
    void selectAndApplyMaterialItem(MaterialItem* item, AccessorDoc& accessor);
    void selectAndApplyMaterialItem(MaterialItem* item, const std::vector<fw::Ref<fw::Object>>& targets,
                                    AccessorDoc& accessor);
    MaterialItem* selectAndApplyMConfig(MConfig* config, AccessorDoc& accessor);
    MaterialItem* findMaterialItemForConfig(MConfig* config) const;
    void highlightAfterDuplicate(MConfig* config);
    MaterialItem* findFirstSelectedMaterialItem() const;
    std::vector<MaterialItem*> materialItems() const;

private:
    void _applyItemAtCurrentIndexPlusOffset(int offset);
    MaterialGalleryController* _galleryController = nullptr;  // owns the gallery
};
