#pragma once
// The container bases: a scene node of its own class for one selectable model object, which
// owns that object's material and mesh nodes and keeps them in step with it. The container holds
// its object for its whole life; wall-like containers also hold the wall's unique and turn the
// named functions of the scene feed into calls of their own operations.

#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>

class DocumentHandle;
class LineContainerUpdateData;

class SelectableContainer : public ObjectRootNode {
public:
    // The selectable's document (not retained) is the source of its materials and building.
    explicit SelectableContainer(fw::Object* selectable);
    ~SelectableContainer() override;

    fw::Object* GetSelectable() override { return selectable.get(); }
    DocumentHandle* GetDocument() const { return document; }

private:
    fw::Ref<fw::Object> selectable;
    DocumentHandle* document = nullptr;
};

class LineContainer : public SelectableContainer {
public:
    // The wall's unique comes from the selectable.
    explicit LineContainer(fw::Object* wall);
    ~LineContainer() override;

    const QString& GetUnique() const { return unique; }
    // "UpdateVertices" and "ChangeFloorOrder" apply and delete their update data and answer that
    // the lighting must be recomputed; "UpdateExteriorMaterials" takes the model object, which
    // the queued call holds, and answers false; anything else is the base's.
    bool InvokeFunction(const QString& functionName, void* argument) override;

    // Update data after a change of the floor's structure; the panel meshes follow it.
    virtual void ChangeFloorOrder(const LineContainerUpdateData* data) = 0;
    // The exterior-facing material nodes take the building's exterior material.
    virtual void UpdateExteriorMaterials(fw::Object* modelObject) = 0;

private:
    QString unique;
};
