#pragma once
// Snapping of a single dragged furniture item: an axis lock while one drag modifier is held, and
// otherwise the snap grid, which puts a corner of the item onto the end of a wall face or a side
// against a face, turned to line up with it; without a snap the item goes to the proposed origin
// with the rotation it had when the drag began.

#include "Classes/FloorPlan/ModifierDragManager.h"
#include "Classes/FloorPlan/SnapGrid.h"

#include <memory>

class Furniture;
class IACBehaviour;

// The faces of the storey's non-virtual walls: left face (normal angle + 90), then right face
// (angle + 270), per wall in order; no points.
class FSnapGridFix : public SnapGrid {
public:
    explicit FSnapGridFix(IACBehaviour* behaviour);
};

// The dragged item's four sides and four corners in its own unrotated frame relative to its
// origin, tagged with the compass point that places them.
class FSnapGridMoving : public SnapGrid {
public:
    explicit FSnapGridMoving(Furniture* furniture);
};

// Of normal + 0, 90, 180 and 270 the one nearest the rotation (ties to the earlier).
float NearestQuarterRotation(float rotation, float normalAngle);

class IFurnitureSnapSuggestion : public ISnapSuggestion {
    FW_OBJECT(IFurnitureSnapSuggestion, ISnapSuggestion)
public:
    virtual void applyToFurniture(Furniture* furniture) = 0;
};

class FSnapSuggestion_Origin : public IFurnitureSnapSuggestion {
    FW_OBJECT(FSnapSuggestion_Origin, IFurnitureSnapSuggestion)
public:
    FSnapSuggestion_Origin* initWithOrigin(fw::Point origin);
    fw::Point origin() const override { return _origin; }
    void applyToFurniture(Furniture* furniture) override;

private:
    fw::Point _origin;
};

class FSnapSuggestion_OriginAndRotation : public IFurnitureSnapSuggestion {
    FW_OBJECT(FSnapSuggestion_OriginAndRotation, IFurnitureSnapSuggestion)
public:
    FSnapSuggestion_OriginAndRotation* initWithOrigin(fw::Point origin, float rotation);
    fw::Point origin() const override { return _origin; }
    float rotation() const { return _rotation; }
    void applyToFurniture(Furniture* furniture) override;

private:
    fw::Point _origin;
    float _rotation = 0;
};

class FSnapSuggestion_SnapResult : public IFurnitureSnapSuggestion {
    FW_OBJECT(FSnapSuggestion_SnapResult, IFurnitureSnapSuggestion)
public:
    FSnapSuggestion_SnapResult* initWithSnapResult(const SnapResult& result);
    fw::Point origin() const override { return _snapResult.point; }
    const SnapResult& snapResult() const { return _snapResult; }
    void applyToFurniture(Furniture* furniture) override;

private:
    SnapResult _snapResult;
};

class IFurnitureSnapRule : public IDragRule {
public:
    // Applies its suggestion to the furniture before answering it.
    virtual fw::Ref<IFurnitureSnapSuggestion> suggestionForFurniture(Furniture* furniture, fw::Point origin,
                                                                     const SnappingSettings* settings,
                                                                     AccessorDoc& accessor) = 0;
};

// A furniture's close bounds grown by 50 screen points, for exactly one item.
bool FSnapInvalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect);

class FSnapRule_Modifiers : public IFurnitureSnapRule {
public:
    fw::Ref<IFurnitureSnapSuggestion> suggestionForFurniture(Furniture* furniture, fw::Point origin,
                                                             const SnappingSettings* settings,
                                                             AccessorDoc& accessor) override;
    bool invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect) override
    {
        return FSnapInvalRectForItems(items, accessor, outRect);
    }
    void drawHintForItems(const fw::Array& items, AccessorDoc& accessor) override;
};

class FSnapRule_SnapGrid : public IFurnitureSnapRule {
public:
    // Refused: the rule needs its floor view.
    void initWithModifierManager(IModifierManager* modifierManager) override;
    void initWithModifierManager(IModifierManager* modifierManager, FloorView* floorView);
    void beginDragOrigin(fw::Point origin, Furniture* furniture, AccessorDoc& accessor);
    void endDragOrigin();
    fw::Ref<IFurnitureSnapSuggestion> suggestionForFurniture(Furniture* furniture, fw::Point origin,
                                                             const SnappingSettings* settings,
                                                             AccessorDoc& accessor) override;
    void suggestionWasFound(IFurnitureSnapSuggestion* suggestion, Furniture* furniture);
    void noSuggestionWasFound(Furniture* furniture);
    bool invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect) override
    {
        return FSnapInvalRectForItems(items, accessor, outRect);
    }
    void drawHintForItems(const fw::Array&, AccessorDoc&) override {}

    const FSnapGridFix* fixGrid() const { return _fsnapGridFix.get(); }
    const FSnapGridMoving* movingGrid() const { return _fsnapGridMoving.get(); }
    const SnapTransform& snapTransformSnapped() const { return _snapTransformSnapped; }
    float rotationBeforeDragging() const { return _rotationBeforeDragging; }

private:
    void _invalidateInView(Furniture* furniture, AccessorDoc& accessor);
    void _recordSnapped(Furniture* furniture);

    FloorView* _floorView = nullptr;  // not retained
    std::unique_ptr<FSnapGridFix> _fsnapGridFix;
    std::unique_ptr<FSnapGridMoving> _fsnapGridMoving;
    SnapTransform _snapTransformUnsnapped{fw::Point(0, 0), fw::Size(1, 1), 0};
    SnapTransform _snapTransformSnapped{fw::Point(0, 0), fw::Size(1, 1), 0};
    float _rotationBeforeDragging = 0;
};

class FurnitureSnapManager : public ModifierDragManager {
    FW_OBJECT(FurnitureSnapManager, ModifierDragManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    FSnapRule_Modifiers* modifiersRule() const { return _modifiersRule.get(); }
    FSnapRule_SnapGrid* snapGridRule() const { return _snapGridRule.get(); }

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

private:
    std::unique_ptr<FSnapRule_Modifiers> _modifiersRule;
    std::unique_ptr<FSnapRule_SnapGrid> _snapGridRule;
};
