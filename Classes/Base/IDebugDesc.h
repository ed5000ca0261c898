#pragma once
// A key/value description of rendering state, compared between two moments to see what changed.
// The scene, material and GL code describe themselves through it.

#include "Platform/Core/Object.h"

#include <QtCore/QStringList>

class IDebugDesc {
public:
    virtual ~IDebugDesc() = default;

    virtual void addKey_stringValue(const QString& key, const QString& value) = 0;
    virtual void addKey_intValue(const QString& key, int value) = 0;
    virtual void addKey_floatValue(const QString& key, float value) = 0;
    virtual void addKey_boolValue(const QString& key, bool value) = 0;
    virtual void addKey_pointerValue(const QString& key, const void* value) = 0;
    // Every entry of another description under "<key>.<its key>"; "NULL" for none.
    virtual void addKey_debugDesc(const QString& key, fw::Object* desc) = 0;

    virtual QStringList keys() const = 0;
    virtual QStringList values() const = 0;
    virtual bool isEmpty() const = 0;
    // Drops every entry the other description has with an equal value; answers the receiver.
    virtual IDebugDesc* reduceToDeltaWith(fw::Object* other) = 0;
    // One "key=value\r" line per entry, keys in ascending order.
    virtual QString asDebugString() const = 0;
};
