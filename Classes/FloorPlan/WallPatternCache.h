#pragma once
// The pattern images the standard style lays along walls, one per whole line width (grey ones
// stretched along ordinary walls, brick ones repeated along brick walls), made at the current zoom
// and kept until flushed; and the operations that lay them along a wall.

#include "Classes/Base/MLine.h"

#include "Platform/Graphics/Image.h"

#include <array>

class Wall;

class WallPatternCache : public fw::Object {
    FW_OBJECT(WallPatternCache, fw::Object)
public:
    static constexpr int SlotCount = 300;
    // The slot of a line width: its nearest whole number; a width that is not a number, negative
    // or past the last slot answers -1 (no slot).
    static int slotForLineWidth(float width);

    ~WallPatternCache() override { flushCache(); }
    fw::Image* grayPatternForLineWidth(float width, float zoomFactor);
    fw::Image* redPatternForLineWidth(float width, float zoomFactor);
    void flushCache();
    int filledSlotCount() const;

    static fw::Ref<fw::Image> _buildGrayPatternWithWidth(float width, float zoomFactor);
    static fw::Ref<fw::Image> _buildRedPatternWithWidth(float width, float zoomFactor);

private:
    using Slots = std::array<fw::Ref<fw::Image>, SlotCount>;
    fw::Image* _lookup(Slots& data, float width, float zoomFactor, fw::Ref<fw::Image> (*build)(float, float));
    Slots _grayData;
    Slots _redData;
};

class DesignUtils {
public:
    static void fillWallWithPattern(Wall* wall, float zoomFactor, WallPatternCache* cache, float opacity);
    static void loopImage(fw::Image* image, Wall* wall, bool flip, float opacity, float zoomFactor);
    static void stretchImage(fw::Image* image, Wall* wall, bool flip, float opacity, float zoomFactor);
};

// The segment along which a stretched wall image is laid: through the centre of the box around a,
// b and the line's ends, in the line's direction, half the box's diagonal each way.
MLine WallImageSpan(const MLine& line, fw::Point a, fw::Point b);
