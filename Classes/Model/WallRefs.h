#pragma once
// The record of a wall's cached geometry and scene links: only the wall's own sources (and the
// virtual wall's) read it, so it stays out of Wall.h.

#include "Classes/Model/IntersectionCache.h"
#include "Classes/Model/LineWrap.h"
#include "Classes/Model/StampedMemo.h"
#include "Classes/Model/WallSceneSeams.h"

#include "Platform/Core/Value.h"
#include "Platform/Graphics/BezierPath.h"

#include <QtCore/QString>
#include <atomic>
#include <cstdint>
#include <optional>

struct WallRefs {
    // A number never given before in the process (so a wall made at a dead one's address does not
    // repeat its state).
    static uint64_t nextCacheState()
    {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }
    QString unique;
    void* lineContainer = nullptr;  // the scene container, owned by the scene
    bool isUnderCursor = false;
    fw::Value moveStartOrigin;
    std::optional<IntersectionList> intersections;
    fw::Ref<fw::BezierPath> intersectionPath;
    fw::Ref<LineWrap> originLine, destinationLine, leftLine, rightLine;
    std::optional<fw::Rect> bounds;
    fw::Ref<fw::BezierPath> gapDockBounds;
    float angle = -1;
    float length = -1;
    int displayable = -1;
    bool isCursorWall = false;
    WallMeshPIDSet meshPIDSet;  // the pick ids of the container's left and right meshes
    // The central line with the stamps of the wall's and its end nodes' properties.
    StampedMemo<3, 4> centralLine;
    // Moves whenever the unique or the side lines' and angle's caches are dropped: while it stays,
    // filled caches hold what they held.
    uint64_t cacheState = nextCacheState();
};
