/*
 * Rebuilds a graph of values from a keyed archive, resolving references by index into its entry
 * table. initForReadingWithData checks the outer structure and must succeed before anything is
 * decoded. decodeObjectForKey then follows a reference through decodeEntry, which makes the object
 * and has readObject fill it; during an object's initWithCoder, current_ points to that object's
 * entry, so its decode calls see its own keys. Objects deep in a chain are made at once but read
 * later from pending_. The first failure makes the whole read fail, and finishDecoding then
 * empties the collections built so far.
 */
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

#include <QtCore/QSet>
#include <cmath>
#include <limits>

namespace fw {

FW_DEFINE_CLASS(KeyedUnarchiver, Object, NotArchivable)

namespace K = KeyedArchiveKeys;

namespace {
// Null for anything that is not a reference; callers use that as the test.
PropertyListUID* asUID(const Value& v) { return v.as<PropertyListUID>(); }
}  // namespace

KeyedUnarchiver::KeyedUnarchiver() = default;
KeyedUnarchiver::~KeyedUnarchiver() = default;

void KeyedUnarchiver::failWithError(const QString& message)
{
    // The first failure is the cause and is kept; those that follow from it are dropped.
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
    // The number must be a signed integer equal to KeyedArchiver::Version; a double of the same
    // value is refused.
    if (!version.is(Value::Type::Integer) || version.isUnsigned() || version.toInt() != KeyedArchiver::Version) {
        // Only a number is quoted: a crafted collection could describe at any length.
        const QString found = version.isNumber()   ? version.description()
                              : version.isObject() ? QStringLiteral("an object of class ") + version.toObject()->className()
                                                   : QStringLiteral("a ") + QString::fromLatin1(Value::typeName(version.type()));
        failWithError(QStringLiteral("not a keyed archive: \"$version\" is %1, not %2").arg(found).arg(KeyedArchiver::Version));
        return false;
    }
    if (!root->objectForKey(K::Archiver).isString()) {
        failWithError(QStringLiteral("not a keyed archive: \"$archiver\" is missing"));
        return false;
    }
    Dictionary* top = root->objectForKey(K::Top).toDictionary();
    Array* objects = root->objectForKey(K::Objects).toArray();
    // Entry 0 has to be the null marker because decodeEntry answers null for index 0 without
    // looking at the table.
    if (!top || !objects || objects->isEmpty() || objects->objectAtIndex(0) != Value(K::Null)) {
        failWithError(QStringLiteral("not a keyed archive: \"$top\" or \"$objects\" is missing or malformed"));
        return false;
    }
    // top_ keeps the dictionary alive for current_, which is a plain pointer.
    top_ = Ref<Dictionary>(top);
    current_ = top;
    objects_ = objects->values();
    // decoded_ and state_ run parallel to objects_: one index finds the stored entry, the value
    // made from it and how far its reading has come.
    decoded_.assign(objects_.size(), Value());
    state_.assign(objects_.size(), State::Unread);
    return true;
}

void KeyedUnarchiver::finishDecoding()
{
    // Reading what is left can still fail, so the failure test comes after it.
    readPending(0);
    finished_ = true;
    if (!hasFailed())
        return;
    // After a failure, collections may be half filled and may hold objects that refer back to
    // them. Emptying them cuts those links.
    for (const Value& v : decoded_) {
        Object* o = v.toObject();
        if (auto* a = dynamic_cast<Array*>(o))
            a->removeAllObjects();
        else if (auto* d = dynamic_cast<Dictionary*>(o))
            d->removeAllObjects();
        else if (auto* s = dynamic_cast<Set*>(o))
            s->removeAllObjects();
    }
}

Value KeyedUnarchiver::unarchiveObjectWithData(const QByteArray& data, QString* error)
{
    auto coder = make<KeyedUnarchiver>();
    Value v;
    if (coder->initForReadingWithData(data))
        v = coder->decodeObjectForKey(KeyedArchiver::RootKey);
    // Runs even when the data was refused. The error and the result are taken only afterwards, so
    // a late failure also turns the result into null.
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
    // After a failure each decode call that asks here gives its empty value, so an initWithCoder
    // may run on to its end without checking after every key.
    if (hasFailed())
        return false;
    if (!current_) {
        failWithError(QStringLiteral("decoding from an unarchiver that holds no archive"));
        return false;
    }
    return true;
}

// The value as stored under the key; a reference is not followed.
Value KeyedUnarchiver::raw(const QString& key) const { return current_ ? current_->objectForKey(key) : Value(); }

// Tells a missing key from a stored null: a null written by encodeObject is a reference to index
// 0, so its key is present although it decodes to null.
bool KeyedUnarchiver::containsValueForKey(const QString& key) const { return !hasFailed() && current_ && current_->containsKey(key); }

Value KeyedUnarchiver::decodeReference(const Value& ref, const QString& key)
{
    // A missing key reads as null and is no failure. A plain value stored directly under the key,
    // such as a number, is one.
    if (ref.isNull())
        return {};
    PropertyListUID* uid = asUID(ref);
    if (!uid) {
        failWithError(QStringLiteral("the value for key '%1' is not an object reference").arg(key));
        return {};
    }
    return decodeEntry(uid->value());
}

bool KeyedUnarchiver::shallow() const
{
    // stack_ holds the entries now being read, collections included, so its size is the nesting
    // depth. With nothing being read the answer is always yes, and that outermost call empties the
    // work list.
    return stack_.empty() || (stack_.size() < ShallowNesting && StackGuard::remainingStack() >= 4 * StackGuard::Reserve);
}

Value KeyedUnarchiver::decodeObjectForKey(const QString& key)
{
    if (!usable())
        return {};
    // Taken before decoding, as is the mark. If three objects were waiting and this call adds two,
    // only those two are read here. A call that is too deep leaves its objects to a shallower one,
    // so initWithCoder may receive an object that is not yet initialised and should just keep it.
    const bool completes = shallow();
    const size_t mark = pending_.size();
    Value v = decodeReference(raw(key), key);
    if (completes)
        readPending(mark);
    return hasFailed() ? Value() : v;
}

void KeyedUnarchiver::readPending(size_t mark)
{
    // A loop, not recursion: what the objects read here defer lands above the mark again.
    while (pending_.size() > mark && !hasFailed()) {
        // The newest is taken first. Its entry is looked up again by index, and the object itself
        // is held by decoded_.
        const Deferred next = pending_.back();
        pending_.pop_back();
        readObject(next.index, objects_[size_t(next.index)].toDictionary(), next.coding);
    }
}

bool KeyedUnarchiver::checkClass(const Value& v, const Class& cls, const QString& key)
{
    // Null passes for any class; callers that need a value must test for it themselves.
    if (v.isNull())
        return true;
    // Only the class is looked at, so this also works for an object that is made but still waiting
    // to be read.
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
    // The class has been checked by then, so the cast yields null only where the value was null.
    return ref_cast<Array>(decodeObjectOfClass(Array::staticClass(), key));
}

Ref<Array> KeyedUnarchiver::decodeArrayOfObjectsOfClass(const Class& cls, const QString& key)
{
    Ref<Array> a = decodeArrayForKey(key);
    if (a)
        for (const Value& e : *a) {
            // Tested separately because checkClass would let null through. One bad element loses
            // the whole array, not just itself.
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
    // Null values pass here, unlike in the array form. The message names the key of the
    // dictionary, not the key inside it.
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
    // encodeString stores a reference and encodePoint stores the text itself, so both forms are
    // accepted. The text in "what" only serves the message.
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
    // encodeData stores the bytes under the key, while encodeObject with a data value stores a
    // reference; either can be read.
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
    // Numbers are expected directly under the key, as the scalar encode calls write them;
    // references are not followed. A missing key answers false without failing, and callers then
    // use zero or false.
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
    if (v.isUnsigned()) {
        failWithError(QStringLiteral("the value for key '%1' does not fit a 64-bit integer").arg(key));
        return 0;
    }
    if (v.is(Value::Type::Double)) {
        const double d = v.toDouble();
        // The limit is 2 to the power 63. Its negative is still a valid qint64 and is let in,
        // while the positive value is one too large and is refused. NaN and infinity go first,
        // since converting them would be undefined.
        if (!std::isfinite(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) {
            failWithError(QStringLiteral("the value for key '%1' does not fit a 64-bit integer").arg(key));
            return 0;
        }
        // The fraction is cut off towards zero: 3.7 gives 3 and -3.7 gives -3.
        return qint64(d);
    }
    return v.toInt();
}

qint32 KeyedUnarchiver::decodeInt32ForKey(const QString& key)
{
    const qint64 v = decodeInt64ForKey(key);
    // 2147483647 passes and 2147483648 fails. If the 64-bit read failed, v is 0 and no second
    // error arises.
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

float KeyedUnarchiver::decodeFloatForKey(const QString& key)
{
    const double d = decodeDoubleForKey(key);
    // Beyond the float range the conversion would be undefined; such values read as infinite.
    if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    // NaN and values already infinite skip the test above and keep their kind in the conversion.
    return float(d);
}

Point KeyedUnarchiver::decodePointForKey(const QString& key) { return pointFromString(textForKey(key, "a point")); }
Size KeyedUnarchiver::decodeSizeForKey(const QString& key) { return sizeFromString(textForKey(key, "a size")); }
Rect KeyedUnarchiver::decodeRectForKey(const QString& key) { return rectFromString(textForKey(key, "a rect")); }

Value KeyedUnarchiver::decodeBoxed(const QString& className, Dictionary* entry, quint64 index)
{
    if (className == K::ColorClass) {
        Array* c = entry->objectForKey(K::Components).toArray();
        const Value space = entry->objectForKey(K::Space);
        // The order matters: the count is tested only when the array exists, and the elements
        // below only when there are four. The space is limited to 0 to 2 before it is cast to the
        // enumeration.
        bool ok = c && c->count() == 4 && space.is(Value::Type::Integer) && space.toInt() >= 0 && space.toInt() <= 2;
        for (qint64 i = 0; ok && i < 4; ++i)
            ok = c->objectAtIndex(i).isNumber();
        if (!ok) {
            failWithError(QStringLiteral("archived colour %1 is malformed").arg(index));
            return {};
        }
        return Color((*c)[0].toDouble(), (*c)[1].toDouble(), (*c)[2].toDouble(), (*c)[3].toDouble(), Color::Space(space.toInt()));
    }
    // The other boxed kinds carry their value as text, and its absence is reported before the
    // class name is looked at.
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
    if (className == K::RangeClass)
        return rangeFromString(text.toString());
    // Any other name starting with "fw." ends here, because decodeEntry sends them all to this
    // method.
    failWithError(QStringLiteral("archived object %1 is of unknown class '%2'").arg(index).arg(className));
    return {};
}

// The decoding of nested entries recurses; the functions on that path keep small frames and
// build their messages in failEntry, so that deep (legitimate) graphs fit the stack.
void KeyedUnarchiver::failEntry(const char* message, quint64 index, const QString* name, qint64 a, qint64 b)
{
    // Callers pass a plain literal, so the strings are built in this frame and not in theirs. With
    // index 7, a = 2 and b = 3, "archived dictionary %index has %a keys for %b values" reads
    // "archived dictionary 7 has 2 keys for 3 values".
    QString text = QString::fromLatin1(message);
    text.replace(QLatin1String("%index"), QString::number(index));
    if (name)
        text.replace(QLatin1String("%name"), *name);
    text.replace(QLatin1String("%a"), QString::number(a));
    text.replace(QLatin1String("%b"), QString::number(b));
    failWithError(text);
}

bool KeyedUnarchiver::decodeRefs(const Value& refs, std::vector<Value>& out, quint64 index)
{
    Array* a = refs.toArray();
    // An empty collection still needs its list; a missing one is a failure.
    if (!a) {
        failEntry("the contents of archived collection %index are missing", index);
        return false;
    }
    out.reserve(size_t(a->count()));
    for (const Value& r : *a) {
        PropertyListUID* uid = asUID(r);
        if (!uid) {
            failEntry("the contents of archived collection %index are not object references", index);
            return false;
        }
        // A reference to index 0 adds a null and is not skipped, so positions stay aligned between
        // keys and items.
        out.push_back(decodeEntry(uid->value()));
        // A null from decodeEntry may be a real null or a failure; only this test tells them
        // apart.
        if (hasFailed())
            return false;
    }
    return true;
}

bool KeyedUnarchiver::backReferenceAllowed(quint64 index) const
{
    // Objects that decode themselves may be referred to while they are read (cycles of the
    // object graph); a collection only when the way back runs through such an object,
    // otherwise it would contain itself.
    for (size_t s = stack_.size(); s-- > 0;) {
        // The walk goes from the innermost entry outwards. With collection 5 holding object 7, a
        // reference back to 5 meets 7 first and is allowed. With collection 5 holding collection
        // 6, it passes 6, reaches 5 and is refused.
        if (stackIsObject_[s])
            return true;
        if (stack_[s] == index)
            return false;
    }
    return false;
}

bool KeyedUnarchiver::classNameOf(Dictionary* entry, quint64 index, QString& name)
{
    PropertyListUID* classRef = asUID(entry->objectForKey(K::ClassRef));
    const quint64 classIndex = classRef ? classRef->value() : 0;
    auto known = classNames_.constFind(classIndex);
    // A class description is checked once and its name remembered by index. classRef is tested
    // too, because a missing reference also gives index 0.
    if (classRef && known != classNames_.constEnd()) {
        name = known.value();
        return true;
    }
    Dictionary* classEntry = classRef && classIndex < objects_.size() ? objects_[size_t(classIndex)].toDictionary() : nullptr;
    const Value value = classEntry ? classEntry->objectForKey(K::ClassName) : Value();
    if (!value.isString()) {
        failEntry("archived object %index has no valid class description", index);
        return false;
    }
    // The class chain: the class and its superclasses by name, each once.
    Array* chain = classEntry->objectForKey(K::Classes).toArray();
    bool valid = chain && !chain->isEmpty();
    QSet<QString> seen;
    // Checks only the form of the chain: ["B", "A"] passes, while ["B", "B"], an empty list or a
    // number in it fails. The object is made from the class name alone.
    for (qint64 c = 0; valid && c < chain->count(); ++c) {
        const Value& link = chain->objectAtIndex(c);
        valid = link.isString() && !seen.contains(link.toString());
        if (valid)
            seen.insert(link.toString());
    }
    if (!valid) {
        failEntry("archived object %index has a class description whose class chain is not a list of distinct class names", index);
        return false;
    }
    name = value.toString();
    classNames_.insert(classIndex, name);
    return true;
}

Ref<Object> KeyedUnarchiver::makeObject(const QString& className, quint64 index, Coding*& coding)
{
    // Stays null for the three collections, which tells readObject to fill the object itself
    // instead of calling initWithCoder.
    coding = nullptr;
    if (className == Array::staticClass().name())
        return make<Array>();
    if (className == Set::staticClass().name())
        return make<Set>();
    if (className == Dictionary::staticClass().name())
        return make<Dictionary>();
    const Class* cls = Class::classNamed(className);
    if (!cls) {
        failEntry("archived object %index is of unknown class '%name'", index, &className);
        return {};
    }
    Ref<Object> object;
    // An instance is made only if the class is archivable and can be created. Otherwise object
    // stays null, the cast below gives null as well, and both cases end in the same error.
    if (cls->isArchivable() && cls->canCreate())
        object = cls->createInstance();
    // A second view of the same object that owns nothing; it is valid only while decoded_ keeps
    // the object.
    coding = dynamic_cast<Coding*>(object.get());
    if (!coding) {
        failEntry("archived object %index is of class '%name', which cannot be decoded", index, &className);
        return {};
    }
    return object;
}

void KeyedUnarchiver::fillCollection(Object* object, Dictionary* entry, quint64 index)
{
    // The contents are gathered first, so whoever reaches this collection through a cycle
    // meanwhile gets the right object, but still empty.
    std::vector<Value> items;
    if (!decodeRefs(entry->objectForKey(K::Items), items, index))
        return;
    if (auto* array = dynamic_cast<Array*>(object)) {
        for (Value& v : items)
            array->addObject(v);
        return;
    }
    if (auto* set = dynamic_cast<Set*>(object)) {
        for (const Value& v : items)
            set->addObject(v);
        return;
    }
    auto* dict = static_cast<Dictionary*>(object);
    std::vector<Value> keys;
    if (!decodeRefs(entry->objectForKey(K::Keys), keys, index))
        return;
    // Pairs are formed by position, so the counts must agree: two keys for three values is a
    // failure.
    if (keys.size() != items.size()) {
        failEntry("archived dictionary %index has %a keys for %b values", index, nullptr, qint64(keys.size()), qint64(items.size()));
        return;
    }
    for (size_t k = 0; k < keys.size(); ++k) {
        // Found while filling, so earlier pairs may already be in the dictionary; finishDecoding
        // removes them after the failure.
        if (!keys[k].isString()) {
            failEntry("archived dictionary %index has a key that is not a string", index);
            return;
        }
        dict->setObject(items[k], keys[k].toString());
    }
}

Value KeyedUnarchiver::decodeEntry(quint64 index)
{
    if (hasFailed())
        return {};
    if (index >= objects_.size()) {
        failEntry("object reference %index is out of range (%a objects)", index, nullptr, qint64(objects_.size()));
        return {};
    }
    if (index == 0)
        return {};
    const size_t i = size_t(index);
    // Repeated references get the same object, which preserves sharing. A pending one is handed
    // out before it has been read.
    if (state_[i] == State::Read || state_[i] == State::Pending)
        return decoded_[i];
    if (state_[i] == State::Reading) {
        // The entry is still being read further out, so this reference closes a cycle.
        if (!backReferenceAllowed(index)) {
            failEntry("archived collection %index contains itself", index);
            return {};
        }
        return decoded_[i];
    }
    Dictionary* entry = objects_[i].toDictionary();
    if (!entry) {
        // Collections are archived as dictionaries with a class, so a bare array or a stray
        // reference in the table is refused.
        if (objects_[i].isObject()) {
            failEntry("archived object %index is not an object description", index);
            return {};
        }
        state_[i] = State::Read;  // strings, numbers, data and dates stand for themselves
        decoded_[i] = objects_[i];
        return decoded_[i];
    }
    QString className;
    if (!classNameOf(entry, index, className))
        return {};
    // Boxed values refer to no other entry except their class, so they are complete at once and
    // need neither the stack nor the work list.
    if (className.startsWith(QLatin1String("fw."))) {
        decoded_[i] = decodeBoxed(className, entry, index);
        state_[i] = State::Read;
        return hasFailed() ? Value() : decoded_[i];
    }
    Coding* coding = nullptr;
    // Collections are never deferred. Their nesting really recurses, which is why the limit
    // further down is needed.
    if (className != Array::staticClass().name() && className != Set::staticClass().name()
        && className != Dictionary::staticClass().name() && !shallow()) {
        // Deep in a chain of objects: made now, read from the work list.
        Ref<Object> object = makeObject(className, index, coding);
        if (!object)
            return {};
        // From now on other references receive this object, and no second one is made or queued.
        state_[i] = State::Pending;
        decoded_[i] = object;
        pending_.push_back({index, coding});
        return object;
    }
    if (stack_.size() >= MaximumNesting || StackGuard::isNearlyExhausted()) {
        failEntry("the archive is nested too deeply (%a levels)", index, nullptr, qint64(stack_.size()));
        return {};
    }
    Ref<Object> object = makeObject(className, index, coding);
    if (!object)
        return {};
    // Must be stored before reading: readObject takes the object from here, and so do references
    // that lead back to it.
    decoded_[i] = object;
    readObject(index, entry, coding);
    return hasFailed() ? Value() : decoded_[i];
}

void KeyedUnarchiver::readObject(quint64 index, Dictionary* entry, Coding* coding)
{
    const size_t i = size_t(index);
    Object* object = decoded_[i].toObject();
    state_[i] = State::Reading;
    stack_.push_back(index);
    // Kept in step with stack_; backReferenceAllowed reads both by the same position.
    stackIsObject_.push_back(coding != nullptr);
    if (coding) {
        // The decode calls made by initWithCoder look in current_, so it is switched to this entry
        // and put back before anything else happens, whether the object could be read or not.
        Dictionary* outer = current_;
        current_ = entry;
        const bool ok = coding->initWithCoder(*this);
        current_ = outer;
        // A false answer fails the whole archive. If the object had already reported an error of
        // its own, that earlier message is the one kept.
        if (!ok) {
            const QString className = object->className();
            failEntry("archived object %index of class '%name' could not be initialised", index, &className);
        }
    } else {
        fillCollection(object, entry, index);
    }
    // Popped after a failure too, so the two stacks always match the calls still running.
    stack_.pop_back();
    stackIsObject_.pop_back();
    // A failed entry keeps the state Reading, so it never passes for complete.
    if (!hasFailed())
        state_[i] = State::Read;
}

}  // namespace fw
