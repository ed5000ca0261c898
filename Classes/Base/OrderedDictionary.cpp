/*
 * Stores each object in a dictionary and appends its key to an array that keeps the setting order.
 */
#include "Classes/Base/OrderedDictionary.h"

FW_DEFINE_CLASS(OrderedDictionary, fw::Object, fw::NotArchivable)

fw::Ref<OrderedDictionary> OrderedDictionary::dictionary()
{
    return fw::make<OrderedDictionary>();
}

void OrderedDictionary::setObject(const fw::Value& object, const QString& key)
{
    _dictionary->setObject(object, key);
    _orderedKeys->addObject(key);
}
