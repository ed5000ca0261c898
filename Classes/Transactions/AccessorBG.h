#pragma once
// The accessor of the background editor: it stages the plan images (and hint items) of one
// background layer the way a floor accessor stages a floor's lists, takes its selection from the
// editor's canvas, and runs only the background editor's updaters. The background model (the
// container, its layers and the canvas) lives above this layer and answers the interfaces below.

#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Array.h"

#include <QtCore/QString>
#include <vector>

class GraphicsView;
class IBgContainer;

// One background layer: the images of one floor, in drawing order.
class IBgLayer {
public:
    virtual ~IBgLayer() = default;
    virtual fw::Object* bgLayerObject() = 0;
    virtual QString bgLayerUnique() = 0;
    virtual IBgContainer* bgLayerContainer() = 0;
    // The layer's record; false once it is gone (the lists below are then null).
    virtual bool hasBgLayerInternals() = 0;
    virtual fw::Array* storedBgItems() = 0;
    // Null until hint items are enabled.
    virtual fw::Array* storedBgStubItems() = 0;
    virtual void setStoredBgStubItems(const fw::Ref<fw::Array>& items) = 0;
};

// The background editor's canvas.
class IBgPreview {
public:
    virtual ~IBgPreview() = default;
    virtual GraphicsView* bgPreviewView() = 0;
    virtual IBgContainer* bgPreviewContainer() = 0;
    virtual float bgPreviewZoomFactor() = 0;
    virtual void bgItemCountDidChange(int count) = 0;
    virtual void optimalRectDidChange(AccessorDoc& accessor) = 0;
    virtual void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) = 0;
    // The cursor for the pointer where the accessor's update map last noted it.
    virtual void updateBgCursor(AccessorDoc&) {}
};

// The open background editor: its canvas and the key its remove button is bound to.
class IBgEditorController {
public:
    virtual ~IBgEditorController() = default;
    virtual IBgPreview* bgEditorPreview() = 0;
    // willChange/didChange of "canRemoveSelectedItems".
    virtual void canRemoveSelectedItemsDidChange() = 0;
    // The editor's inspector shows the staged selection anew.
    virtual void updateBgFieldsView(AccessorDoc&) {}
};

// The document's background: one layer per floor, keyed by the floor unique.
class IBgContainer {
public:
    virtual ~IBgContainer() = default;
    virtual fw::Object* bgContainerObject() = 0;
    virtual IModelDocument* bgDocument() = 0;
    // The layer of the building's selected floor; null (logged) when there is none.
    virtual IBgLayer* currentBgLayer() = 0;
    virtual IBgLayer* bgLayerForUnique(const QString& floorUnique) = 0;
    // Every layer, by ascending floor unique.
    virtual std::vector<IBgLayer*> allBgLayers() = 0;
    virtual IBgEditorController* bgEditorController() = 0;
    // The editor's canvas; null without an editor.
    virtual IBgPreview* bgPreview() = 0;
    // The zoom the canvas shows at its stored step ("bgPreviewZoomIndex").
    virtual float bgPreviewZoomFactorDefault() = 0;
    // The building keeps one layer per floor.
    virtual void makeLayerWithFloorUnique(const QString& floorUnique) = 0;
    virtual void removeLayer(const QString& floorUnique) = 0;
};

// An item the background accessor sorts (the images answer it).
class IBgSortable {
public:
    virtual ~IBgSortable() = default;
    virtual void calculateBgSortLevel(AccessorDoc& accessor) = 0;
    virtual float bgSortLevel() = 0;
};

class AccessorBG : public AccessorDoc {
public:
    AccessorBG(IModelDocument* document, int reason, bool withUpdates);
    AccessorBG(IBgLayer* layer, int reason, bool withUpdates);
    AccessorBG(IBgContainer* container, int reason, bool withUpdates);
    AccessorBG(IBgPreview* preview, int reason, bool withUpdates);
    ~AccessorBG() override;

    // Staging (each marks XML COUNT first).
    void AddBgItem(fw::Object* item);
    void AddBgItems(const fw::Array& items);
    void RemoveBgItem(fw::Object* item);
    void RemoveBgItems(const fw::Array& items);
    void RemoveAllBgItems();
    void AddBgStubItem(fw::Object* item);
    void AddBgStubItems(const fw::Array& items);
    void RemoveBgStubItem(fw::Object* item);
    void RemoveBgStubItems(const fw::Array& items);
    void RemoveAllBgStubItems();

    // Queries.
    fw::Array* BgItemsOfLayer(IBgLayer* layer);
    fw::Array* BgStubItemsOfLayer(IBgLayer* layer);
    fw::Ref<fw::Array> AllBgItems();
    fw::Ref<fw::Array> AllBgStubItems();

    // Switching.
    void SetBgContainer(IBgContainer* container);
    void SetCurrentLayer(IBgLayer* layer);
    void SetPreview(IBgPreview* preview);
    // Forgets the current layer without restaging: the staged lists belong to a layer that is gone.
    void DropCurrentLayer();
    void EnableBgStubItems();

    // Fields, after the base's.
    IBgLayer* currentLayer = nullptr;
    IBgContainer* bgContainer = nullptr;
    IBgPreview* preview = nullptr;
    fw::Ref<fw::Array> newBgItems;
    fw::Ref<fw::Array> newBgStubItems;  // null while the layer keeps no hint list

private:
    void _setUp(IBgContainer* container, IBgLayer* layer, IBgPreview* preview, bool zoomOfPreview);
    void _stage();
    fw::Ref<fw::Object> _keepLayer;  // the current layer lives while the action stages its lists
};

// The commit steps the background updaters run.
bool ApplyItemsToDataModel_BG(AccessorBG& accessor);
bool ApplySelectionToDataModel_BG(AccessorBG& accessor);
