#pragma once
// The document's background: one layer of plan images per floor, keyed by the floor unique. The
// document keeps one for its life and archives it under "bgContainer"; the background editor edits
// a copy and writes it back.

#include "Classes/Model/GraphicsLayer.h"
#include "Classes/Transactions/AccessorBG.h"

#include "Platform/Archive/Coding.h"
#include "Platform/Core/Dictionary.h"

#include <QtCore/QString>
#include <vector>

class BgItem;
class BgItemCPDesc;
class BgLayer;

class BgContainer : public GraphicsLayer, public fw::Coding, public IBgContainer {
    FW_OBJECT(BgContainer, GraphicsLayer)
public:
    BgContainer();
    ~BgContainer() override;
    BgContainer* init();  // not to be used
    // One empty layer for every floor of the document's building.
    BgContainer* initWithDocument(IModelDocument* document);
    static fw::Ref<BgContainer> containerWithDocument(IModelDocument* document);
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    void afterDecodingSetDocument(IModelDocument* document) { _document = document; }

    IModelDocument* document() const { return _document; }
    IBgEditorController* backgroundEditorController() const { return _backgroundEditorController; }
    void setBackgroundEditorController(IBgEditorController* controller) { _backgroundEditorController = controller; }
    bool hasPreview() const { return _backgroundEditorController != nullptr; }
    IBgPreview* preview() const;
    fw::Dictionary* layers() const { return _bgLayersForFloorUniques.get(); }
    // Every layer, by ascending floor unique (string order).
    std::vector<BgLayer*> sortedLayers() const;

    BgLayer* currentLayer();
    BgLayer* layerForUnique(const QString& floorUnique);
    void appendLayer(BgLayer* layer);
    void removeAllLayers();

    // Makes the item in the accessor's current layer and stages it as the only selection.
    BgItem* pasteItemFromCPDesc(const BgItemCPDesc* cpdesc, BgLayer* layer, bool identicalID, AccessorBG& accessor);
    // Copies an image file into the current layer's package folder and pastes it with a new unique;
    // null for a file that cannot be taken, with the reason for an image too large in problem.
    BgItem* pasteItemFromSrcPath_(const QString& path, fw::Point origin, AccessorBG& accessor, QString* problem = nullptr);
    void enableBgStubItems(AccessorBG& accessor);
    void scrollItemToVisible(BgItem* item);
    QString descriptionForLogging(AccessorBG& accessor);

    // IBgContainer.
    fw::Object* bgContainerObject() override { return this; }
    IModelDocument* bgDocument() override { return _document; }
    IBgLayer* currentBgLayer() override;
    IBgLayer* bgLayerForUnique(const QString& floorUnique) override;
    std::vector<IBgLayer*> allBgLayers() override;
    IBgEditorController* bgEditorController() override { return _backgroundEditorController; }
    IBgPreview* bgPreview() override { return preview(); }
    float bgPreviewZoomFactorDefault() override;
    void makeLayerWithFloorUnique(const QString& floorUnique) override;
    void removeLayer(const QString& floorUnique) override;

    // Drag moves of items (the editor's canvas): one undo step for a drag that moved them.
    void beginMoveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point atLocation,
                          fw::Point drawOffset, AccessorServices* accessor) override;
    void moveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point draggingMouseStartPoint,
                     fw::Point newLocation, AccessorServices* accessor) override;
    void endMoveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point atLocation,
                        AccessorServices* accessor) override;
    int moveCmdCounter() const { return _moveCmdCounter; }
    fw::Point firstItemOriginAtBegin() const { return _firstItemOriginAtBegin; }

private:
    IModelDocument* _document = nullptr;                          // not retained
    IBgEditorController* _backgroundEditorController = nullptr;  // not retained
    fw::Ref<fw::Dictionary> _bgLayersForFloorUniques = fw::make<fw::Dictionary>();
    int _moveCmdCounter = 0;
    fw::Point _firstItemOriginAtBegin;
};
