/*
 * Maps a range of doubles onto the integer positions of a Qt slider or dial, and back. value_
 * holds the exact value and the widget shows it rounded to a position. Values set by the program
 * go through setObjectValue(), which clamps, stores and updates the widget; the user's moves
 * arrive by valueChanged and userMovedTo(), which also notifies. Changing a limit or the ticks
 * sends the stored value through setObjectValue() again, so that it fits the new rules.
 */
#include "Platform/UI/Slider.h"

#include <QtWidgets/QDial>
#include <QtWidgets/QSlider>
#include <cmath>

namespace fw {

FW_DEFINE_CLASS(Slider, Control, fw::NotArchivable)

Ref<Slider> Slider::slider(const Rect& frame, double minValue, double maxValue, double value, SliderType type)
{
    auto s = make<Slider>();
    // The limits go in before the value, because clamping reads them.
    s->min_ = minValue;
    s->max_ = maxValue;
    s->type_ = type;
    s->value_ = Value(value);
    s->initWithFrame(frame);
    s->setDoubleValue(value);
    return s;
}

int Slider::_steps() const
{
    // Five ticks leave four gaps, so the widget gets positions 0 to 4 and can stop only on ticks.
    if (ticksOnly_ && ticks_ > 1)
        return int(ticks_ - 1);
    return 10000;
}

double Slider::_clamped(double v) const
{
    // NaN would pass through std::clamp, since its comparisons are all false.
    if (!std::isfinite(v))
        v = min_;
    // The limits may be given in reverse, but std::clamp needs the lower one first.
    const double lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (ticksOnly_ && ticks_ > 0)
        v = closestTickMarkValueToValue(v);
    return v;
}

QWidget* Slider::makeControlWidget(QWidget* host)
{
    QAbstractSlider* s;
    if (type_ == SliderType::Circular) {
        auto* d = new QDial(host);
        d->setWrapping(true);
        s = d;
    } else {
        auto* l = new QSlider(isVertical() ? Qt::Vertical : Qt::Horizontal, host);
        s = l;
    }
    s->setRange(0, _steps());
    QObject::connect(s, &QAbstractSlider::valueChanged, s, [this, s](int pos) {
        if (syncing_)
            return;
        // On a range of 0 to 50 with 10000 steps, position 2500 becomes 12.5.
        const double v = min_ + (max_ - min_) * double(pos) / double(std::max(1, _steps()));
        // A move by key or wheel comes with the slider not held down, so it counts as finished at
        // once.
        userMovedTo(v, !s->isSliderDown());
    });
    QObject::connect(s, &QAbstractSlider::sliderPressed, s, [this] { userPressed(); });
    QObject::connect(s, &QAbstractSlider::sliderReleased, s, [this] {
        // The drag is closed first, so trackingDidEnd() runs before the action of a slider that is
        // not continuous.
        userReleased();
        if (!isContinuous())
            sendAction(action(), target());
    });
    return s;
}

void Slider::updateControlFromValue()
{
    auto* s = qobject_cast<QAbstractSlider*>(controlWidget());
    if (!s)
        return;
    // Both setRange() and setValue() can emit valueChanged, which must not be taken for a move by
    // the user.
    syncing_ = true;
    s->setRange(0, _steps());
    const double span = max_ - min_;
    const double v = value_.toDouble();
    // The reverse of the conversion in makeControlWidget(): 12.5 on 0 to 50 gives 2500. Equal
    // limits would divide by zero, so the knob goes to 0.
    s->setValue(span != 0 ? int(std::lround((v - min_) / span * _steps())) : 0);
    if (auto* l = qobject_cast<QSlider*>(s)) {
        // Counted in widget positions: 11 ticks over 10000 steps are 1000 apart.
        l->setTickInterval(ticks_ > 1 ? std::max(1, _steps() / int(ticks_ - 1)) : 0);
        const bool vertical = l->orientation() == Qt::Vertical;
        if (ticks_ == 0)
            l->setTickPosition(QSlider::NoTicks);
        else if (tickPosition_ == TickMarkPosition::Above || tickPosition_ == TickMarkPosition::Leading)
            l->setTickPosition(vertical ? QSlider::TicksLeft : QSlider::TicksAbove);
        else
            l->setTickPosition(vertical ? QSlider::TicksRight : QSlider::TicksBelow);
    } else if (auto* d = qobject_cast<QDial*>(s)) {
        d->setNotchesVisible(ticks_ > 0);
    }
    syncing_ = false;
}

void Slider::setObjectValue(const Value& v)
{
    value_ = Value(_clamped(v.toDouble()));
    updateControlFromValue();
}

void Slider::userMovedTo(double v, bool finished)
{
    // Compared after clamping and snapping, so a drag that falls back to the stored tick is no
    // change; the widget is still put back in place.
    const double c = _clamped(v);
    const bool changed = c != value_.toDouble();
    value_ = Value(c);
    updateControlFromValue();
    if (!changed && !finished)
        return;
    if (changed)
        valueDidChangeByUser();
    // A continuous slider reports every move; others the end of the drag.
    userChangedValue(isContinuous() || finished);
}

void Slider::userPressed()
{
    // A repeated press or one on a disabled slider starts nothing, and userReleased() checks the
    // same flag, so the two hooks come in pairs.
    if (tracking_ || !isEnabled())
        return;
    tracking_ = true;
    trackingDidBegin();
}

void Slider::userReleased()
{
    if (!tracking_)
        return;
    tracking_ = false;
    trackingDidEnd();
}

void Slider::setMinValue(double v)
{
    min_ = v;
    setObjectValue(value_);
}

void Slider::setMaxValue(double v)
{
    max_ = v;
    setObjectValue(value_);
}

void Slider::setSliderType(SliderType t)
{
    if (t == type_)
        return;
    type_ = t;
    // Linear and circular sliders use different Qt classes, so an update of the present widget is
    // not enough.
    remakeControlWidget();
}

void Slider::setNumberOfTickMarks(qint64 n)
{
    ticks_ = std::max<qint64>(0, n);
    setObjectValue(value_);
}

void Slider::setTickMarkPosition(TickMarkPosition p)
{
    tickPosition_ = p;
    updateControlFromValue();
}

void Slider::setAllowsTickMarkValuesOnly(bool on)
{
    ticksOnly_ = on;
    setObjectValue(value_);
}

double Slider::tickMarkValueAtIndex(qint64 i) const
{
    if (ticks_ <= 1)
        return min_;
    i = std::clamp<qint64>(i, 0, ticks_ - 1);
    return min_ + (max_ - min_) * double(i) / double(ticks_ - 1);
}

double Slider::closestTickMarkValueToValue(double v) const
{
    if (ticks_ <= 0)
        return v;
    if (ticks_ == 1)
        return (min_ + max_) / 2;
    // Five ticks on 0 to 100 are 25 apart: 60 lies 2.4 steps in, rounds to index 2 and gives 50.
    const double step = (max_ - min_) / double(ticks_ - 1);
    if (step == 0)
        return min_;
    const qint64 i = qint64(std::llround((v - min_) / step));
    return tickMarkValueAtIndex(i);
}

}  // namespace fw
