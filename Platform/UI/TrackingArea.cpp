/*
 * Builds a tracking area in one call, seeding its inside state from TrackingAssumeInside and
 * leaving it without a view until one is set.
 */
#include "Platform/UI/TrackingArea.h"

namespace fw {

FW_DEFINE_CLASS(TrackingArea, Object, fw::NotArchivable)

Ref<TrackingArea> TrackingArea::trackingArea(const Rect& rect, unsigned options, Responder* owner, const Value& userInfo)
{
    auto a = make<TrackingArea>();
    a->rect_ = rect;
    a->options_ = options;
    a->owner_ = owner;
    a->userInfo_ = userInfo;
    a->inside_ = (options & TrackingAssumeInside) != 0;
    return a;
}

}  // namespace fw
