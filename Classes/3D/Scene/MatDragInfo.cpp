/*
 * Copies what a drop needs out of the hit node at once, so later reads need not touch the node.
 * Without a node the selectable is null and the element string is null, while both names are still
 * stored.
 */
#include "Classes/3D/Scene/MatDragInfo.h"

#include "Classes/3D/Scene/ObjectNode.h"

FW_DEFINE_CLASS(MatDragInfo, fw::Object, fw::NotArchivable)

void MatDragInfo::initWithIntersectedContainerNode(ObjectNode* node, const QString& materialConfigId,
                                                   const QString& intersectedMaterialNodeName)
{
    _intersectedContainerNode = node;
    _representedSelectable = fw::Ref<fw::Object>(node ? node->GetSelectable() : nullptr);
    _materialConfigId = materialConfigId;
    _intersectedMaterialNodeName = intersectedMaterialNodeName;
    _compositeElementUnique = node ? node->GetProperty(QStringLiteral("compositeElementUnique")) : QString();
}
