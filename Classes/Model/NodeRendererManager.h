#pragma once
// The one renderer of node corners, made on first use and kept for the process.

#include "Platform/Core/Object.h"

class StarRenderer;

class NodeRendererManager : public fw::Object {
    FW_OBJECT(NodeRendererManager, fw::Object)
public:
    static NodeRendererManager* shared();
    StarRenderer* defaultRenderer() const { return _defaultRenderer.get(); }

private:
    fw::Ref<StarRenderer> _defaultRenderer;
};
