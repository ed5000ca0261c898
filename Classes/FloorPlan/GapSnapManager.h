#pragma once
// Snapping of a single dragged door or window. Docked, it slides along its wall and leaves it
// when the target leaves the wall's dock bounds; undocked, it docks into a wall it passes over,
// or moves freely with an axis lock while one drag modifier is held. The manager both chooses
// and carries out each step, docking and undocking the gap as it goes.

#include "Classes/FloorPlan/ModifierDragManager.h"

#include <memory>

class Gap;
class Wall;

// A drag target that is not a finite point is refused (logged); the gap then stays where it is.
bool GapSnapRefusesTarget(const char* operation, fw::Point target);

class GapSnapSuggestion : public ISnapSuggestion {
    FW_OBJECT(GapSnapSuggestion, ISnapSuggestion)
public:
    // Refuses an origin that is not a finite point (logs, answers null).
    static fw::Ref<GapSnapSuggestion> withOrigin(fw::Point origin, Wall* wall);
    GapSnapSuggestion* initWithOrigin(fw::Point origin, Wall* wall);
    fw::Point origin() const override { return _origin; }
    Wall* wall() const { return _wall; }

private:
    fw::Point _origin;
    Wall* _wall = nullptr;  // not retained
};

class IGapSnapRule : public IDragRule {
public:
    // Unlike the furniture rules, a gap rule leaves the gap alone; the manager applies it.
    virtual fw::Ref<GapSnapSuggestion> suggestionForGap(Gap* gap, fw::Point origin, const SnappingSettings* settings,
                                                        AccessorDoc& accessor) = 0;
};

class GapBaseRule : public IGapSnapRule {
public:
    fw::Ref<GapSnapSuggestion> suggestionForGap(Gap*, fw::Point, const SnappingSettings*, AccessorDoc&) override;
    bool invalRectForItems(const fw::Array&, AccessorDoc&, fw::Rect*) override;
    void drawHintForItems(const fw::Array&, AccessorDoc&) override;

protected:
    virtual const char* ruleName() const { return "GapBaseRule"; }
};

class GapGridSnapRule : public GapBaseRule {
public:
    fw::Ref<GapSnapSuggestion> suggestionForGap(Gap* gap, fw::Point origin, const SnappingSettings* settings,
                                                AccessorDoc& accessor) override;
    bool invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect) override;
    void drawHintForItems(const fw::Array& items, AccessorDoc& accessor) override;
};

class GapDockToWallSnapRule : public GapBaseRule {
public:
    fw::Ref<GapSnapSuggestion> suggestionForGap(Gap* gap, fw::Point origin, const SnappingSettings* settings,
                                                AccessorDoc& accessor) override;
    bool invalRectForItems(const fw::Array&, AccessorDoc&, fw::Rect*) override { return false; }
    void drawHintForItems(const fw::Array&, AccessorDoc&) override {}
};

class GapUndockFromWallSnapRule : public GapBaseRule {
public:
    fw::Ref<GapSnapSuggestion> suggestionForGap(Gap* gap, fw::Point origin, const SnappingSettings* settings,
                                                AccessorDoc& accessor) override;
    bool invalRectForItems(const fw::Array&, AccessorDoc&, fw::Rect*) override { return false; }
    void drawHintForItems(const fw::Array&, AccessorDoc&) override {}
};

class GapSlideAlongWallSnapRule : public GapBaseRule {
public:
    fw::Ref<GapSnapSuggestion> suggestionForGap(Gap* gap, fw::Point origin, const SnappingSettings* settings,
                                                AccessorDoc& accessor) override;
    bool invalRectForItems(const fw::Array&, AccessorDoc&, fw::Rect*) override { return false; }
    void drawHintForItems(const fw::Array&, AccessorDoc&) override {}
};

class GapSnapManager : public ModifierDragManager {
    FW_OBJECT(GapSnapManager, ModifierDragManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;

    // One drag step: chooses the placement and carries it out, docking or undocking the gap.
    void tryMoveGap(Gap* gap, fw::Point to, AccessorDoc& accessor);
    // Where a docked gap belongs on its wall now; the gap's own origin otherwise.
    fw::Point getGapOriginSuggestion(Gap* gap, AccessorDoc& accessor);
    void redockGap(Gap* gap, AccessorDoc& accessor);

    GapGridSnapRule* gridRule() const { return _gridRule.get(); }
    GapDockToWallSnapRule* dockRule() const { return _dockRule.get(); }
    GapUndockFromWallSnapRule* undockRule() const { return _undockRule.get(); }
    GapSlideAlongWallSnapRule* slideRule() const { return _slideRule.get(); }

protected:
    bool _canSnapBack() override;
    fw::Ref<fw::Array> _selectItems(const fw::Array& staged) override;
    IDragRule* _selectRule_outSuggestion(const fw::Array& items, fw::Ref<ISnapSuggestion>* outSuggestion,
                                         AccessorDoc& accessor) override;
    IDragRule* _selectRule_origin_outSuggestion(const fw::Array& items, fw::Point origin,
                                                fw::Ref<ISnapSuggestion>* outSuggestion, AccessorDoc& accessor) override;

private:
    std::unique_ptr<GapGridSnapRule> _gridRule;
    std::unique_ptr<GapDockToWallSnapRule> _dockRule;
    std::unique_ptr<GapUndockFromWallSnapRule> _undockRule;
    std::unique_ptr<GapSlideAlongWallSnapRule> _slideRule;
};
