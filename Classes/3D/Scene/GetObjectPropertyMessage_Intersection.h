#pragma once
// Casts a ray through the target's subtree and answers the pointer property of the nearest node
// of one type above the node hit (the hit node first); with an extra pointer the answer is a new
// array {value, extra}, owned by the receiver. A miss, or no node of the type, answers nothing.

#include "Classes/3D/Scene/GetPropertyMessage.h"
#include "Classes/3D/Scene/Ray.h"

class GetObjectPropertyMessage_Intersection : public GetPropertyMessage {
public:
    GetObjectPropertyMessage_Intersection(int nodeType, ObjectNode* target, const QString& propertyName,
                                          const Ray& ray, bool skipSeeThrough, fw::Object* delegate,
                                          const fw::Selector& selector, void* extra)
        : GetPropertyMessage(target, propertyName, delegate, selector), ray(ray), nodeType(nodeType),
          skipSeeThrough(skipSeeThrough), extra(extra) {}
    QString GetTypeString() const override { return "GetObjectProperty_Intersection"; }
    void Apply(SceneNode* scene) override;
    int GetMessageType() const override { return 4; }

private:
    Ray ray;
    int nodeType;
    bool skipSeeThrough;
    void* extra;
};
