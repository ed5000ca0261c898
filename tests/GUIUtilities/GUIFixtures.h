#pragma once
// Small stand-ins for the GUI toolkit's tests: an accessor that records how it was made and ended, and a
// registry that hands such accessors out while a scope lives.

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "tests/support/FakeDocumentHandle.h"

#include <QtCore/QStringList>
#include <vector>

class RecordingAccessor : public AccessorServices {
public:
    RecordingAccessor(DocumentHandle* doc, int reason, QStringList* events) : doc_(doc), reason_(reason), events_(events)
    {
        events_->append(QStringLiteral("open %1").arg(reason));
    }
    ~RecordingAccessor() override { events_->append(QStringLiteral("commit %1").arg(reason_)); }
    int reason() const { return reason_; }

    std::vector<fw::Ref<GraphicsBaseObject>> newSelection() const override { return {}; }
    void SetSelection(GraphicsBaseObject*) override {}
    void AddToSelection(GraphicsBaseObject*) override {}
    void RemoveFromSelection(GraphicsBaseObject*) override {}
    void ClearSelection() override {}
    GraphicsBaseObject* GetSelectionRepresentative() override { return nullptr; }
    DocumentHandle* document() const override { return doc_; }
    Building* building() const override { return nullptr; }
    float zoomFactor() const override { return 1; }
    bool hasUpdateMap() const override { return false; }
    void invalidateTrigger(const QString&) override {}
    void setCursorLocation(fw::Point) override {}
    void setFullUpdateRequested() override {}
    void RebuildFieldEditors() override {}
    void BeginUpdateItems(const std::vector<fw::Ref<GraphicsBaseObject>>&, const QString&) override {}
    void EndUpdateItems(const std::vector<fw::Ref<GraphicsBaseObject>>&, const QString&) override {}

private:
    DocumentHandle* doc_;
    int reason_;
    QStringList* events_;
};

// Document accessors are made as RecordingAccessors; "current" answers what the test sets.
class AccessorRegistryScope : public IAccessorRegistry {
public:
    AccessorServices* current = nullptr;
    QStringList events;
    RecordingAccessor* lastMade = nullptr;

    AccessorServices* currentAccessor() override { return current; }
    AccessorServices* currentAccessorFloor() override { return IAccessorRegistry::absent().currentAccessorFloor(); }
    std::unique_ptr<AccessorServices> makeDocumentAccessor(DocumentHandle* doc, int reason, bool) override
    {
        auto a = std::make_unique<RecordingAccessor>(doc, reason, &events);
        lastMade = a.get();
        return a;
    }
    std::unique_ptr<AccessorServices> makeFloorAccessor(Floor* floor, int reason, bool withUpdates) override
    {
        return IAccessorRegistry::absent().makeFloorAccessor(floor, reason, withUpdates);
    }
    std::unique_ptr<AccessorServices> makeAccessorOnModelDocument(IModelDocument* d, int reason, bool withUpdates) override
    {
        return IAccessorRegistry::absent().makeAccessorOnModelDocument(d, reason, withUpdates);
    }

private:
    fw::Seam<IAccessorRegistry>::Scope installed_{this};
};

// A document pointer the toolkit only passes on.
inline DocumentHandle* fakeDocument()
{
    static FakeDocumentHandle token;
    return &token;
}
