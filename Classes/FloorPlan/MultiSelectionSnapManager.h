#pragma once
// Snapping of the drags that are neither a single furniture item nor a single gap: any drag of
// two or more selected items (docked gaps stay out of it), and the camera symbol dragged alone.
// Both offer only the axis lock; the dragged item reads the suggestion and moves itself.

#include "Classes/FloorPlan/ModifierDragManager.h"

#include <memory>

// The camera symbol on the plan; the 3D view's camera representation fills it.
class IPlanCameraSymbol {
public:
    virtual ~IPlanCameraSymbol() = default;
    virtual fw::Point planCameraOrigin() = 0;
    virtual fw::Rect planCameraCloseBounds() = 0;
};

class IMultiSelectionSnapRule : public IDragRule {
public:
    virtual fw::Ref<MultiSelectionSnapSuggestion> suggestionForSender(fw::Object* sender, fw::Point origin,
                                                                      const SnappingSettings* settings) = 0;
};

class MultiSelectionGridSnapRule : public IMultiSelectionSnapRule {
public:
    fw::Ref<MultiSelectionSnapSuggestion> suggestionForSender(fw::Object* sender, fw::Point origin,
                                                              const SnappingSettings* settings) override;
    bool invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect) override;
    void drawHintForItems(const fw::Array& items, AccessorDoc& accessor) override;
};

class MultiSelectionSnapManager : public ModifierDragManager {
    FW_OBJECT(MultiSelectionSnapManager, ModifierDragManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    bool isHighlighting() const;
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    MultiSelectionGridSnapRule* gridRule() const { return _gridRule.get(); }

protected:
    bool _canSnapBack() override { return _items->count() > 1; }
    fw::Ref<fw::Array> _selectItems(const fw::Array& staged) override { return staged.copy(); }
    bool _selectionIsDraggableFor(AccessorDoc& accessor) override { return !_findInitialItems(accessor)->isEmpty(); }
    // The staged selection without the gaps docked to a wall.
    fw::Ref<fw::Array> _findInitialItems(AccessorDoc& accessor) override;
    IDragRule* _selectRule_outSuggestion(const fw::Array& items, fw::Ref<ISnapSuggestion>* outSuggestion,
                                         AccessorDoc& accessor) override;
    IDragRule* _selectRule_origin_outSuggestion(const fw::Array& items, fw::Point origin,
                                                fw::Ref<ISnapSuggestion>* outSuggestion, AccessorDoc& accessor) override;
    fw::Ref<ISnapSuggestion> _snapOrigin(fw::Point proposed, AccessorDoc& accessor) override;

private:
    std::unique_ptr<MultiSelectionGridSnapRule> _gridRule;
};

class CameraSnapSuggestion : public ISnapSuggestion {
    FW_OBJECT(CameraSnapSuggestion, ISnapSuggestion)
public:
    CameraSnapSuggestion* initWithOrigin(fw::Point origin);
    fw::Point origin() const override { return _origin; }

private:
    fw::Point _origin;
};

class ICameraSnapRule : public IDragRule {
public:
    virtual fw::Ref<CameraSnapSuggestion> suggestionForCamera(IPlanCameraSymbol* camera, fw::Point origin,
                                                              const SnappingSettings* settings) = 0;
};

class CameraGridSnapRule : public ICameraSnapRule {
public:
    fw::Ref<CameraSnapSuggestion> suggestionForCamera(IPlanCameraSymbol* camera, fw::Point origin,
                                                      const SnappingSettings* settings) override;
    bool invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect) override;
    void drawHintForItems(const fw::Array& items, AccessorDoc& accessor) override;
};

class CameraSnapManager : public ModifierDragManager {
    FW_OBJECT(CameraSnapManager, ModifierDragManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    CameraGridSnapRule* gridRule() const { return _gridRule.get(); }

protected:
    bool _canSnapBack() override { return _items->count() == 1; }
    fw::Ref<fw::Array> _selectItems(const fw::Array& staged) override;
    IDragRule* _selectRule_outSuggestion(const fw::Array& items, fw::Ref<ISnapSuggestion>* outSuggestion,
                                         AccessorDoc& accessor) override;
    IDragRule* _selectRule_origin_outSuggestion(const fw::Array& items, fw::Point origin,
                                                fw::Ref<ISnapSuggestion>* outSuggestion, AccessorDoc& accessor) override;
    fw::Ref<ISnapSuggestion> _snapOrigin(fw::Point proposed, AccessorDoc& accessor) override;

private:
    std::unique_ptr<CameraGridSnapRule> _gridRule;
};

// The camera symbol among the items when it is the only one.
IPlanCameraSymbol* OnlyPlanCameraSymbol(const fw::Array& items);
