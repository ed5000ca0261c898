/*
 * Declares a number control whose arrows do not show the value, so it overrides no hook for
 * updating its widget. Clicks and direct calls to performIncrement() or performDecrement() take
 * the same path.
 */
#pragma once
// Steppers: up and down arrows that move a number between limits.

#include "Platform/UI/Control.h"

namespace fw {

class Stepper : public Control {
    FW_OBJECT(Stepper, Control)
public:
    Stepper() = default;
    static Ref<Stepper> stepper(const Rect& frame, double minValue, double maxValue, double increment, double value);

    double minValue() const { return min_; }
    // The limit is stored first, so that setObjectValue() clamps against the new one: raising the
    // minimum to 5 turns a value of 3 into 5.
    void setMinValue(double v) { min_ = v; setObjectValue(value_); }
    double maxValue() const { return max_; }
    void setMaxValue(double v) { max_ = v; setObjectValue(value_); }
    double increment() const { return increment_; }
    // A negative increment reverses the arrows, because performDecrement() negates it.
    void setIncrement(double v) { increment_ = v; }
    bool valueWraps() const { return wraps_; }
    void setValueWraps(bool on) { wraps_ = on; }
    bool autorepeat() const { return autorepeat_; }
    void setAutorepeat(bool on);

    // A click on an arrow, as the user's.
    void performIncrement();
    void performDecrement();

    Value objectValue() const override { return Value(value_.toDouble()); }
    void setObjectValue(const Value& v) override;

protected:
    QWidget* makeControlWidget(QWidget* host) override;

private:
    void _step(double delta);
    double min_ = 0, max_ = 59, increment_ = 1;
    bool wraps_ = false, autorepeat_ = true;
};

}  // namespace fw
