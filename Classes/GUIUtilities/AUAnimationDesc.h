/*
 * Declares a common interface for animations and its single-key and multi-key forms. The
 * single-key form holds the target, the sections and the animator; the multi-key form holds
 * single-key descriptions and forwards to them. Either needs its initWith call first, then moveTo,
 * the sections, one of the finalize operations and at last runAnimation.
 */
#pragma once
// Descriptions of animations: the path of values of one key (single key) or of several keys at once
// (multi key), built with moveTo, lineTo, ellipseTo, delays and the finalize operations, then run.

#include "Classes/GUIUtilities/AULineSection.h"

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <vector>

class AUAnimator;
class IAUAnimatable;

// What the animator's runAnimationDesc accepts; keyCount helps it tell a description it can run
// from a container of several.
class IAUAnimationDesc {
public:
    virtual ~IAUAnimationDesc() = default;
    virtual void runAnimation() = 0;
    virtual int keyCount() const = 0;
    virtual double duration() const = 0;
    // Takes seconds since the start, from 0 to duration(). The multi-key form logs and answers a
    // null value.
    virtual fw::Value interpolatedValueForProgress(double t) = 0;
    virtual void drawDebugPathInRect(const fw::Rect& rect) = 0;
};

class AUSingleKeyAnimationDesc : public fw::Object, public IAUAnimationDesc {
    FW_OBJECT(AUSingleKeyAnimationDesc, fw::Object)
public:
    AUSingleKeyAnimationDesc() = default;
    AUSingleKeyAnimationDesc* init();  // not to be used: logs and answers the object unset
    // The target is held by the description and gets its callbacks if it implements IAUAnimatable.
    AUSingleKeyAnimationDesc* initWithKey(const QString& key, const IAUTypeHandler* typeHandler, fw::Object* target,
                                          AUAnimator* animator);

    // Comes before the first lineTo or ellipseTo, which need a value to start from.
    void moveTo(const fw::Value& value);
    void lineTo(const fw::Value& value, double duration);
    void ellipseTo(const fw::Value& value, double duration);
    void delayAboutDuration(double duration);
    // Adds a last section back to moveTo's value and then finalizes, so no separate finalize is
    // needed.
    void finalizeLiningBackToOrigin(double duration);
    void finalizeEllipsingBackToOrigin(double duration);
    void finalize();

    void runAnimation() override;
    int keyCount() const override { return 1; }
    double duration() const override { return _duration; }
    fw::Value interpolatedValueForProgress(double t) override;
    void drawDebugPathInRect(const fw::Rect& rect) override;

    QString key() const { return _key; }
    const IAUTypeHandler* typeHandler() const { return _typeHandler; }
    fw::Object* target() const { return _target.get(); }
    IAUAnimatable* animatable() const { return _animatable; }
    const std::vector<fw::Ref<AULineSection>>& sections() const { return _sections; }
    // Also true before the first moveTo, when both values are still null.
    bool isFinalized() const { return _firstValue.isNull() && _lastValue.isNull(); }

private:
    void _append(fw::Ref<AULineSection> section, const fw::Value& value, double duration, const char* operation);
    // In order of time; _append adds at the end.
    std::vector<fw::Ref<AULineSection>> _sections;
    QString _key;
    // Not owned; it is also handed to each section.
    const IAUTypeHandler* _typeHandler = nullptr;
    fw::Ref<fw::Object> _target;
    IAUAnimatable* _animatable = nullptr;  // the target's callbacks
    fw::Ref<AUAnimator> _animator;
    // Set by moveTo and cleared by finalize; in between, _lastValue moves on with each section.
    fw::Value _firstValue, _lastValue;
    // The sum so far in seconds, which is also the start time of the next section.
    double _duration = 0;
};

class AUMultiKeyAnimationDesc : public fw::Object, public IAUAnimationDesc {
    FW_OBJECT(AUMultiKeyAnimationDesc, fw::Object)
public:
    AUMultiKeyAnimationDesc() = default;
    AUMultiKeyAnimationDesc* init();  // not to be used: logs and answers the object unset
    AUMultiKeyAnimationDesc* initWithKeys(const QStringList& keys, const std::vector<const IAUTypeHandler*>& typeHandlers,
                                          const std::vector<fw::Object*>& targets, AUAnimator* animator);

    // One value per key.
    void moveTo(const std::vector<fw::Value>& values);
    void lineTo(const std::vector<fw::Value>& values, double duration);
    void ellipseTo(const std::vector<fw::Value>& values, double duration);
    void delayAboutDuration(double duration);
    void finalizeLiningBackToOrigin(double duration);
    void finalizeEllipsingBackToOrigin(double duration);
    void finalize();

    void runAnimation() override;
    int keyCount() const override { return int(_subDescs.size()); }
    // The building steps give the keys equal durations, so the first key speaks for them; 0
    // without keys.
    double duration() const override { return _subDescs.empty() ? 0 : _subDescs.front()->duration(); }
    fw::Value interpolatedValueForProgress(double t) override;
    void drawDebugPathInRect(const fw::Rect& rect) override;
    const std::vector<fw::Ref<AUSingleKeyAnimationDesc>>& subDescs() const { return _subDescs; }

private:
    bool _countFits(const std::vector<fw::Value>& values, const char* operation) const;
    // In the order of the keys given to initWithKeys: value i of a step goes to entry i.
    std::vector<fw::Ref<AUSingleKeyAnimationDesc>> _subDescs;
};
