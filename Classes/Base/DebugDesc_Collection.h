#pragma once
// Key/value descriptions of rendering state that can be compared between two moments: each
// value is kept as text, and reduceToDeltaWith leaves only what changed.

#include "Platform/Core/Dictionary.h"

class DebugDesc_Collection : public fw::Object {
    FW_OBJECT(DebugDesc_Collection, fw::Object)
public:
    void addKey_stringValue(const QString& key, const QString& value);
    void addKey_intValue(const QString& key, int value);
    void addKey_floatValue(const QString& key, float value);
    void addKey_boolValue(const QString& key, bool value);
    void addKey_pointerValue(const QString& key, const void* value);
    // Every entry of another collection under "<key>.<its key>"; "NULL" for no collection.
    void addKey_debugDesc(const QString& key, fw::Object* desc);

    QStringList keys() const { return _data->allKeys(); }
    QStringList values() const;
    bool isEmpty() const { return _data->isEmpty(); }
    fw::Value valueForDescKey(const QString& key) const { return _data->objectForKey(key); }

    // Drops every entry the other collection has with an equal value; answers the receiver.
    DebugDesc_Collection* reduceToDeltaWith(fw::Object* other);
    // One "key=value\r" line per entry, keys in ascending order.
    QString asDebugString() const;

private:
    void _reduceAboutKey(const QString& key, const fw::Value& value);
    fw::Ref<fw::Dictionary> _data = fw::Dictionary::create();
};

class DebugDesc {
public:
    static fw::Ref<DebugDesc_Collection> desc();
};
