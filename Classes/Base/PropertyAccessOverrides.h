#pragma once
// The part of the property access extensions that classes replace: typed reads by property
// key, the field editors' write entry and their two hooks. A class that answers them itself
// derives from this next to fw::Object; ObjectExt dispatches to it and otherwise answers the
// root object's defaults.

#include "Platform/Core/Array.h"

class PropertyAccessOverrides {
public:
    virtual ~PropertyAccessOverrides();

    virtual bool boolForPropertyKey(const QString& key);
    virtual int intForPropertyKey(const QString& key);
    virtual float floatForPropertyKey(const QString& key);
    virtual fw::Point pointForPropertyKey(const QString& key);
    virtual fw::Size sizeForPropertyKey(const QString& key);
    virtual fw::Rect rectForPropertyKey(const QString& key);
    virtual QString stringForPropertyKey(const QString& key);
    virtual fw::Value colorForPropertyKey(const QString& key);
    virtual QByteArray dataForPropertyKey(const QString& key);

    virtual void fiePutValue(const fw::Value& value, const QString& keyPath);
    virtual fw::Ref<fw::Array> keysForFieActiveUpdate();
    virtual bool fieldEditorIsActive(const QString& key);

private:
    fw::Object* self();
};
