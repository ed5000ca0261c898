/*
 * Keeps a list of nodes for indexed access and a hash set of the same nodes for membership, and
 * the two must change together. Nodes that are handles when added also go into a second list, and
 * leaving the set deletes them. Copying moves that duty to the new set, so a handle is deleted by
 * one set only.
 */
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Platform/Core/Log.h"

InspectorObjectNodeSet::InspectorObjectNodeSet(ObjectNode* node) { AddObject(node); }

InspectorObjectNodeSet::InspectorObjectNodeSet(InspectorObjectNodeSet& source)
{
    for (int i = 0; i < source.objects.GetCount(); ++i)
        if (members.insert(source.objects.At(i)).second)
            objects.Append(source.objects.At(i));
    for (int i = 0; i < source.ownedHandles.GetCount(); ++i)
        ownedHandles.AppendUnique(source.ownedHandles.At(i));
    // Emptied so that the source's destructor does not delete handles the new set now owns.
    source.ownedHandles.Clear();
}

InspectorObjectNodeSet::~InspectorObjectNodeSet() { ClearObjects(); }

InspectorObjectNodeSet& InspectorObjectNodeSet::operator=(const InspectorObjectNodeSet&)
{
    // Neither side changes: the call is logged and the target keeps its own objects and handles.
    fw::logf("%s - call forbidden! '%@'", "operator=", QStringLiteral("copy not supported"));
    return *this;
}

bool InspectorObjectNodeSet::isHandle(const ObjectNode* node) { return node && node->IsVisibleObjectHandle(); }

void InspectorObjectNodeSet::AddObject(ObjectNode* node)
{
    // The hash insert doubles as the duplicate test, so a second add of the same node touches
    // neither list. A null node is accepted and counted like another entry.
    if (!members.insert(node).second)
        return;
    objects.Append(node);
    if (isHandle(node))
        ownedHandles.AppendUnique(node);
}

void InspectorObjectNodeSet::RemoveObject(ObjectNode* node)
{
    // The list is searched only if the hash set knew the node. Its last entry fills the gap:
    // removing A from A, B, C leaves C, B, so indices do not survive a removal.
    if (members.erase(node) == 0 || !objects.Remove(node))
        fw::logf("%s - %@", "Remove", QStringLiteral("removing from ExpandableSet failed"));
    if (!ownedHandles.Contains(node))
        return;
    ownedHandles.Remove(node);
    // The node is asked again before it is deleted, because only one that still reports itself as
    // a handle may be destroyed here.
    if (isHandle(node))
        node->Delete();
    else
        fw::logf("%s - %@", "RemoveObject", QStringLiteral("unhandled object to delete"));
}

void InspectorObjectNodeSet::ClearObjects()
{
    for (int i = 0; i < ownedHandles.GetCount(); ++i) {
        ObjectNode* node = ownedHandles.At(i);
        if (!node) {
            fw::logf("%s - %@ : %i", "ClearObjects", QStringLiteral("node == NULL"), i);
            fw::log(QString());
        } else if (isHandle(node)) {
            node->Delete();
        } else {
            fw::logf("%s - %@", "ClearObjects", QStringLiteral("unhandled object to delete"));
        }
    }
    ownedHandles.Clear();
    objects.Clear();
    members.clear();
}

bool InspectorObjectNodeSet::Contains(const ObjectNode* node) const
{
    return members.count(node) != 0;
}

ObjectNode* InspectorObjectNodeSet::operator[](int index) const
{
    // An index outside the set is logged and gives null, where ExpandableSet::At would read
    // unchecked. With 3 objects, 0 to 2 are valid and 3 gives null.
    if (index < 0) {
        fw::logf("%s - %@ : %i", "operator[]", QStringLiteral("index < 0"), index);
        return nullptr;
    }
    if (index >= objects.GetCount()) {
        fw::logf("%s - %@ : %i, %i", "operator[]", QStringLiteral("index >= object count"), index, objects.GetCount());
        return nullptr;
    }
    return objects.At(index);
}

bool InspectorObjectNodeSet::operator==(const InspectorObjectNodeSet& other) const
{
    if (objects.GetCount() != other.objects.GetCount())
        return false;
    // Each holds every node once: equal counts and one side within the other.
    for (int i = 0; i < objects.GetCount(); ++i)
        if (!other.members.count(objects.At(i)))
            return false;
    return true;
}

QString InspectorObjectNodeSet::Description() const
{
    QString text = QString::asprintf("%p -> ", static_cast<const void*>(this));
    if (objects.GetCount() == 1) {
        const ObjectNode* node = objects.At(0);
        return text + QStringLiteral("1 ") +
            (node ? node->GetTypeName() + QString::asprintf(" %p", static_cast<const void*>(node)) : QStringLiteral("(null)"));
    }
    return text + QString::asprintf("%i objects", objects.GetCount());
}
