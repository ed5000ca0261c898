#pragma once
// Animates one float property of an inspector-editable object (at "properties.<key>") to a new value over
// two seconds. The running animation holds the animator; it goes when the animation ends or is withdrawn.

#include "Classes/GUIUtilities/IAUAnimatable.h"

#include "Platform/Core/Object.h"

class ACObjectAnimator : public fw::Object, public IAUAnimatable {
    FW_OBJECT(ACObjectAnimator, fw::Object)
public:
    // Starts at once; false (after a log line) when the item's document has no animator.
    bool initWithItem(fw::Object* item, const QString& key, int type, const fw::Value& value);
    QString keyPath() const { return _keyPath; }

    void animationDidBegin(const QString& key) override;
    void animationDidProgress(const fw::Value& value, const QString& key) override;
    void animationDidEnd(const QString& key) override;

private:
    fw::Ref<fw::Object> _item;
    QString _keyPath;
};

namespace ObjectACAnimate {
// Only for inspector editables; any other object logs.
void avAnimateFloatKey(fw::Object* object, const QString& key, float toValue);
void avHighlightFloatKey(fw::Object* object, const QString& key, float toValue);
}  // namespace ObjectACAnimate
