/*
 * Holds the limits, value and animation state behind the bar. Setters may run before
 * initWithFrame: _sync then finds no bar and does nothing, and initWithFrame applies the stored
 * state once it has created one.
 */
#pragma once
// Progress indicators: a bar with a value between limits, or a busy bar while animating.

#include "Platform/UI/View.h"

namespace fw {

class ProgressIndicator : public View {
    FW_OBJECT(ProgressIndicator, View)
public:
    enum class Style { Bar = 0, Spinning = 1 };
    ProgressIndicator() = default;
    void initWithFrame(const Rect& frame) override;

    double minValue() const { return min_; }
    void setMinValue(double v) { min_ = v; _sync(); }
    double maxValue() const { return max_; }
    void setMaxValue(double v) { max_ = v; _sync(); }
    double doubleValue() const { return value_; }
    void setDoubleValue(double v);
    // Goes through setDoubleValue, so steps stop at the limits: 95 plus 10 with a maximum of 100
    // gives 100.
    void incrementBy(double delta) { setDoubleValue(value_ + delta); }
    bool isIndeterminate() const { return indeterminate_; }
    void setIndeterminate(bool on) { indeterminate_ = on; _sync(); }
    Style style() const { return style_; }
    void setStyle(Style s) { style_ = s; _sync(); }
    bool isDisplayedWhenStopped() const { return displayedWhenStopped_; }
    void setDisplayedWhenStopped(bool on) { displayedWhenStopped_ = on; _sync(); }
    void startAnimation(Object* sender) { animating_ = true; _sync(); }
    void stopAnimation(Object* sender) { animating_ = false; _sync(); }
    bool isAnimating() const { return animating_; }
    QWidget* barWidget() const { return bar_; }
    void setFrame(const Rect& frame) override;

private:
    void _sync();
    // Null until initWithFrame; a Qt child of widget(), which deletes it.
    QWidget* bar_ = nullptr;
    double min_ = 0, max_ = 100, value_ = 0;
    // Starts indeterminate, so a value is stored but not shown until setIndeterminate(false).
    bool indeterminate_ = true, displayedWhenStopped_ = true, animating_ = false;
    Style style_ = Style::Bar;
};

}  // namespace fw
