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
    // A pattern and whether nothing but its grey went into it (no picture was there to lay over
    // it): a wall is then filled with the grey, which looks the same as the image laid along it.
    struct Pattern {
        fw::Ref<fw::Image> image;
        bool plain = false;
    };
    const Pattern* grayPattern(float width, float zoomFactor);
    const Pattern* redPattern(float width, float zoomFactor);

private:
    static Pattern _buildGrayPatternWithWidth(float width, float zoomFactor);
    static Pattern _buildRedPatternWithWidth(float width, float zoomFactor);
    using Slots = std::array<Pattern, SlotCount>;
    const Pattern* _lookup(Slots& data, float width, float zoomFactor, Pattern (*build)(float, float));
    Slots _grayData;
    Slots _redData;
};

class DesignUtils {
public:
    static void fillWallWithPattern(Wall* wall, float zoomFactor, WallPatternCache* cache, float opacity);
    static void loopImage(fw::Image* image, Wall* wall, bool flip, float opacity, float zoomFactor);
    static void stretchImage(fw::Image* image, Wall* wall, bool flip, float opacity, float zoomFactor);
    // A one-coloured pattern: the wall's outline filled with its grey.
    static void fillWithPlainPattern(Wall* wall, float opacity);
};

// The segment along which a stretched wall image is laid: through the centre of the box around a,
// b and the line's ends, in the line's direction, half the box's diagonal each way.
MLine WallImageSpan(const MLine& line, fw::Point a, fw::Point b);
