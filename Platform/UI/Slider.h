#pragma once
// Sliders: linear (horizontal or vertical by shape) or circular, with tick marks.

#include "Platform/UI/Control.h"

namespace fw {

enum class SliderType { Linear = 0, Circular = 1 };
enum class TickMarkPosition { Below = 0, Above = 1, Leading = 2, Trailing = 3 };

class Slider : public Control {
    FW_OBJECT(Slider, Control)
public:
    Slider() = default;
    static Ref<Slider> slider(const Rect& frame, double minValue, double maxValue, double value,
                              SliderType type = SliderType::Linear);

    double minValue() const { return min_; }
    void setMinValue(double v);
    double maxValue() const { return max_; }
    void setMaxValue(double v);
    SliderType sliderType() const { return type_; }
    void setSliderType(SliderType t);
    bool isVertical() const { return frame().size.height > frame().size.width; }
    qint64 numberOfTickMarks() const { return ticks_; }
    void setNumberOfTickMarks(qint64 n);
    TickMarkPosition tickMarkPosition() const { return tickPosition_; }
    void setTickMarkPosition(TickMarkPosition p);
    bool allowsTickMarkValuesOnly() const { return ticksOnly_; }
    void setAllowsTickMarkValuesOnly(bool on);
    double tickMarkValueAtIndex(qint64 i) const;
    double closestTickMarkValueToValue(double v) const;
    double altIncrementValue() const { return altIncrement_; }
    void setAltIncrementValue(double v) { altIncrement_ = v; }

    Value objectValue() const override { return Value(value_.toDouble()); }
    void setObjectValue(const Value& v) override;

    // What a user's drag to this value does: the value changes, bindings and action follow.
    void userMovedTo(double v, bool finished = true);
    // What a user's press on the knob and its release do; the moves between are one drag.
    void userPressed();
    void userReleased();
    bool isTracking() const { return tracking_; }

protected:
    QWidget* makeControlWidget(QWidget* host) override;
    void updateControlFromValue() override;
    // The hooks of a drag, for sliders that treat a whole drag as one edit.
    virtual void trackingDidBegin() {}
    virtual void trackingDidEnd() {}
    // The user moved the knob to a new value, before bindings and action hear of it.
    virtual void valueDidChangeByUser() {}

private:
    int _steps() const;
    double _clamped(double v) const;
    double min_ = 0, max_ = 1;
    SliderType type_ = SliderType::Linear;
    qint64 ticks_ = 0;
    TickMarkPosition tickPosition_ = TickMarkPosition::Below;
    bool ticksOnly_ = false;
    double altIncrement_ = 0;
    bool syncing_ = false;
    bool tracking_ = false;
};

}  // namespace fw
