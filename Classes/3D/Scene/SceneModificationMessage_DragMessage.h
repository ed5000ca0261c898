#pragma once
// A drag from the library over the view, applied with the camera as it was when it happened.

#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/Base/pilRectangle.h"
#include "Platform/Core/Object.h"

class SceneModificationMessage_DragMessage : public SceneModificationMessage {
public:
    // Takes over the camera copy (made with the general allocator), which may be null.
    SceneModificationMessage_DragMessage(SceneNode* scene, float x, float y, fw::Object* draggedObject,
                                         const pilRectangle<int>& viewport, ObjectNode* cameraCopy, bool ignoreFE0);
    ~SceneModificationMessage_DragMessage() override;
    QString GetTypeString() const override { return "DragMessage"; }
    int GetMessageType() const override { return 32; }

    // Whether an object is of a class registered under the name (false when none is).
    static bool IsKindOfClassNamed(const fw::Object* object, const char* className);

protected:
    // Picks at the drag location and makes the node hit the hovered one; answers the hit node.
    ObjectNode* hoverAtLocation(SceneNode* scene);

    float x, y;
    fw::Ref<fw::Object> draggedObject;
    pilRectangle<int> viewport;
    ObjectNode* cameraCopy;
    bool ignoreFE0;
};
