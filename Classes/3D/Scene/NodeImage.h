#pragma once
// What a caller of ObjectNode::GetImage asks for.

#include "Classes/Base/pilVector3D.h"

#include <vector>

class MaterialDescriptor;

class DocumentHandle;

struct NodeImageRequest {
    int sketchMode = 0;  // 2: the fill step in plain white
    pilVector3D<float> viewDirection{0, 0, 1};  // the perspective image looks along its opposite
    bool topView = false;  // a sketch from above, else a perspective thumbnail
    std::vector<MaterialDescriptor>* highlightInfos = nullptr;
    const float* highlightColor = nullptr;  // RGBA
    DocumentHandle* document = nullptr;  // whose texture cache the materials' textures load from
};
