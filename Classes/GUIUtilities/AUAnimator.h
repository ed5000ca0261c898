#pragma once
// The animation engine of a document: runs single-key animation descriptions, calling their targets back
// 30 times a second (also while the mouse is tracked and while a modal panel runs) and once more with the
// end value. A new animation of a target's key replaces the running one of the same target and key.

#include "Classes/GUIUtilities/AUAnimationDesc.h"
#include "Classes/GUIUtilities/IAUAnimatable.h"

#include "Platform/Core/Timer.h"

#include <functional>

class DocumentHandle;

// A running animation of one key of one target.
class AUAnimation : public fw::Object {
    FW_OBJECT(AUAnimation, fw::Object)
public:
    AUAnimation() = default;
    AUAnimation* init();  // not to be used: logs and answers the object unset
    // Starts now: the target hears the begin and the value at time 0 at once.
    AUAnimation* initWithAnimationDesc(AUSingleKeyAnimationDesc* desc);
    fw::Object* target() const { return _target.get(); }
    QString key() const { return _key; }
    double startTime() const { return _startTime; }
    double endTime() const { return _endTime; }
    // Delivers the value at the time; at or after the end the end value and the end. True when ended.
    bool proceeed(double time);
    bool isConflictingWith(const AUAnimation* other) const;

private:
    fw::Ref<fw::Object> _target;
    fw::Ref<AUSingleKeyAnimationDesc> _desc;
    QString _key;
    double _startTime = 0, _endTime = 0;
};

class AUAnimator : public fw::Object {
    FW_OBJECT(AUAnimator, fw::Object)
public:
    static constexpr int Rate = 30;

    AUAnimator() = default;
    ~AUAnimator() override;
    AUAnimator* init();  // not to be used: logs and answers the object unset
    AUAnimator* initWithDocument(DocumentHandle* document);
    static fw::Ref<AUAnimator> animatorWithDocument(DocumentHandle* document);

    // Seconds since the reference date; tests put in a clock of their own.
    static std::function<double()>& clock();
    static double now() { return clock()(); }

    fw::Ref<AUSingleKeyAnimationDesc> descWithKey(const QString& key, int type, fw::Object* target);
    fw::Ref<AUMultiKeyAnimationDesc> descWithKeys(const QStringList& keys, const std::vector<int>& types,
                                                  fw::Object* target);
    fw::Ref<AUMultiKeyAnimationDesc> descWithKeys(const QStringList& keys, const std::vector<int>& types,
                                                  const std::vector<fw::Object*>& targets);
    void runAnimationDesc(IAUAnimationDesc* desc);

    // Withdrawn animations are removed without calling their targets back.
    void targetWillBeDeleted(fw::Object* target);
    void targetsWillBeDeleted(const std::vector<fw::Object*>& targets);
    void target_willModififyKey(fw::Object* target, const QString& key);
    void documentWillClose();

    // The tick.
    void handleTimer(fw::Timer* timer);

    DocumentHandle* document() const { return _document; }
    const std::vector<fw::Ref<AUAnimation>>& animations() const { return _animations; }
    bool hasTimer() const { return bool(_timer); }

private:
    void _addAnimation(const fw::Ref<AUAnimation>& animation);
    void _removeAnimation(AUAnimation* animation);
    void _removeWhere(const std::function<bool(const AUAnimation&)>& withdrawn);
    void _updateTimer();
    std::vector<const IAUTypeHandler*> _findTypeHandlers(const std::vector<int>& types);
    DocumentHandle* _document = nullptr;  // not retained
    std::vector<fw::Ref<AUAnimation>> _animations;  // oldest first
    fw::Ref<fw::Timer> _timer;
};
