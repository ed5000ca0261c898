#include "Platform/Archive/KeyedUnarchiver.h"

#include "Platform/Archive/Coding.h"
#include "Platform/Archive/KeyedArchiveKeys.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/PropertyList.h"
#include "Platform/Archive/PropertyListUID.h"
#include "Platform/Archive/StackGuard.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Set.h"

#include <cmath>

namespace fw {

FW_DEFINE_CLASS(KeyedUnarchiver, Object, NotArchivable)

namespace K = KeyedArchiveKeys;

namespace {
// A hard bound for threads whose stack size cannot be found.
constexpr size_t MaximumNesting = 100000;

PropertyListUID* asUID(const Value& v) { return v.as<PropertyListUID>(); }
}  // namespace

KeyedUnarchiver::KeyedUnarchiver() = default;
KeyedUnarchiver::~KeyedUnarchiver() = default;

void KeyedUnarchiver::failWithError(const QString& message)
{
    if (error_.isEmpty()) {
        error_ = message;
        logf("KeyedUnarchiver - %@", message);
    }
}

bool KeyedUnarchiver::initForReadingWithData(const QByteArray& data)
{
    QString message;
    const Value plist = PropertyList::isBinaryData(data) ? PropertyList::readBinary(data, &message)
                                                         : PropertyList::readXML(data, &message);
    if (plist.isNull()) {
        failWithError(QStringLiteral("not a keyed archive: %1").arg(message));
        return false;
    }
    Dictionary* root = plist.toDictionary();
    if (!root) {
        failWithError(QStringLiteral("not a keyed archive: the property list is not a dictionary"));
        return false;
    }
    const Value version = root->objectForKey(K::Version);
    if (!version.is(Value::Type::Integer) || version.toInt() != KeyedArchiver::Version) {
        failWithError(QStringLiteral("not a keyed archive: \"$version\" is %1, not %2")
                          .arg(version.description()).arg(KeyedArchiver::Version));
        return false;
    }
    if (!root->objectForKey(K::Archiver).isString()) {
        failWithError(QStringLiteral("not a keyed archive: \"$archiver\" is missing"));
        return false;
    }
    Dictionary* top = root->objectForKey(K::Top).toDictionary();
    Array* objects = root->objectForKey(K::Objects).toArray();
    if (!top || !objects || objects->isEmpty() || objects->objectAtIndex(0) != Value(K::Null)) {
        failWithError(QStringLiteral("not a keyed archive: \"$top\" or \"$objects\" is missing or malformed"));
        return false;
    }
    top_ = Ref<Dictionary>(top);
    current_ = top;
    objects_ = objects->values();
    decoded_.assign(objects_.size(), Value());
    state_.assign(objects_.size(), State::Unread);
    return true;
}

Value KeyedUnarchiver::unarchiveObjectWithData(const QByteArray& data, QString* error)
{
    auto coder = make<KeyedUnarchiver>();
    Value v;
    if (coder->initForReadingWithData(data))
        v = coder->decodeObjectForKey(KeyedArchiver::RootKey);
    coder->finishDecoding();
    if (error)
        *error = coder->error();
    return coder->hasFailed() ? Value() : v;
}

Ref<Object> KeyedUnarchiver::unarchivedObjectOfClass(const Class& cls, const QByteArray& data, QString* error)
{
    auto coder = make<KeyedUnarchiver>();
    Ref<Object> v;
    if (coder->initForReadingWithData(data))
        v = coder->decodeObjectOfClass(cls, KeyedArchiver::RootKey);
    coder->finishDecoding();
    if (error)
        *error = coder->error();
    return coder->hasFailed() ? Ref<Object>() : v;
}

bool KeyedUnarchiver::usable()
{
    if (hasFailed())
        return false;
    if (!current_) {
        failWithError(QStringLiteral("decoding from an unarchiver that holds no archive"));
        return false;
    }
    return true;
}

Value KeyedUnarchiver::raw(const QString& key) const { return current_ ? current_->objectForKey(key) : Value(); }

bool KeyedUnarchiver::containsValueForKey(const QString& key) const { return !hasFailed() && current_ && current_->containsKey(key); }

Value KeyedUnarchiver::decodeReference(const Value& ref, const QString& key)
{
    if (ref.isNull())
        return {};
    PropertyListUID* uid = asUID(ref);
    if (!uid) {
        failWithError(QStringLiteral("the value for key '%1' is not an object reference").arg(key));
        return {};
    }
    return decodeEntry(uid->value());
}

Value KeyedUnarchiver::decodeObjectForKey(const QString& key)
{
    if (!usable())
        return {};
    Value v = decodeReference(raw(key), key);
    return hasFailed() ? Value() : v;
}

bool KeyedUnarchiver::checkClass(const Value& v, const Class& cls, const QString& key)
{
    if (v.isNull())
        return true;
    if (!v.isObject() || !v.toObject()->isKindOfClass(cls)) {
        failWithError(QStringLiteral("the value for key '%1' is %2, not an object of class %3")
                          .arg(key, v.isObject() ? QStringLiteral("of class ") + v.toObject()->className()
                                                 : QStringLiteral("a ") + QString::fromLatin1(Value::typeName(v.type())),
                               cls.name()));
        return false;
    }
    return true;
}

Ref<Object> KeyedUnarchiver::decodeObjectOfClass(const Class& cls, const QString& key)
{
    Value v = decodeObjectForKey(key);
    return checkClass(v, cls, key) ? v.objectRef() : Ref<Object>();
}

Ref<Array> KeyedUnarchiver::decodeArrayForKey(const QString& key)
{
    return ref_cast<Array>(decodeObjectOfClass(Array::staticClass(), key));
}

Ref<Array> KeyedUnarchiver::decodeArrayOfObjectsOfClass(const Class& cls, const QString& key)
{
    Ref<Array> a = decodeArrayForKey(key);
    if (a)
        for (const Value& e : *a) {
            if (e.isNull()) {
                failWithError(QStringLiteral("the array for key '%1' holds a null element").arg(key));
                return {};
            }
            if (!checkClass(e, cls, key))
                return {};
        }
    return a;
}

Ref<Dictionary> KeyedUnarchiver::decodeDictionaryForKey(const QString& key)
{
    return ref_cast<Dictionary>(decodeObjectOfClass(Dictionary::staticClass(), key));
}

Ref<Dictionary> KeyedUnarchiver::decodeDictionaryWithObjectsOfClass(const Class& cls, const QString& key)
{
    Ref<Dictionary> d = decodeDictionaryForKey(key);
    if (d)
        for (const auto& [k, e] : *d)
            if (!checkClass(e, cls, key))
                return {};
    return d;
}

QString KeyedUnarchiver::textForKey(const QString& key, const char* what)
{
    if (!usable())
        return {};
    Value v = raw(key);
    if (asUID(v))
        v = decodeReference(v, key);
    if (v.isNull() || v.isString())
        return v.toString();
    failWithError(QStringLiteral("the value for key '%1' is a %2, not %3")
                      .arg(key, QString::fromLatin1(Value::typeName(v.type())), QString::fromLatin1(what)));
    return {};
}

QString KeyedUnarchiver::decodeStringForKey(const QString& key) { return textForKey(key, "a string"); }

QByteArray KeyedUnarchiver::decodeDataForKey(const QString& key)
{
    if (!usable())
        return {};
    Value v = raw(key);
    if (asUID(v))
        v = decodeReference(v, key);
    if (v.isNull() || v.is(Value::Type::Data))
        return v.toData();
    failWithError(QStringLiteral("the value for key '%1' is a %2, not data").arg(key, QString::fromLatin1(Value::typeName(v.type()))));
    return {};
}

bool KeyedUnarchiver::numberForKey(const QString& key, Value& out)
{
    if (!usable())
        return false;
    out = raw(key);
    if (out.isNull())
        return false;
    if (out.isNumber())
        return true;
    failWithError(QStringLiteral("the value for key '%1' is a %2, not a number").arg(key, QString::fromLatin1(Value::typeName(out.type()))));
    return false;
}

bool KeyedUnarchiver::decodeBoolForKey(const QString& key)
{
    Value v;
    return numberForKey(key, v) && v.toBool();
}

qint64 KeyedUnarchiver::decodeInt64ForKey(const QString& key)
{
    Value v;
    if (!numberForKey(key, v))
        return 0;
    if (v.is(Value::Type::Double)) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) {
            failWithError(QStringLiteral("the value for key '%1' does not fit a 64-bit integer").arg(key));
            return 0;
        }
        return qint64(d);
    }
    return v.toInt();
}

qint32 KeyedUnarchiver::decodeInt32ForKey(const QString& key)
{
    const qint64 v = decodeInt64ForKey(key);
    if (v < INT32_MIN || v > INT32_MAX) {
        failWithError(QStringLiteral("the value for key '%1' does not fit a 32-bit integer").arg(key));
        return 0;
    }
    return qint32(v);
}

double KeyedUnarchiver::decodeDoubleForKey(const QString& key)
{
    Value v;
    return numberForKey(key, v) ? v.toDouble() : 0.0;
}

float KeyedUnarchiver::decodeFloatForKey(const QString& key) { return float(decodeDoubleForKey(key)); }

Point KeyedUnarchiver::decodePointForKey(const QString& key) { return pointFromString(textForKey(key, "a point")); }
Size KeyedUnarchiver::decodeSizeForKey(const QString& key) { return sizeFromString(textForKey(key, "a size")); }
Rect KeyedUnarchiver::decodeRectForKey(const QString& key) { return rectFromString(textForKey(key, "a rect")); }

bool KeyedUnarchiver::decodeRefs(const Value& refs, std::vector<Value>& out, const QString& what)
{
    Array* a = refs.toArray();
    if (!a) {
        failWithError(QStringLiteral("the %1 of an archived collection are missing").arg(what));
        return false;
    }
    out.reserve(size_t(a->count()));
    for (const Value& r : *a) {
        if (!asUID(r)) {
            failWithError(QStringLiteral("the %1 of an archived collection are not object references").arg(what));
            return false;
        }
        out.push_back(decodeEntry(asUID(r)->value()));
        if (hasFailed())
            return false;
    }
    return true;
}

Value KeyedUnarchiver::decodeBoxed(const QString& className, Dictionary* entry, quint64 index)
{
    if (className == K::ColorClass) {
        Array* c = entry->objectForKey(K::Components).toArray();
        const Value space = entry->objectForKey(K::Space);
        bool ok = c && c->count() == 4 && space.is(Value::Type::Integer) && space.toInt() >= 0 && space.toInt() <= 2;
        for (qint64 i = 0; ok && i < 4; ++i)
            ok = c->objectAtIndex(i).isNumber();
        if (!ok) {
            failWithError(QStringLiteral("archived colour %1 is malformed").arg(index));
            return {};
        }
        return Color((*c)[0].toDouble(), (*c)[1].toDouble(), (*c)[2].toDouble(), (*c)[3].toDouble(), Color::Space(space.toInt()));
    }
    const Value text = entry->objectForKey(K::Text);
    if (!text.isString()) {
        failWithError(QStringLiteral("archived %1 %2 has no text").arg(className).arg(index));
        return {};
    }
    if (className == K::PointClass)
        return pointFromString(text.toString());
    if (className == K::SizeClass)
        return sizeFromString(text.toString());
    if (className == K::RectClass)
        return rectFromString(text.toString());
    return rangeFromString(text.toString());
}

Value KeyedUnarchiver::decodeEntry(quint64 index)
{
    if (hasFailed())
        return {};
    if (index >= objects_.size()) {
        failWithError(QStringLiteral("object reference %1 is out of range (%2 objects)").arg(index).arg(objects_.size()));
        return {};
    }
    if (index == 0)
        return {};
    const size_t i = size_t(index);
    if (state_[i] == State::Read)
        return decoded_[i];
    if (state_[i] == State::Reading) {
        // A reference back to an entry still being read. Objects that decode themselves may
        // be referred to (cycles of the object graph); a collection only when the way back
        // runs through such an object, otherwise it would contain itself.
        bool throughObject = false;
        for (size_t s = stack_.size(); s-- > 0;) {
            if (stackIsObject_[s]) {
                throughObject = true;
                break;
            }
            if (stack_[s] == index)
                break;
        }
        if (!throughObject) {
            failWithError(QStringLiteral("archived collection %1 contains itself").arg(index));
            return {};
        }
        return decoded_[i];
    }

    const Value& e = objects_[i];
    Dictionary* entry = e.toDictionary();
    if (!entry) {
        if (!e.isObject()) {  // strings, numbers, data and dates stand for themselves
            state_[i] = State::Read;
            decoded_[i] = e;
            return e;
        }
        failWithError(QStringLiteral("archived object %1 is not an object description").arg(index));
        return {};
    }
    PropertyListUID* classRef = asUID(entry->objectForKey(K::ClassRef));
    Dictionary* classEntry = classRef && classRef->value() < objects_.size() ? objects_[size_t(classRef->value())].toDictionary() : nullptr;
    const Value classNameValue = classEntry ? classEntry->objectForKey(K::ClassName) : Value();
    if (!classNameValue.isString()) {
        failWithError(QStringLiteral("archived object %1 has no valid class description").arg(index));
        return {};
    }
    const QString className = classNameValue.toString();
    if (className == K::PointClass || className == K::SizeClass || className == K::RectClass
        || className == K::RangeClass || className == K::ColorClass) {
        Value v = decodeBoxed(className, entry, index);
        state_[i] = State::Read;
        decoded_[i] = v;
        return v;
    }

    if (stack_.size() >= MaximumNesting || StackGuard::isNearlyExhausted()) {
        failWithError(QStringLiteral("the archive is nested too deeply (%1 levels)").arg(stack_.size()));
        return {};
    }

    const bool isArray = className == Array::staticClass().name();
    const bool isSet = className == Set::staticClass().name();
    const bool isDictionary = className == Dictionary::staticClass().name();
    Ref<Object> object;
    Coding* coding = nullptr;
    if (isArray) {
        object = make<Array>();
    } else if (isSet) {
        object = make<Set>();
    } else if (isDictionary) {
        object = make<Dictionary>();
    } else {
        const Class* cls = Class::classNamed(className);
        if (!cls) {
            failWithError(QStringLiteral("archived object %1 is of unknown class '%2'").arg(index).arg(className));
            return {};
        }
        if (!cls->isArchivable() || !cls->canCreate()) {
            failWithError(QStringLiteral("archived object %1 is of class '%2', which cannot be decoded").arg(index).arg(className));
            return {};
        }
        object = cls->createInstance();
        coding = dynamic_cast<Coding*>(object.get());
        if (!coding) {
            failWithError(QStringLiteral("archived object %1 is of class '%2', which cannot be decoded").arg(index).arg(className));
            return {};
        }
    }

    state_[i] = State::Reading;
    decoded_[i] = object;
    stack_.push_back(index);
    stackIsObject_.push_back(coding != nullptr);
    if (coding) {
        Dictionary* outer = current_;
        current_ = entry;
        const bool ok = coding->initWithCoder(*this);
        current_ = outer;
        if (!ok)
            failWithError(QStringLiteral("archived object %1 of class '%2' could not be initialised").arg(index).arg(className));
    } else {
        std::vector<Value> items;
        if (decodeRefs(entry->objectForKey(K::Items), items, QStringLiteral("elements"))) {
            if (isDictionary) {
                std::vector<Value> keys;
                auto* dict = static_cast<Dictionary*>(object.get());
                if (decodeRefs(entry->objectForKey(K::Keys), keys, QStringLiteral("keys"))) {
                    if (keys.size() != items.size())
                        failWithError(QStringLiteral("archived dictionary %1 has %2 keys for %3 values").arg(index).arg(keys.size()).arg(items.size()));
                    for (size_t k = 0; !hasFailed() && k < keys.size(); ++k) {
                        if (!keys[k].isString())
                            failWithError(QStringLiteral("archived dictionary %1 has a key that is not a string").arg(index));
                        else
                            dict->setObject(items[k], keys[k].toString());
                    }
                }
            } else if (isSet) {
                for (const Value& v : items)
                    static_cast<Set*>(object.get())->addObject(v);
            } else {
                for (Value& v : items)
                    static_cast<Array*>(object.get())->addObject(v);
            }
        }
    }
    stack_.pop_back();
    stackIsObject_.pop_back();
    if (hasFailed())
        return {};
    state_[i] = State::Read;
    return object;
}

}  // namespace fw
