#pragma once
// What a reflection plane mirrors: a floor (whose object it keeps) or a piece of furniture.

#include "Platform/Core/Object.h"

class ObjectNode;
class ObjectNodeReadContext;

class ReflectionBehaviour {
public:
    static constexpr int kFurnitureContainerType = 16;

    virtual ~ReflectionBehaviour() = default;
    virtual bool IsFloor() const = 0;
    virtual fw::Object* GetFloor() const = 0;

    // Type 0: a floor (the object retained), 1: furniture; any other type logs and answers null.
    static ReflectionBehaviour* CreateBehaviour(int type, ObjectNode* planeNode, fw::Object* object);
};

class ReflectionBehaviour_Floor : public ReflectionBehaviour {
public:
    ReflectionBehaviour_Floor(ObjectNode* plane, fw::Object* floorObject) : planeNode(plane), floor(floorObject) {}
    bool IsFloor() const override { return true; }
    fw::Object* GetFloor() const override { return floor.get(); }

    ObjectNode* planeNode;
    fw::Ref<fw::Object> floor;
    int32_t reserved = 0;
};

class ReflectionBehaviour_Furniture : public ReflectionBehaviour {
public:
    explicit ReflectionBehaviour_Furniture(ObjectNode* plane) : planeNode(plane) {}
    bool IsFloor() const override { return false; }
    fw::Object* GetFloor() const override { return nullptr; }
    // The plane's nearest furniture-container ancestor, looked up through the read context until found.
    ObjectNode* GetFurnitureContainer(const ObjectNodeReadContext& context);

    ObjectNode* planeNode;
    ObjectNode* furnitureContainer = nullptr;
};
