#pragma once
// The common base of the drag snap managers. A dragged plan object reports the begin of its move,
// asks on every step where it shall go, and reports the end; the manager lets its rules replace
// the proposal by a suggestion, shows the hint of the rule that answered, and when a drag-direction
// modifier key (Command: horizontal, Option: vertical) changes during the drag, moves the dragged
// items at once onto or off the locked line.

#include "Classes/FloorPlan/PendingManagers.h"

#include "Platform/Core/Array.h"

#include <optional>

class IModifierManager;
struct SnappingSettings;

// Where the driving item of a drag shall go. Short-lived: the caller reads origin at once.
class ISnapSuggestion : public fw::Object {
    FW_OBJECT(ISnapSuggestion, fw::Object)
public:
    virtual fw::Point origin() const = 0;
};

// Where the first of several dragged items goes; also the answer that keeps the items where the
// drag started (a selection that may not be dragged). It may carry no origin.
class MultiSelectionSnapSuggestion : public ISnapSuggestion {
    FW_OBJECT(MultiSelectionSnapSuggestion, ISnapSuggestion)
public:
    MultiSelectionSnapSuggestion* initWithOriginWrap(std::optional<fw::Point> origin);
    bool hasOrigin() const { return _originWrap.has_value(); }
    // Logs and answers (0, 0) without an origin.
    fw::Point origin() const override;

private:
    std::optional<fw::Point> _originWrap;
};

// A rule of a drag snap manager: where its hint lies and how it is drawn. Each manager kind adds
// its own suggestion operation.
class IDragRule {
public:
    virtual ~IDragRule() = default;
    virtual void initWithModifierManager(IModifierManager* modifierManager) { _modifierManager = modifierManager; }
    // The plan area the hint covers, or false.
    virtual bool invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect) = 0;
    virtual void drawHintForItems(const fw::Array& items, AccessorDoc& accessor) = 0;

protected:
    IModifierManager* _modifierManager = nullptr;  // not retained
};

class ModifierDragManager : public PendingSnapManager {
    FW_OBJECT(ModifierDragManager, PendingSnapManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;

    bool selectionIsDraggable() const { return _selectionIsDraggable; }
    bool isHighlighting() const;
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    void stopShowingHints() override;
    void beginDragOrigin(fw::Point origin, fw::Object* sender, AccessorDoc& accessor);
    fw::Ref<ISnapSuggestion> snapOrigin(fw::Point proposed, AccessorDoc& accessor);
    void endDragOrigin(fw::Point origin, fw::Object* sender);
    void flagsChanged(AccessorDoc& accessor) override;
    void changeCurrentRule(IDragRule* rule, AccessorDoc& accessor);
    bool invalRectWrap(AccessorDoc& accessor, fw::Rect* outRect);
    void invalidateInView(AccessorDoc& accessor);
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

    const fw::Array& items() const { return *_items; }
    IDragRule* currentRule() const { return _currentRule; }
    bool betweenBeginAndEnd() const { return _betweenBeginAndEnd; }

protected:
    friend struct ModifierDragManagerTestPeer;  // the drag tests ask a kind's hooks directly
    // What the kinds supply; the base logs "has to be overwritten" where every kind must answer.
    virtual fw::Ref<ISnapSuggestion> _snapOrigin(fw::Point proposed, AccessorDoc& accessor);
    virtual bool _canSnapBack();
    virtual fw::Ref<fw::Array> _selectItems(const fw::Array& staged);
    virtual IDragRule* _selectRule_outSuggestion(const fw::Array& items, fw::Ref<ISnapSuggestion>* outSuggestion,
                                                 AccessorDoc& accessor);
    virtual IDragRule* _selectRule_origin_outSuggestion(const fw::Array& items, fw::Point origin,
                                                        fw::Ref<ISnapSuggestion>* outSuggestion, AccessorDoc& accessor);
    // The rule and suggestion for the proposed origin of the held items, the rule made current.
    fw::Ref<ISnapSuggestion> _snapOriginWithCurrentRule(fw::Point proposed, AccessorDoc& accessor);
    // The rule and suggestion for the origin of the first of the given items (none without one).
    IDragRule* _selectRuleAtFirstOrigin(const fw::Array& items, fw::Ref<ISnapSuggestion>* outSuggestion,
                                        AccessorDoc& accessor);
    virtual bool _selectionIsDraggableFor(AccessorDoc&) { return true; }
    virtual fw::Ref<fw::Array> _findInitialItems(AccessorDoc& accessor);
    virtual void _beginDragOrigin(fw::Point, fw::Object*, AccessorDoc&) {}
    virtual void _endDragOrigin(fw::Point, fw::Object*) {}
    virtual void _snapBackWithOldH(bool oldH, bool oldV, AccessorDoc& accessor);
    virtual fw::Point _snapBackVectorWithOldH(bool oldH, bool oldV);
    fw::Point _getDragOriginAtBegin() const { return _dragOriginAtBegin; }
    fw::Point _getDragOriginCurrent() const { return _dragOriginCurrent; }
    fw::Point _unsnapped() const;

    IModifierManager* _modifierManager() const;
    // The dragging dependencies of the items, moved by a vector.
    void _translateDraggingDependencies(const fw::Point& vector, AccessorDoc& accessor);

    const SnappingSettings* _settings = nullptr;
    fw::Ref<fw::Array> _items = fw::make<fw::Array>();
    bool _selectionIsDraggable = true;
    bool _betweenBeginAndEnd = false;
    IDragRule* _currentRule = nullptr;  // not owned
    bool _inSnapH = false;
    bool _inSnapV = false;
    fw::Point _dragOriginAtBegin;
    fw::Point _dragOriginCurrent;

private:
    IDragRule* _selectRule(const fw::Array& items, AccessorDoc& accessor);
    IDragRule* _selectRule_origin(const fw::Array& items, fw::Point origin, AccessorDoc& accessor);
    fw::Point _snappedH() const;
    fw::Point _snappedV() const;
};

// The staged selection of an accessor (empty without one).
const fw::Array& SnapStagedSelection(AccessorDoc& accessor);
