#pragma once
// The container of a view's on-view instruction messages: a permanent instruction slides in from the view's
// edge at y 0 as a band nearly the view's width, its text turning from clear to cyan, settles halfway back
// with black text and stays until faded out. The instruction's key names both its text (table
// "Instructions") and its control.

#include "Classes/GUIUtilities/AVContainer.h"
#include "Classes/Model/ViewInstructionSeams.h"

class AUMultiKeyAnimationDesc;

class ACContainer : public AVContainer {
    FW_OBJECT(ACContainer, AVContainer)
public:
    static constexpr float InstructionGrey = 0.6509804f;  // 166 / 255

    void popupPermanentInstruction(const QString& key);
    void popupTemporaryInstruction(const QString& key);
    void fadeoutInstruction(const QString& key);
    // The band's animation over 3 seconds, finalized and not yet run; null without an animator.
    static fw::Ref<AUMultiKeyAnimationDesc> permanentInstructionAnimationDesc(fw::View* view, DocumentHandle* document,
                                                                             AVControl* target);
    static fw::Ref<AUMultiKeyAnimationDesc> temporaryInstructionAnimationDesc(fw::View* view, DocumentHandle* document,
                                                                             AVControl* target);
    // The band's places from the view's bounds: all 32 high, 10 in from either side.
    static fw::Rect hiddenPermanentInstructionBounds(const fw::Rect& viewBounds);
    static fw::Rect expandedPermanentInstructionBounds(const fw::Rect& viewBounds);
    static fw::Rect collapsedPermanentInstructionBounds(const fw::Rect& viewBounds);
};

// What every view answers about its instructions (the graphics view has a container; others log).
namespace ViewACAnimate {
ACContainer* doGetACContainer(fw::View* view);
void popupPermanentInstruction(fw::View* view, const QString& key);
void popupTemporaryInstruction(fw::View* view, const QString& key);
void fadeoutInstruction(fw::View* view, const QString& key);
void drawACInstructionsInRect(fw::View* view, const fw::Rect& rect);
}  // namespace ViewACAnimate

// The graphics views' instruction containers, installed at start-up.
IViewInstructionContainers& viewInstructionContainers();
