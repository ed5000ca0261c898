/*
 * Shows a floating-point value on a child QProgressBar; setters store their state and _sync
 * applies it.
 */
#include "Platform/UI/ProgressIndicator.h"

#include <QtWidgets/QProgressBar>
#include <cmath>

namespace fw {

FW_DEFINE_CLASS(ProgressIndicator, View, fw::NotArchivable)

void ProgressIndicator::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    auto* bar = new QProgressBar(widget());
    bar->setTextVisible(false);
    bar_ = bar;
    bar_->setGeometry(0, 0, widget()->width(), widget()->height());
    bar_->show();
    _sync();
}

void ProgressIndicator::setFrame(const Rect& frame)
{
    View::setFrame(frame);
    if (bar_)
        bar_->setGeometry(0, 0, widget()->width(), widget()->height());
}

void ProgressIndicator::setDoubleValue(double v)
{
    // The limits are sorted because std::clamp needs the lower one first; NaN and infinities give
    // min_.
    value_ = std::isfinite(v) ? std::clamp(v, std::min(min_, max_), std::max(min_, max_)) : min_;
    _sync();
}

void ProgressIndicator::_sync()
{
    auto* b = qobject_cast<QProgressBar*>(bar_);
    if (!b)
        return;
    // Qt shows a range of 0 to 0 as busy, while 0 to 1 at value 0 is an empty, still bar.
    if (indeterminate_) {
        // A busy bar moves only while animating.
        b->setRange(0, animating_ ? 0 : 1);
        b->setValue(0);
    } else {
        b->setRange(0, 10000);
        const double span = max_ - min_;
        // A value of 75 between 50 and 150 gives 2500; an empty or reversed range gives 0.
        b->setValue(span > 0 ? int(std::lround((value_ - min_) / span * 10000)) : 0);
    }
    b->setVisible(displayedWhenStopped_ || animating_ || !indeterminate_);
}

}  // namespace fw
