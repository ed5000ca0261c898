/*
 * Changes a property step by step by making itself the target of a single-key animation and
 * writing each value it is sent into the item. The item's present value is the start of the path.
 */
#include "Classes/GUIUtilities/ACObjectAnimator.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/GUIUtilities/AUAnimator.h"
#include "Classes/GUIUtilities/AVControl.h"
#include "Classes/Model/SelectableProtocols.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

FW_DEFINE_CLASS(ACObjectAnimator, fw::Object, fw::NotArchivable)

bool ACObjectAnimator::initWithItem(fw::Object* item, const QString& key, int type, const fw::Value& value)
{
    // Held so that the item stays alive while steps are still being written to it.
    _item = fw::Ref<fw::Object>(item);
    // The key "width" gives "properties.width". The full path reads and writes the property; the
    // animation itself goes by the bare key.
    _keyPath = fw::format("properties.%@", key);
    auto* editable = dynamic_cast<InspectorEditable*>(item);
    // The document is reached through InspectorEditable, so an item of another class ends in the
    // same failure as a document without an animator.
    AUAnimator* animator = editable ? fw::Seam<IDocumentAnimator>::get().auAnimator(editable->document()) : nullptr;
    if (!animator) {
        fw::logf("%s - %@ == NULL", "-[ACObjectAnimator initWithItem:key:type:value:]", QStringLiteral("animator"));
        return false;
    }
    auto desc = animator->descWithKey(key, type, this);
    // Read before the run, because runAnimation sends the first step at once and that step already
    // writes to the property.
    desc->moveTo(item->valueForKeyPath(_keyPath));
    desc->lineTo(value, 2.0);
    desc->finalize();
    desc->runAnimation();
    return true;
}

void ACObjectAnimator::animationDidBegin(const QString&)
{
    fw::logf("%s - unimplemented! ('%@')", "-[ACObjectAnimator animationDidBegin:]", className());
}

void ACObjectAnimator::animationDidProgress(const fw::Value& value, const QString&)
{
    ObjectExt::bcPutValue(_item.get(), value, _keyPath);
}

void ACObjectAnimator::animationDidEnd(const QString&)
{
    fw::logf("%s - unimplemented! ('%@')", "-[ACObjectAnimator animationDidEnd:]", className());
}

void ObjectACAnimate::avAnimateFloatKey(fw::Object* object, const QString& key, float toValue)
{
    if (!dynamic_cast<InspectorEditable*>(object)) {
        fw::logf("%s - %@ : %@", "-[NSObject(ACAnimate) avAnimateFloatKey:toValue:]",
                 QStringLiteral("supported only for inspector editables"),
                 object ? object->className() : QStringLiteral("nil"));
        return;
    }
    auto animator = fw::make<ACObjectAnimator>();
    // The result can be ignored: a failure has been logged, and after a success the description's
    // reference to its target keeps the animator alive beyond this scope.
    animator->initWithItem(object, key, AUTypeHandlerFactory::TypeFloat, fw::Value(toValue));
}

void ObjectACAnimate::avHighlightFloatKey(fw::Object* object, const QString&, float)
{
    fw::logf("%s - unimplemented! ('%@')", "-[NSObject(ACAnimate) avHighlightFloatKey:toValue:]",
             object ? object->className() : QStringLiteral("nil"));
}
