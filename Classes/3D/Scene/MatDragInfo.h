#pragma once
// What a material dropped on the view hit: the container node under the pointer and the plan item
// it stands for, the dropped configuration's id and the name of the material node the ray met.
// Made on the scene's worker, read by the scene's owner on the main thread.

#include "Platform/Core/Object.h"

#include <QtCore/QString>

class ObjectNode;

class MatDragInfo : public fw::Object {
    FW_OBJECT(MatDragInfo, fw::Object)
public:
    void initWithIntersectedContainerNode(ObjectNode* node, const QString& materialConfigId,
                                          const QString& intersectedMaterialNodeName);
    fw::Object* representedSelectable() const { return _representedSelectable.get(); }
    ObjectNode* intersectedContainerNode() const { return _intersectedContainerNode; }
    QString materialConfigId() const { return _materialConfigId; }
    QString intersectedMaterialNodeName() const { return _intersectedMaterialNodeName; }
    // The front's cell the container stands for (its "compositeElementUnique"), read while the
    // node is alive; empty for any other container.
    QString compositeElementUnique() const { return _compositeElementUnique; }

private:
    fw::Ref<fw::Object> _representedSelectable;
    ObjectNode* _intersectedContainerNode = nullptr;  // not owned
    QString _materialConfigId;
    QString _intersectedMaterialNodeName;
    QString _compositeElementUnique;
};
