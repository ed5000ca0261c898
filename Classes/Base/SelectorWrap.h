#pragma once
// An action and its target, carried in the inspector descriptions of plan objects so that a field
// editor can wire a control to the object's action and tell whether several objects offer the same one.

#include "Platform/Core/Object.h"

namespace fw {
class Control;
}

class SelectorWrap : public fw::Object {
    FW_OBJECT(SelectorWrap, fw::Object)
public:
    static fw::Ref<SelectorWrap> wrapWithSelector(fw::Selector selector, fw::Object* target);
    void initWithSelector(fw::Selector selector, fw::Object* target);
    void init();  // not for use: logs

    fw::Selector selector() const { return _selector; }
    fw::Object* target() const { return _target; }

    void applyToControl(fw::Control* control) const;
    // Whether both carry a selector of the same name; the targets are not compared.
    bool selectorIsEqualToSelectorInWrap(const SelectorWrap* other) const;

private:
    fw::Selector _selector;
    fw::Object* _target = nullptr;  // not retained
};
