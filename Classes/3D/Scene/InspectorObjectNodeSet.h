#pragma once
// The scene nodes a preview shows or the selection highlights, each at most once, and the
// visible-object handles among them that the set owns: proxies that items make only for a
// preview, destroyed when they leave the set, unless a copy took them over.

#include "Classes/3D/Scene/ExpandableSet.h"

#include <QtCore/QString>

#include <unordered_set>

class ObjectNode;

class InspectorObjectNodeSet {
public:
    InspectorObjectNodeSet() = default;
    explicit InspectorObjectNodeSet(ObjectNode* node);
    // Takes over the source's handles; the source keeps its objects.
    InspectorObjectNodeSet(InspectorObjectNodeSet& source);
    ~InspectorObjectNodeSet();
    // Refused: one owner per handle.
    InspectorObjectNodeSet& operator=(const InspectorObjectNodeSet&);

    void AddObject(ObjectNode* node);
    void RemoveObject(ObjectNode* node);
    void ClearObjects();
    int GetCount() const { return objects.GetCount(); }
    int GetOwnedHandleCount() const { return ownedHandles.GetCount(); }
    bool Contains(const ObjectNode* node) const;
    ObjectNode* operator[](int index) const;
    // Same objects in any order; handles are not compared.
    bool operator==(const InspectorObjectNodeSet& other) const;
    bool operator!=(const InspectorObjectNodeSet& other) const { return !(*this == other); }
    QString Description() const;

private:
    static bool isHandle(const ObjectNode* node);
    ExpandableSet<ObjectNode*> objects;
    ExpandableSet<ObjectNode*> ownedHandles;
    // The same nodes as objects, for membership: a selection of thousands is built and compared
    // in one pass each, not by a search of the list per node.
    std::unordered_set<const ObjectNode*> members;
};
