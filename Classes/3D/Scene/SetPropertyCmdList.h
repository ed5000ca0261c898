#pragma once
// The property commands collected while a message group is open; sent as one batch when the
// outermost group closes.

#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/GroupCommandList.h"
#include "Classes/Base/pilColorRGB.h"
#include "Classes/Base/pilVector3D.h"

#include "Classes/3D/Scene/StairModelCGIDDesc.h"

#include <QtCore/QString>
#include <memory>

class ObjectNode;
class MConfig;

struct SetPropertyCmdListEntry {
    ObjectNode* node = nullptr;  // cleared when the node is deleted while the group is open
    int type = 6;
    QString name;
    float f = 0;
    int i = 0;
    bool b = false;
    pilVector3D<float> v;
    pilColorRGB<float> c;
    void* pointer = nullptr;  // MConfig / MaterialConfig
    std::shared_ptr<MConfigIn3DUse> inUse;  // an MConfig's 3D use, from the posting to the batch's end
    MaterialConfigRef table;                // a MaterialConfig's hold, from the posting to the batch's end
    std::shared_ptr<const StairModelCGIDDesc> stair;  // taken over from the caller
};

class SetPropertyCmdList : public GroupCommandList<SetPropertyCmdListEntry> {
public:
    enum ValueType { Float = 0, Int = 1, Object = 2, Vector = 3, Bool = 4, Color = 5, None = 6,
                     MaterialConfigType = 7, MConfigType = 8, StairModelCGIDDescType = 9 };
    using Entry = SetPropertyCmdListEntry;
};
