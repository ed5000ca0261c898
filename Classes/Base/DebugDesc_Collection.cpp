/*
 * Collects named values as text in one dictionary, so that two snapshots can be compared and
 * printed. The add methods turn each value into a string first; reduceToDeltaWith then drops the
 * entries that the other collection holds with an equal value, and asDebugString lists what is
 * left.
 */
#include "Classes/Base/DebugDesc_Collection.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(DebugDesc_Collection, fw::Object, fw::NotArchivable)

fw::Ref<DebugDesc_Collection> DebugDesc::desc()
{
    return fw::make<DebugDesc_Collection>();
}

void DebugDesc_Collection::addKey_stringValue(const QString& key, const QString& value)
{
    _data->setObject(value, key);
}

void DebugDesc_Collection::addKey_intValue(const QString& key, int value)
{
    _data->setObject(fw::format("%i", value), key);
}

void DebugDesc_Collection::addKey_floatValue(const QString& key, float value)
{
    // Six decimals are kept, so 0.1234561 and 0.1234564 both become "0.123456" and count as equal
    // in a comparison.
    _data->setObject(fw::format("%f", value), key);
}

void DebugDesc_Collection::addKey_boolValue(const QString& key, bool value)
{
    _data->setObject(value ? QStringLiteral("YES") : QStringLiteral("NO"), key);
}

void DebugDesc_Collection::addKey_pointerValue(const QString& key, const void* value)
{
    _data->setObject(fw::format("%p", value), key);
}

void DebugDesc_Collection::addKey_debugDesc(const QString& key, fw::Object* desc)
{
    if (!desc) {
        _data->setObject(QStringLiteral("NULL"), key);
        return;
    }
    auto* other = dynamic_cast<DebugDesc_Collection*>(desc);
    if (!other) {
        fw::logf("%s - %@ : %@", "-[DebugDesc_Collection addKey:debugDesc:]", "invalid class", desc->className());
        return;
    }
    fw::Ref<fw::Dictionary> entries = other->_data->copy();  // the other may be this one
    // Nested entries get a dotted prefix: with key "light", the other's "color" is stored as
    // "light.color".
    for (const auto& [k, v] : *entries)
        _data->setObject(v, fw::format("%@.%@", key, k));
}

QStringList DebugDesc_Collection::values() const
{
    QStringList out;
    for (const auto& [k, v] : *_data)
        out << v.toString();
    return out;
}

void DebugDesc_Collection::_reduceAboutKey(const QString& key, const fw::Value& value)
{
    fw::Value v = _data->objectForKey(key);
    // A key that only the other collection has is logged and does not appear in the delta.
    if (v.isNull()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[DebugDesc_Collection _reduceAboutKey:value:]", "v", key);
        return;
    }
    if (v == value)
        _data->removeObjectForKey(key);
}

DebugDesc_Collection* DebugDesc_Collection::reduceToDeltaWith(fw::Object* other)
{
    auto* o = dynamic_cast<DebugDesc_Collection*>(other);
    if (!o) {
        fw::logf("%s - %@ : %@", "-[DebugDesc_Collection reduceToDeltaWith:]", "invalid class",
                 other ? other->className() : QStringLiteral("(null)"));
        return this;
    }
    // Copied because other may be this collection, whose dictionary loses entries during the loop.
    fw::Ref<fw::Dictionary> entries = o->_data->copy();
    // Only the other's keys are visited, so keys found only here stay: {a=1, b=2, c=3} against
    // {a=1, b=5} leaves b=2 and c=3.
    for (const auto& [k, v] : *entries)
        _reduceAboutKey(k, v);
    return this;
}

QString DebugDesc_Collection::asDebugString() const
{
    QStringList sorted = _data->allKeys();
    // Sorting makes the text independent of the dictionary's own order, so two dumps can be
    // compared line by line.
    sorted.sort();
    QString out;
    for (const QString& k : sorted)
        out += fw::format("%@=%@\r", k, _data->objectForKey(k));
    return out;
}
