#pragma once
// The property commands collected while a message group is open; sent as one batch when the
// outermost group closes.

#include "Classes/Base/pilColorRGB.h"
#include "Classes/Base/pilVector3D.h"

#include <QtCore/QString>
#include <vector>

class ObjectNode;
class MConfig;
class MaterialConfig;

class SetPropertyCmdList {
public:
    enum ValueType { Float = 0, Int = 1, Object = 2, Vector = 3, Bool = 4, Color = 5, None = 6,
                     MaterialConfigType = 7, MConfigType = 8, StairModelCGIDDescType = 9 };

    struct Entry {
        ObjectNode* node = nullptr;  // cleared when the node is deleted while the group is open
        int type = None;
        QString name;
        float f = 0;
        int i = 0;
        bool b = false;
        pilVector3D<float> v;
        pilColorRGB<float> c;
        void* pointer = nullptr;  // MConfig / MaterialConfig
    };

    void Add(const Entry& e);
    int GetCount() const { return int(entries.size()); }
    int GetCapacity() const { return capacity; }
    Entry& At(int index) { return entries[size_t(index)]; }
    // Clears the node of every entry that names it.
    void ClearNode(const ObjectNode* node);

private:
    std::vector<Entry> entries;
    int capacity = 0;
};
