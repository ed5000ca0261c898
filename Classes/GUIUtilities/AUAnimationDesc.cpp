/*
 * Builds the path of values of an animation and answers the value for a moment on it. A single-key
 * description starts with moveTo and grows by sections laid end to end in time, each beginning at
 * the last value; finalize ends the building and runAnimation hands the description to the
 * animator. The multi-key description keeps one single-key description per key and passes building
 * steps and the run on to them, which gives the keys a common timing.
 */
#include "Classes/GUIUtilities/AUAnimationDesc.h"

#include "Classes/GUIUtilities/AUAnimator.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

FW_DEFINE_CLASS(AUSingleKeyAnimationDesc, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(AUMultiKeyAnimationDesc, fw::Object, fw::NotArchivable)

// Single key

AUSingleKeyAnimationDesc* AUSingleKeyAnimationDesc::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AUSingleKeyAnimationDesc init]", className());
    return this;
}

AUSingleKeyAnimationDesc* AUSingleKeyAnimationDesc::initWithKey(const QString& key, const IAUTypeHandler* typeHandler,
                                                                fw::Object* target, AUAnimator* animator)
{
    _key = key;
    _typeHandler = typeHandler;
    _target = fw::Ref<fw::Object>(target);
    // A second pointer into the same object, valid because _target holds it. A target without the
    // interface is just logged; its animation then runs without callbacks.
    _animatable = dynamic_cast<IAUAnimatable*>(target);
    if (target && !_animatable)
        fw::logf("%s - %@ == NULL ( %@ )", "-[AUSingleKeyAnimationDesc initWithKey:typeHandler:target:animator:]",
                 QStringLiteral("IAUAnimatable"), target->className());
    // While an animation runs, the animator holds the animation, the animation this description,
    // and the description the animator. The ring opens when the animation leaves the animator's
    // list.
    _animator = fw::Ref<AUAnimator>(animator);
    _duration = 0;
    return this;
}

void AUSingleKeyAnimationDesc::moveTo(const fw::Value& value)
{
    // The first value is what the back-to-origin operations return to, the last one is where the
    // next section begins. A later moveTo keeps the sections built so far, so the path jumps
    // there.
    _firstValue = value;
    _lastValue = value;
}

void AUSingleKeyAnimationDesc::_append(fw::Ref<AULineSection> section, const fw::Value& value, double duration,
                                       const char* operation)
{
    // Without a moveTo, or after finalize, there is no value to start from: no section is made,
    // yet time and last value move on. lineTo(a, 1) and lineTo(b, 1) on a fresh description leave
    // one section, from a to b over seconds 1 to 2, and nothing for the first second.
    if (_lastValue.isNull()) {
        fw::logf("%s - %@ == NULL", operation, QStringLiteral("_lastValue"));
    } else {
        // moveTo(0), lineTo(10, 2), lineTo(4, 1) gives 0 to 10 over seconds 0 to 2, then 10 to 4
        // over seconds 2 to 3.
        section->initWithStartTime(_duration, _duration + duration, _lastValue, value, _typeHandler);
        _sections.push_back(std::move(section));
    }
    _duration += duration;
    _lastValue = value;
}

void AUSingleKeyAnimationDesc::lineTo(const fw::Value& value, double duration)
{
    _append(fw::make<AULineSection>(), value, duration, "-[AUSingleKeyAnimationDesc lineTo:duration:]");
}

void AUSingleKeyAnimationDesc::ellipseTo(const fw::Value& value, double duration)
{
    _append(fw::make<AUEllipseSection>(), value, duration, "-[AUSingleKeyAnimationDesc ellipseTo:duration:]");
}

void AUSingleKeyAnimationDesc::delayAboutDuration(double duration)
{
    // A delay is a line from the last value to itself, so that interpolation finds a section for
    // that time as well.
    lineTo(_lastValue, duration);
}

void AUSingleKeyAnimationDesc::finalizeLiningBackToOrigin(double duration)
{
    // Has to come before finalize, which clears _firstValue.
    lineTo(_firstValue, duration);
    finalize();
}

void AUSingleKeyAnimationDesc::finalizeEllipsingBackToOrigin(double duration)
{
    ellipseTo(_firstValue, duration);
    finalize();
}

void AUSingleKeyAnimationDesc::finalize()
{
    // Null values mark the end of building. Sections and duration stay, since the run needs them.
    _firstValue = fw::Value();
    _lastValue = fw::Value();
}

void AUSingleKeyAnimationDesc::runAnimation()
{
    // Without an animator the call does nothing and logs nothing.
    if (_animator)
        _animator->runAnimationDesc(this);
}

fw::Value AUSingleKeyAnimationDesc::interpolatedValueForProgress(double t)
{
    // The argument t is in seconds from the start, not a fraction of the duration. The first
    // section that claims t answers, so at a joint the earlier one goes first; a t that no section
    // claims gives a null value and two log lines.
    for (const auto& section : _sections) {
        if (section->hitByProgress(t))
            return section->interpolatedValueForProgress(t);
    }
    fw::logf("%s - %@ == NULL", "-[AUSingleKeyAnimationDesc interpolatedValueForProgress:]", QStringLiteral("result"));
    fw::logf("%s - %@ == NULL", "-[AUSingleKeyAnimationDesc interpolatedValueForProgress:]", QStringLiteral("section"));
    return fw::Value();
}

void AUSingleKeyAnimationDesc::drawDebugPathInRect(const fw::Rect& rect)
{
    // Guards the divisions by _duration below.
    if (_duration <= 0)
        return;
    auto path = fw::BezierPath::bezierPath();
    for (const auto& s : _sections) {
        // Two values are needed per section, for its start and its end. Value 1 lies at the rect's
        // origin y and 0 a full height further; in a rect 300 wide, seconds 1 to 2 of a 3-second
        // path span x 100 to 200 from its origin.
        const std::vector<float> v = s->debugRepresentatingValues();
        const fw::Point a(rect.origin.x + s->startTime() / _duration * rect.size.width,
                          rect.origin.y + (1 - v[0]) * rect.size.height);
        const fw::Point b(rect.origin.x + s->endTime() / _duration * rect.size.width,
                          rect.origin.y + (1 - v[1]) * rect.size.height);
        // From the second section on, a line leads to the section's start, so a jump between
        // values shows as a vertical step.
        if (path->isEmpty())
            path->moveToPoint(a);
        else
            path->lineToPoint(a);
        path->lineToPoint(b);
    }
    path->closePath();
    fw::Color::calibratedRGB(0.8, 0.8, 1.0, 0.8).setFill();
    // Background first and the path after it, or the fill would cover the curve.
    fw::BezierPath::fillRect(rect);
    fw::Color::calibratedWhite(0.2, 0.8).setFill();
    path->fill();
    fw::Color::blackColor().setStroke();
    path->stroke();
    fw::Color::blueColor().setStroke();
    fw::BezierPath::strokeRect(rect);
}

// Multi key

AUMultiKeyAnimationDesc* AUMultiKeyAnimationDesc::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AUMultiKeyAnimationDesc init]", className());
    return this;
}

AUMultiKeyAnimationDesc* AUMultiKeyAnimationDesc::initWithKeys(const QStringList& keys,
                                                               const std::vector<const IAUTypeHandler*>& typeHandlers,
                                                               const std::vector<fw::Object*>& targets,
                                                               AUAnimator* animator)
{
    // Keys, handlers and targets belong together by index. On a mismatch the description stays
    // without keys: keyCount is 0, a run does nothing and non-empty value lists are turned down.
    // An unknown type among the animator's types ends here too, as its handler is missing from the
    // list.
    if (size_t(keys.size()) != typeHandlers.size() || typeHandlers.size() != targets.size()) {
        fw::logf("%s - %@", "-[AUMultiKeyAnimationDesc initWithKeys:typeHandlers:targets:animator:]",
                 QStringLiteral("invalid input"));
        return this;
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        auto sub = fw::make<AUSingleKeyAnimationDesc>();
        sub->initWithKey(keys[i], typeHandlers[size_t(i)], targets[size_t(i)], animator);
        _subDescs.push_back(sub);
    }
    return this;
}

bool AUMultiKeyAnimationDesc::_countFits(const std::vector<fw::Value>& values, const char* operation) const
{
    // Asked before any key is touched, so a wrong count leaves the keys in step with one another.
    if (values.size() == _subDescs.size())
        return true;
    fw::logf("%s - %@ : %i", operation, QStringLiteral("invalid input count"), int(values.size()));
    return false;
}

void AUMultiKeyAnimationDesc::moveTo(const std::vector<fw::Value>& values)
{
    if (!_countFits(values, "-[AUMultiKeyAnimationDesc moveTo:]"))
        return;
    for (size_t i = 0; i < values.size(); ++i)
        _subDescs[i]->moveTo(values[i]);
}

void AUMultiKeyAnimationDesc::lineTo(const std::vector<fw::Value>& values, double duration)
{
    if (!_countFits(values, "-[AUMultiKeyAnimationDesc lineTo:duration:]"))
        return;
    for (size_t i = 0; i < values.size(); ++i)
        _subDescs[i]->lineTo(values[i], duration);
}

void AUMultiKeyAnimationDesc::ellipseTo(const std::vector<fw::Value>& values, double duration)
{
    if (!_countFits(values, "-[AUMultiKeyAnimationDesc ellipseTo:duration:]"))
        return;
    for (size_t i = 0; i < values.size(); ++i)
        _subDescs[i]->ellipseTo(values[i], duration);
}

void AUMultiKeyAnimationDesc::delayAboutDuration(double duration)
{
    // Each key holds its own last value for the same time.
    for (const auto& s : _subDescs)
        s->delayAboutDuration(duration);
}

void AUMultiKeyAnimationDesc::finalizeLiningBackToOrigin(double duration)
{
    for (const auto& s : _subDescs)
        s->finalizeLiningBackToOrigin(duration);
}

void AUMultiKeyAnimationDesc::finalizeEllipsingBackToOrigin(double duration)
{
    for (const auto& s : _subDescs)
        s->finalizeEllipsingBackToOrigin(duration);
}

void AUMultiKeyAnimationDesc::finalize()
{
    for (const auto& s : _subDescs)
        s->finalize();
}

void AUMultiKeyAnimationDesc::runAnimation()
{
    // The keys run as separate animations, because the animator refuses a multi-key description.
    // Each takes its start time from the clock when its turn comes.
    for (const auto& s : _subDescs)
        s->runAnimation();
}

// There is no single value for several keys; the descriptions in subDescs answer for theirs.
fw::Value AUMultiKeyAnimationDesc::interpolatedValueForProgress(double)
{
    fw::logf("%s - call forbidden! '%@'", "-[AUMultiKeyAnimationDesc interpolatedValueForProgress:]",
             QStringLiteral("this is just a container"));
    return fw::Value();
}

void AUMultiKeyAnimationDesc::drawDebugPathInRect(const fw::Rect&)
{
    fw::logf("%s - call forbidden! '%@'", "-[AUMultiKeyAnimationDesc drawDebugPathInRect:]",
             QStringLiteral("this is just a container"));
}
