/*
 * Builds two stacked arrow buttons and turns their clicks into steps of a number kept between
 * limits. Both arrows end in _step(), which stops or wraps at a limit and then reports the change
 * as the user's. Values set by the program go through setObjectValue(), which clamps them and
 * sends no such report.
 */
#include "Platform/UI/Stepper.h"

#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace fw {

FW_DEFINE_CLASS(Stepper, Control, fw::NotArchivable)

Ref<Stepper> Stepper::stepper(const Rect& frame, double minValue, double maxValue, double increment, double value)
{
    auto s = make<Stepper>();
    s->min_ = minValue;
    s->max_ = maxValue;
    s->increment_ = increment;
    s->initWithFrame(frame);
    s->setDoubleValue(value);
    return s;
}

QWidget* Stepper::makeControlWidget(QWidget* host)
{
    auto* box = new QWidget(host);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* up = new QToolButton(box);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(box);
    down->setArrowType(Qt::DownArrow);
    for (auto* b : {up, down}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // While a button is held, autorepeat emits clicked again and again, and each one is a full
        // step.
        b->setAutoRepeat(autorepeat_);
        l->addWidget(b);
    }
    QObject::connect(up, &QToolButton::clicked, up, [this] { performIncrement(); });
    QObject::connect(down, &QToolButton::clicked, down, [this] { performDecrement(); });
    return box;
}

void Stepper::setAutorepeat(bool on)
{
    autorepeat_ = on;
    if (QWidget* w = controlWidget())
        for (auto* b : w->findChildren<QToolButton*>())
            b->setAutoRepeat(on);
}

void Stepper::setObjectValue(const Value& v)
{
    double d = v.toDouble();
    // NaN would slip through std::clamp, so non-finite input becomes the minimum.
    if (!std::isfinite(d))
        d = min_;
    value_ = Value(std::clamp(d, std::min(min_, max_), std::max(min_, max_)));
}

void Stepper::_step(double delta)
{
    if (!isEnabled())
        return;
    double v = value_.toDouble() + delta;
    // Wrapping lands on the opposite limit and drops the excess: on 0 to 59, 55 plus 10 gives 0,
    // or 59 without wrapping.
    if (v > max_)
        v = wraps_ ? min_ : max_;
    else if (v < min_)
        v = wraps_ ? max_ : min_;
    value_ = Value(v);
    userChangedValue(true);
}

void Stepper::performIncrement() { _step(increment_); }
void Stepper::performDecrement() { _step(-increment_); }

}  // namespace fw
