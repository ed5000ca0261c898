#pragma once
// The building's references and transient state.

#include "Platform/Core/Array.h"
#include "Classes/Building/RoomMaps.h"
#include "Platform/Core/Dictionary.h"

class IModelDocument;

// State of a multi-item move of the plan.
struct BuildingDragInfo {
    fw::Ref<fw::Array> pendingBeginObjects = fw::make<fw::Array>();
    int moveCmdCounter = 0;
    fw::Object* firstItem = nullptr;  // not retained
    fw::Point firstItemOriginAtBegin;
    fw::Ref<fw::Dictionary> keptRoomPlaneDescs = fw::make<fw::Dictionary>();
};

struct BuildingRefs {
    BuildingRefs() = default;
    explicit BuildingRefs(IModelDocument* document);  // logs a missing document
    BuildingRefs(const BuildingRefs&) = delete;
    BuildingRefs& operator=(const BuildingRefs&) = delete;

    IModelDocument* document = nullptr;  // not retained
    // The building-wide room maps (the stair-to-group map comes with the stairs).
    fw::Ref<fw::Object> itemToCGIDMap = fw::make<ItemToCGIDMap_Building>();
    fw::Ref<fw::Object> stairToCGMap;
    fw::Ref<fw::Array> boundsForTerrain = fw::make<fw::Array>();
    BuildingDragInfo dragInfo;
    int roomGroupCounter = 0;  // the last room id (CGID) handed to a ceiling group
    int floorsChangeDepth = 0;
    int selectedFloorChangeDepth = 0;
    fw::Ref<fw::Object> cameraRep;
    fw::Ref<fw::Object> multiSelectionRep;
};
