#pragma once
// Two placeholder views for finding a view's place on screen while developing: each fills what it
// is asked to draw with a light tint and frames its bounds in a strong colour. They keep no state.

#include "Platform/Graphics/Color.h"
#include "Platform/UI/View.h"

class BlueView : public fw::View {
    FW_OBJECT(BlueView, fw::View)
public:
    static constexpr fw::Color TintColor = fw::Color::calibratedRGB(0.666, 0.666, 1.0);
    static constexpr fw::Color FrameColor = fw::Color::blueColor();
    void drawRect(const fw::Rect& dirtyRect) override;
};

class RedView : public fw::View {
    FW_OBJECT(RedView, fw::View)
public:
    static constexpr fw::Color TintColor = fw::Color::calibratedRGB(1.0, 0.666, 0.666);
    static constexpr fw::Color FrameColor = fw::Color::redColor();
    void drawRect(const fw::Rect& dirtyRect) override;
};
