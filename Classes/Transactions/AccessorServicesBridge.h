#pragma once
// The accessor as the plan objects and views see it: every accessor carries one bridge that
// answers their questions from the accessor's fields. transactionsAccessorRegistry() is the
// registry of live and temporary accessors the composition root installs for the plan objects.

#include "Classes/Model/AccessorServices.h"

#include <memory>

class AccessorDoc;

class AccessorServicesBridge : public AccessorServices {
public:
    explicit AccessorServicesBridge(AccessorDoc* accessor) : accessor(accessor) {}

    std::vector<fw::Ref<GraphicsBaseObject>> newSelection() const override;
    size_t newSelectionCount() const override;
    fw::Object* firstOfNewSelection() const override;
    void SetSelection(GraphicsBaseObject* item) override;
    void AddToSelection(GraphicsBaseObject* item) override;
    void RemoveFromSelection(GraphicsBaseObject* item) override;
    void ClearSelection() override;
    GraphicsBaseObject* GetSelectionRepresentative() override;
    DocumentHandle* document() const override;
    Building* building() const override;
    float zoomFactor() const override;
    bool hasUpdateMap() const override;
    void invalidateTrigger(const QString& trigger) override;
    void markTrigger(UpdateTriggers::TriggerId trigger) override;
    void setCursorLocation(fw::Point location) override;
    void setFullUpdateRequested() override;
    void RebuildFieldEditors() override;
    void BeginUpdateItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, const QString& label) override;
    void EndUpdateItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, const QString& label) override;
    AccessorDoc* transaction() const override { return accessor; }
    AccessorFloor* floorTransaction() const override;
    IModelDocument* modelDocument() const override;
    ISFQueue* sceneFeedMarker() override;
    GraphicsLayer* buildingLayer() const override;
    void CameraRepWasRecreated(GraphicsBaseObject* cameraRep) override;
    Floor* floor() const override;
    void queueSceneFeed(SceneFeedList list, fw::Object* item) override;
    void queueReloadModel(fw::Object* item, bool needsInspectorUpdate) override;
    void queueDockModel(fw::Object* gap, fw::Object* wall, bool dock) override;
    void queueVanishing(fw::Object* item) override;
    void addDaylightGap(fw::Object* gap) override;
    void invalidateItemToCGIDUpdater() override;
    void invalidateStairToCGUpdater() override;
    std::vector<fw::Object*> wallsOfSelectedFloor() const override;
    std::vector<fw::Object*> gapsOfSelectedFloor() const override;
    bool isQueuedForSceneFeed(SceneFeedList list, fw::Object* item) const override;

    // The accessor behind a wrapped accessor value the plan objects hand back.
    static AccessorDoc* accessorFromWrapped(const fw::Value& wrapped);

    AccessorDoc* accessor;  // the owner (not owned)
};

// The live accessors and temporary ones, as the plan objects reach them.
IAccessorRegistry& transactionsAccessorRegistry();
