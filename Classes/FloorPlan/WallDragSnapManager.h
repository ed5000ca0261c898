#pragma once
// Snapping of a single dragged wall: while Command or Option is held the wall only moves along its
// own normal, so it stays on lines parallel to where it started; four arrows show that.

#include "Classes/FloorPlan/ModifierDragManager.h"

#include <memory>

class Wall;

class WallDragSnapSuggestion : public ISnapSuggestion {
    FW_OBJECT(WallDragSnapSuggestion, ISnapSuggestion)
public:
    // Refused: made with initWithOrigin.
    WallDragSnapSuggestion* init();
    WallDragSnapSuggestion* initWithOrigin(fw::Point origin, fw::Point destination, fw::Point fbOrigin,
                                           fw::Point fbDestination);
    fw::Point origin() const override { return _origin; }
    fw::Point destination() const { return _destination; }

private:
    fw::Point _origin;
    fw::Point _destination;
};

class IWallDragRule : public IDragRule {
public:
    virtual fw::Ref<WallDragSnapSuggestion> suggestionForWall(Wall* wall, fw::Point origin, AccessorDoc& accessor,
                                                              const SnappingSettings* settings) = 0;
};

class WallParallelDragRule : public IWallDragRule {
public:
    fw::Ref<WallDragSnapSuggestion> suggestionForWall(Wall* wall, fw::Point origin, AccessorDoc& accessor,
                                                      const SnappingSettings* settings) override;
    bool invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect) override;
    void drawHintForItems(const fw::Array& items, AccessorDoc& accessor) override;

private:
    bool _modifiersArePressed(const SnappingSettings* settings) const;
    // The wall's origin moved by the drag's component along the wall's normal only.
    static fw::Point _translateOrigin(fw::Point proposed, Wall* wall);
};

// Asked first on every step; the floor below offers nothing to a dragged wall.
class WallUFDragRule : public IWallDragRule {
public:
    fw::Ref<WallDragSnapSuggestion> suggestionForWall(Wall*, fw::Point, AccessorDoc&, const SnappingSettings*) override
    {
        return {};
    }
    bool invalRectForItems(const fw::Array&, AccessorDoc&, fw::Rect*) override { return false; }
    void drawHintForItems(const fw::Array&, AccessorDoc&) override {}
};

class WallToleranceDragRule {
public:
    // Whether the smaller component of a drag vector is under 25 (the wall then drops it).
    static bool doSnapByToleranceForVector(fw::Point vector);
};

class WallDragSnapManager : public ModifierDragManager {
    FW_OBJECT(WallDragSnapManager, ModifierDragManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    fw::Point baseOrigin() const { return _baseOrigin; }
    fw::Point baseDestination() const { return _baseDestination; }
    WallParallelDragRule* parallelRule() const { return _parallelRule.get(); }

protected:
    bool _canSnapBack() override { return _items->count() == 1; }
    fw::Ref<fw::Array> _selectItems(const fw::Array& staged) override;
    IDragRule* _selectRule_outSuggestion(const fw::Array& items, fw::Ref<ISnapSuggestion>* outSuggestion,
                                         AccessorDoc& accessor) override;
    IDragRule* _selectRule_origin_outSuggestion(const fw::Array& items, fw::Point origin,
                                                fw::Ref<ISnapSuggestion>* outSuggestion, AccessorDoc& accessor) override;
    fw::Ref<ISnapSuggestion> _snapOrigin(fw::Point proposed, AccessorDoc& accessor) override;
    void _beginDragOrigin(fw::Point origin, fw::Object* sender, AccessorDoc& accessor) override;
    void _endDragOrigin(fw::Point origin, fw::Object* sender) override;
    fw::Point _snapBackVectorWithOldH(bool oldH, bool oldV) override;
    void _snapBackWithOldH(bool oldH, bool oldV, AccessorDoc& accessor) override;

private:
    fw::Point _snapped() const;
    std::unique_ptr<WallUFDragRule> _ufRule;
    std::unique_ptr<WallParallelDragRule> _parallelRule;
    fw::Point _baseOrigin;
    fw::Point _baseDestination;
};
