#pragma once
// Key/value descriptions of rendering state that can be compared between two moments: each
// value is kept as text, and reduceToDeltaWith leaves only what changed.

#include "Classes/Base/IDebugDesc.h"
#include "Platform/Core/Dictionary.h"

class DebugDesc_Collection : public fw::Object, public IDebugDesc {
    FW_OBJECT(DebugDesc_Collection, fw::Object)
public:
    void addKey_stringValue(const QString& key, const QString& value) override;
    void addKey_intValue(const QString& key, int value) override;
    void addKey_floatValue(const QString& key, float value) override;
    void addKey_boolValue(const QString& key, bool value) override;
    void addKey_pointerValue(const QString& key, const void* value) override;
    // Another collection's entries; any other class is logged and adds nothing.
    void addKey_debugDesc(const QString& key, fw::Object* desc) override;

    QStringList keys() const override { return _data->allKeys(); }
    QStringList values() const override;
    bool isEmpty() const override { return _data->isEmpty(); }
    fw::Value valueForDescKey(const QString& key) const { return _data->objectForKey(key); }

    // Against another collection; any other class is logged and removes nothing.
    DebugDesc_Collection* reduceToDeltaWith(fw::Object* other) override;
    QString asDebugString() const override;

private:
    void _reduceAboutKey(const QString& key, const fw::Value& value);
    fw::Ref<fw::Dictionary> _data = fw::Dictionary::create();
};

class DebugDesc {
public:
    static fw::Ref<DebugDesc_Collection> desc();
};
