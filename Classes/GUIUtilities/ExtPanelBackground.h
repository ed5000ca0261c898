#pragma once
// The content view of a sheet panel: the light background with its button strip at the bottom, and the
// areas the panel lays its buttons and its own views out in (y up).

#include "Platform/UI/View.h"

// What the background asks of its panel controller.
class IExtPanelLayout {
public:
    virtual ~IExtPanelLayout() = default;
    virtual bool doGetContentHasDistanceToTopBorder() = 0;
};

class ExtPanelBackground : public fw::View {
    FW_OBJECT(ExtPanelBackground, fw::View)
public:
    static constexpr float bgHeight = 59.5f;
    static constexpr float bgControlDist = 8;

    void setExtPanelController(IExtPanelLayout* controller) { _extPanelController = controller; }
    // Above the button strip.
    fw::Rect bgRect() const;
    fw::Rect bgButtonArea() const;
    // The area above the strip inset by 16, 10 further below the top when the panel asks for it.
    fw::Rect bgCentralScrollViewArea() const;
    void drawRect(const fw::Rect& dirtyRect) override;

private:
    IExtPanelLayout* _extPanelController = nullptr;  // not retained
};

// Placing the panel's buttons and setting up its scroll views.
class AutosizedButton;
namespace fw {
class ScrollView;
}
class SheetConfigurator {
public:
    SheetConfigurator() = delete;
    static void configureBackground(ExtPanelBackground* background);
    // OK at the bottom right, Cancel directly left of it, Apply at the bottom left.
    static void configureOkButton(AutosizedButton* okButton, AutosizedButton* cancelButton,
                                  AutosizedButton* applyButton, ExtPanelBackground* background);
    static void configureAllScrollViews(const std::vector<fw::ScrollView*>& scrollViews);
};

// Aligning a view inside a box: bits 1 left, 2 right, 4 fill across; 8 top, 16 bottom, 32 fill up.
struct BoxAlignOffsets {
    float left = 0, right = 0, bottom = 0, top = 0;
};
namespace BoxAlign {
void alignToBox(fw::View* view, const fw::Rect& box, int align, const BoxAlignOffsets* offsets = nullptr);
}
