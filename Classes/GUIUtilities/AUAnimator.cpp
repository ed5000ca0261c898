/*
 * Runs single-key animations on a repeating timer. A description is wrapped in an AUAnimation,
 * which notes its start time and sends the first value at once; it then joins the list in place of
 * an animation with the same target and key. Each tick sends the listed targets their next value
 * and drops what has ended. The timer is kept while the list has entries, so adding and removing
 * end in _updateTimer. Callbacks may change the list or release the animator, which is why methods
 * hold a reference to it and the tick walks a copy.
 */
#include "Classes/GUIUtilities/AUAnimator.h"

#include "Classes/Base/TimerUtils.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDateTime>
#include <algorithm>

// AUAnimation

FW_DEFINE_CLASS(AUAnimation, fw::Object, fw::NotArchivable)

AUAnimation* AUAnimation::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AUAnimation init]", className());
    return this;
}

AUAnimation* AUAnimation::initWithAnimationDesc(AUSingleKeyAnimationDesc* desc)
{
    _desc = fw::Ref<AUSingleKeyAnimationDesc>(desc);
    _target = fw::Ref<fw::Object>(desc->target());
    _key = desc->key();
    _startTime = AUAnimator::now();
    _endTime = _startTime + desc->duration();
    // Begin and the value at 0 are sent from here, before the animation is in the animator's list,
    // so the target does not wait for the first tick.
    if (IAUAnimatable* a = desc->animatable()) {
        a->animationDidBegin(_key);
        a->animationDidProgress(desc->interpolatedValueForProgress(0), _key);
    }
    return this;
}

bool AUAnimation::proceeed(double time)
{
    IAUAnimatable* a = _desc->animatable();
    if (time >= _endTime) {
        if (a) {
            // Asks for the value at the duration itself and not at the tick's time, so the target
            // ends on its last value: with a 2-second path, a tick after 2.03 seconds still asks
            // for 2.
            a->animationDidProgress(_desc->interpolatedValueForProgress(_desc->duration()), _key);
            a->animationDidEnd(_key);
        }
        return true;
    }
    if (a)
        a->animationDidProgress(_desc->interpolatedValueForProgress(time - _startTime), _key);
    return false;
}

// Two animations conflict when they drive the same key of the same object; targets are compared by
// address.
bool AUAnimation::isConflictingWith(const AUAnimation* other) const
{
    return other && other->_target.get() == _target.get() && other->_key == _key;
}

// AUAnimator

static void setupAUAnimator(fw::Class& c)
{
    // Makes handleTimer callable by name. A call without an argument passes null, which does no
    // harm because handleTimer ignores its parameter.
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& args) {
        static_cast<AUAnimator*>(o)->handleTimer(args.empty() ? nullptr : args[0].as<fw::Timer>());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(AUAnimator, fw::Object, fw::NotArchivable, setupAUAnimator)

AUAnimator::~AUAnimator()
{
    _animations.clear();
    // A timer left running could fire on a destroyed animator.
    if (_timer)
        _timer->invalidate();
}

AUAnimator* AUAnimator::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AUAnimator init]", className());
    return this;
}

AUAnimator* AUAnimator::initWithDocument(DocumentHandle* document)
{
    _document = document;
    _animations.clear();
    _timer = nullptr;
    return this;
}

fw::Ref<AUAnimator> AUAnimator::animatorWithDocument(DocumentHandle* document)
{
    auto a = fw::make<AUAnimator>();
    a->initWithDocument(document);
    return a;
}

std::function<double()>& AUAnimator::clock()
{
    // Handed out by reference, so assigning to it replaces the clock for every animator. The
    // default counts seconds since the start of 2001 in UTC, with milliseconds as the fraction.
    static std::function<double()> c = [] {
        static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        return double(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
    };
    return c;
}

fw::Ref<AUSingleKeyAnimationDesc> AUAnimator::descWithKey(const QString& key, int type, fw::Object* target)
{
    auto d = fw::make<AUSingleKeyAnimationDesc>();
    d->initWithKey(key, AUTypeHandlerFactory::handlerForType(type), target, this);
    return d;
}

std::vector<const IAUTypeHandler*> AUAnimator::_findTypeHandlers(const std::vector<int>& types)
{
    std::vector<const IAUTypeHandler*> handlers;
    for (int type : types) {
        // An unknown type is left out and not entered as null. The list is then shorter than the
        // keys, and initWithKeys turns the whole set down.
        if (const IAUTypeHandler* th = AUTypeHandlerFactory::handlerForType(type))
            handlers.push_back(th);
        else
            fw::logf("%s - %@ == NULL", "-[AUAnimator _findTypeHandlers:]", QStringLiteral("th"));
    }
    return handlers;
}

fw::Ref<AUMultiKeyAnimationDesc> AUAnimator::descWithKeys(const QStringList& keys, const std::vector<int>& types,
                                                          fw::Object* target)
{
    // Repeats the one target for each key: three keys give three equal entries.
    return descWithKeys(keys, types, std::vector<fw::Object*>(size_t(keys.size()), target));
}

fw::Ref<AUMultiKeyAnimationDesc> AUAnimator::descWithKeys(const QStringList& keys, const std::vector<int>& types,
                                                          const std::vector<fw::Object*>& targets)
{
    auto d = fw::make<AUMultiKeyAnimationDesc>();
    d->initWithKeys(keys, _findTypeHandlers(types), targets, this);
    return d;
}

void AUAnimator::runAnimationDesc(IAUAnimationDesc* desc)
{
    // A null description fails the cast and is refused like a multi-key one.
    auto* single = dynamic_cast<AUSingleKeyAnimationDesc*>(desc);
    if (!desc || desc->keyCount() != 1 || !single) {
        fw::logf("%s - %@", "-[AUAnimator runAnimationDesc:]", QStringLiteral("supports only single key animation descs"));
        return;
    }
    // The first callbacks run inside initWithAnimationDesc and may release the last other
    // reference to the animator; this one lasts until the animation is listed.
    fw::Ref<AUAnimator> keep(this);
    auto animation = fw::make<AUAnimation>();
    animation->initWithAnimationDesc(single);
    _addAnimation(animation);
}

void AUAnimator::_addAnimation(const fw::Ref<AUAnimation>& animation)
{
    // The replaced animation gets no animationDidEnd, and the new one has already sent its first
    // value by now.
    std::erase_if(_animations, [&](const fw::Ref<AUAnimation>& a) { return a->isConflictingWith(animation.get()); });
    _animations.push_back(animation);
    _updateTimer();
}

void AUAnimator::_removeAnimation(AUAnimation* animation)
{
    std::erase_if(_animations, [&](const fw::Ref<AUAnimation>& a) { return a.get() == animation; });
    _updateTimer();
}

void AUAnimator::_removeWhere(const std::function<bool(const AUAnimation&)>& withdrawn)
{
    // Declared before gone and therefore released after it: the withdrawn targets go while the
    // animator still exists.
    fw::Ref<AUAnimator> keep(this);
    // Taken out of the list first: a target released with its animation may call back into the animator.
    std::vector<fw::Ref<AUAnimation>> gone;
    for (auto it = _animations.begin(); it != _animations.end();) {
        if (withdrawn(**it)) {
            gone.push_back(*it);
            it = _animations.erase(it);
        } else {
            ++it;
        }
    }
    _updateTimer();
}

void AUAnimator::targetWillBeDeleted(fw::Object* target)
{
    // The target is compared by address and gets no callback, so it may already be on its way out.
    _removeWhere([target](const AUAnimation& a) { return a.target() == target; });
}

void AUAnimator::targetsWillBeDeleted(const std::vector<fw::Object*>& targets)
{
    for (fw::Object* t : targets)
        targetWillBeDeleted(t);
}

void AUAnimator::target_willModififyKey(fw::Object* target, const QString& key)
{
    // Called for a change from elsewhere; a running animation would overwrite the new value at its
    // next tick.
    _removeWhere([&](const AUAnimation& a) { return a.target() == target && a.key() == key; });
}

void AUAnimator::documentWillClose()
{
    _removeWhere([](const AUAnimation&) { return true; });
}

// Brings the timer in line with the list and does nothing when they already agree, so it can
// follow any change.
void AUAnimator::_updateTimer()
{
    if (!_animations.empty() && !_timer)
        _timer = TimerUtils::retainedTimerWithInterval(Rate, this, className());
    else if (_animations.empty() && _timer)
        TimerUtils::releaseTimer(&_timer, className());
}

void AUAnimator::handleTimer(fw::Timer*)
{
    // Ignores a tick that arrives after the timer was given up.
    if (!_timer)
        return;
    fw::Ref<AUAnimator> keep(this);
    // One reading for the whole tick, so its animations are measured against the same moment.
    const double time = now();
    // Newest first, over the list as it stands now: animations that callbacks start wait for the next tick,
    // and one that a callback withdraws is not reached again.
    const std::vector<fw::Ref<AUAnimation>> walk = _animations;
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        AUAnimation* a = it->get();
        // The copy keeps each animation alive, so a new one cannot turn up at the same address and
        // be mistaken for it.
        const bool listed = std::any_of(_animations.begin(), _animations.end(),
                                        [a](const fw::Ref<AUAnimation>& x) { return x.get() == a; });
        if (!listed)
            continue;
        // If the end callback has already withdrawn the animation, the removal finds nothing and
        // just checks the timer again.
        if (a->proceeed(time))
            _removeAnimation(a);
    }
}
