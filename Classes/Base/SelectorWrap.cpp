#include "Classes/Base/SelectorWrap.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Control.h"

FW_DEFINE_CLASS(SelectorWrap, fw::Object, fw::NotArchivable)

fw::Ref<SelectorWrap> SelectorWrap::wrapWithSelector(fw::Selector selector, fw::Object* target)
{
    auto w = fw::make<SelectorWrap>();
    w->initWithSelector(selector, target);
    return w;
}

void SelectorWrap::initWithSelector(fw::Selector selector, fw::Object* target)
{
    _selector = selector;
    _target = target;
}

void SelectorWrap::init() { fw::logf("%s - invalid initializer! ('%@')", "-[SelectorWrap init]", className()); }

void SelectorWrap::applyToControl(fw::Control* control) const
{
    if (!control)
        return;
    control->setAction(_selector);
    control->setTarget(_target);
}

bool SelectorWrap::selectorIsEqualToSelectorInWrap(const SelectorWrap* other) const
{
    return other && _selector.name() == other->_selector.name();
}
