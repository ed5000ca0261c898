#pragma once
// A dictionary that remembers the order in which keys were set. A key set twice keeps its
// newer object and is listed (and counted) twice.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

class OrderedDictionary : public fw::Object {
    FW_OBJECT(OrderedDictionary, fw::Object)
public:
    static fw::Ref<OrderedDictionary> dictionary();

    void setObject(const fw::Value& object, const QString& key);
    fw::Value objectForKey(const QString& key) const { return _dictionary->objectForKey(key); }
    // The key array itself, in setting order.
    fw::Ref<fw::Array> allKeys() const { return _orderedKeys; }
    const std::vector<fw::Value>& keyEnumerator() const { return _orderedKeys->values(); }
    qint64 count() const { return _orderedKeys->count(); }

    fw::Value valueForKey(const QString& key) override { return objectForKey(key); }

private:
    fw::Ref<fw::Dictionary> _dictionary = fw::Dictionary::create();
    fw::Ref<fw::Array> _orderedKeys = fw::Array::create();
};
