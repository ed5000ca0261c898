/*
 * Flattens a graph of values into one table of entries that refer to each other by index, and
 * stores it as a binary property list. encodeObject gets an index from uidFor and puts the
 * reference into the dictionary current_ points to: the top level, or the entry of the object
 * whose encodeWithCoder is running. Objects nested too deeply wait in pending_ until a shallower
 * encodeObject or finishEncoding writes them. The first failure is kept and leaves the archive
 * without data.
 */
#include "Platform/Archive/KeyedArchiver.h"

#include "Platform/Archive/Coding.h"
#include "Platform/Archive/KeyedArchiveKeys.h"
#include "Platform/Archive/PropertyList.h"
#include "Platform/Archive/PropertyListUID.h"
#include "Platform/Archive/StackGuard.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Set.h"

namespace fw {

FW_DEFINE_CLASS(KeyedArchiver, Object, NotArchivable)

namespace K = KeyedArchiveKeys;

const QString KeyedArchiver::RootKey = QStringLiteral("root");
const QString KeyedArchiver::ArchiverName = QStringLiteral("KeyedArchiver");

KeyedArchiver::KeyedArchiver() : top_(make<Dictionary>())
{
    current_ = top_.get();
    // Takes index 0 before any other entry can, because uidFor answers 0 for null.
    objects_.push_back(K::Null);
}

KeyedArchiver::~KeyedArchiver() = default;

QByteArray KeyedArchiver::archivedDataWithRootObject(const Value& root, QString* error)
{
    auto archiver = make<KeyedArchiver>();
    archiver->encodeObject(root, RootKey);
    archiver->finishEncoding();
    if (error)
        *error = archiver->error();
    return archiver->encodedData();
}

void KeyedArchiver::failWithError(const QString& message)
{
    // Only the first message is kept and logged. hasFailed() reads error_, so the archiver stays
    // failed from here on.
    if (error_.isEmpty()) {
        error_ = message;
        logf("KeyedArchiver - %@", message);
    }
}

Value KeyedArchiver::uid(quint64 index)
{
    // One reference object serves all mentions of an index. The table grows on demand: asking for
    // index 5 first makes six slots, five of them still null.
    if (index >= uids_.size())
        uids_.resize(size_t(index) + 1);
    if (!uids_[size_t(index)])
        uids_[size_t(index)] = PropertyListUID::create(index);
    return uids_[size_t(index)];
}

void KeyedArchiver::put(const Value& value, const QString& key)
{
    if (finished_) {
        failWithError(QStringLiteral("value for key '%1' encoded after the archive was finished").arg(key));
        return;
    }
    current_->setObject(value, key);
}

quint64 KeyedArchiver::addEntry(const Value& entry)
{
    objects_.push_back(entry);
    return objects_.size() - 1;
}

quint64 KeyedArchiver::classUID(const QString& name, const QStringList& chain)
{
    // Instances of a class share one description, found by name. The boxed geometry classes go
    // through the same table.
    auto it = classUIDs_.constFind(name);
    if (it != classUIDs_.constEnd())
        return it.value();
    auto classes = make<Array>();
    for (const QString& c : chain)
        classes->addObject(c);
    auto description = Dictionary::create({{K::ClassName, name}, {K::Classes, classes}});
    const quint64 index = addEntry(description);
    classUIDs_.insert(name, index);
    return index;
}

quint64 KeyedArchiver::classUID(const Class& cls)
{
    auto it = classUIDs_.constFind(cls.name());
    if (it != classUIDs_.constEnd())
        return it.value();
    QStringList chain;
    // Runs from the class itself up to its root, so the most derived name comes first in the
    // chain.
    for (const Class* c = &cls; c; c = c->superclass())
        chain.append(c->name());
    return classUID(cls.name(), chain);
}

quint64 KeyedArchiver::uidFor(const Value& value)
{
    // The class description is added before the box: in a fresh archive the first point's class
    // gets index 1 and the point index 2. A second equal point gets its own box but shares the
    // class.
    auto boxed = [this](const QString& className, const Value& text) {
        auto entry = Dictionary::create({{K::Text, text}});
        entry->setObject(uid(classUID(className, {className})), K::ClassRef);
        return addEntry(entry);
    };
    switch (value.type()) {
    case Value::Type::Null: return 0;
    case Value::Type::String: {
        // Equal strings share one entry, unlike numbers, data and dates, which get a new entry
        // each time.
        auto it = stringUIDs_.constFind(value.toString());
        if (it != stringUIDs_.constEnd())
            return it.value();
        const quint64 index = addEntry(value);
        stringUIDs_.insert(value.toString(), index);
        return index;
    }
    case Value::Type::Bool:
    case Value::Type::Integer:
    case Value::Type::Double:
    case Value::Type::Data:
    case Value::Type::Date: return addEntry(value);
    case Value::Type::Point: return boxed(K::PointClass, stringFromPoint(value.toPoint()));
    case Value::Type::Size: return boxed(K::SizeClass, stringFromSize(value.toSize()));
    case Value::Type::Rect: return boxed(K::RectClass, stringFromRect(value.toRect()));
    case Value::Type::Range: return boxed(K::RangeClass, stringFromRange(value.toRange()));
    case Value::Type::Color: {
        const Color c = value.toColor();
        auto entry = Dictionary::create({{K::Components, Array::create({c.red, c.green, c.blue, c.alpha})},
                                         {K::Space, int(c.space)}});
        entry->setObject(uid(classUID(K::ColorClass, {K::ColorClass})), K::ClassRef);
        return addEntry(entry);
    }
    case Value::Type::Pointer:
        failWithError(QStringLiteral("a pointer value cannot be archived"));
        return 0;
    case Value::Type::Object: break;
    }

    Object* o = value.toObject();
    auto seen = objectUIDs_.constFind(o);
    if (seen != objectUIDs_.constEnd())
        return seen.value();
    if (StackGuard::isNearlyExhausted()) {
        failWithError(QStringLiteral("the object graph is nested too deeply to archive"));
        return 0;
    }
    auto* coding = dynamic_cast<Coding*>(o);
    // The three collections are written by the code below and need no Coding; other objects need
    // both Coding and an archivable class.
    const bool collection = dynamic_cast<Array*>(o) || dynamic_cast<Set*>(o) || dynamic_cast<Dictionary*>(o);
    if (!collection && (!coding || !o->objectClass().isArchivable())) {
        failWithError(QStringLiteral("an object of class %1 cannot be archived").arg(o->className()));
        return 0;
    }
    if (collection && StackGuard::isNearlyExhausted()) {
        failWithError(QStringLiteral("the object graph is nested too deeply to archive"));
        return 0;
    }
    // objectUIDs_ and pending_ hold bare pointers, so even an object that encodeWithCoder made
    // just for this call has to live on.
    keptAlive_.push_back(Ref<Object>(o));
    auto entry = make<Dictionary>();
    const quint64 index = addEntry(entry);
    // The index is known before the contents are written, so an object that leads back to itself
    // finds it above and the recursion ends.
    objectUIDs_.insert(o, index);
    if (!collection) {
        const Deferred d{o, coding, entry.get()};
        if (shallow())
            writeObject(d);
        else
            pending_.push_back(d);  // deep in a chain of objects: written from the work list
        return index;
    }

    ++depth_;
    auto refsOf = [this](const std::vector<Value>& values) {
        auto refs = make<Array>();
        // For the array ["a", "a"] as root, the array takes index 1 and the string index 2, both
        // references are to 2, and the array's class description follows at 3.
        for (const Value& v : values)
            refs->addObject(uid(uidFor(v)));
        return refs;
    };
    const Class* recorded = nullptr;
    if (auto* array = dynamic_cast<Array*>(o)) {
        recorded = &Array::staticClass();
        entry->setObject(refsOf(array->values()), K::Items);
    } else if (auto* set = dynamic_cast<Set*>(o)) {
        recorded = &Set::staticClass();
        entry->setObject(refsOf(set->values()), K::Items);
    } else {
        auto* dict = static_cast<Dictionary*>(o);
        recorded = &Dictionary::staticClass();
        // Both lists are filled in one pass, which keeps each key at the position of its value.
        std::vector<Value> keys, values;
        for (const auto& [k, v] : *dict) {
            keys.push_back(k);
            values.push_back(v);
        }
        entry->setObject(refsOf(keys), K::Keys);
        entry->setObject(refsOf(values), K::Items);
    }
    --depth_;
    entry->setObject(uid(classUID(*recorded)), K::ClassRef);
    return index;
}

bool KeyedArchiver::shallow() const
{
    // The outermost level always counts as shallow, so there is somebody to empty the work list.
    // Further in, both the level count and the remaining stack must allow another object.
    return depth_ == 0 || (depth_ < ShallowNesting && StackGuard::remainingStack() >= 4 * StackGuard::Reserve);
}

void KeyedArchiver::writeObject(const Deferred& d)
{
    ++depth_;
    // The object's encode calls land in its own entry through current_. The outer dictionary comes
    // back afterwards, so that the caller's remaining keys go where they belong.
    Dictionary* outer = current_;
    current_ = d.entry;
    d.coding->encodeWithCoder(*this);
    current_ = outer;
    --depth_;
    d.entry->setObject(uid(classUID(d.object->objectClass())), K::ClassRef);
}

void KeyedArchiver::writePending(size_t mark)
{
    // Objects deferred by writeObject land above the mark and are taken by this same loop, so a
    // long chain costs turns of the loop and not stack. Entries below the mark belong to an outer
    // call.
    while (pending_.size() > mark && !hasFailed()) {
        const Deferred next = pending_.back();
        pending_.pop_back();
        writeObject(next);
    }
}

void KeyedArchiver::encodeObject(const Value& value, const QString& key)
{
    const bool completes = shallow();
    const size_t mark = pending_.size();
    const quint64 index = uidFor(value);
    // The entry is made first and the reference put afterwards; by then current_ is back at the
    // dictionary this call started with.
    put(uid(index), key);
    if (completes)
        writePending(mark);
}

// These scalars and data are stored directly under the key, without an entry or a reference of
// their own.
void KeyedArchiver::encodeBool(bool value, const QString& key) { put(value, key); }
void KeyedArchiver::encodeInt32(qint32 value, const QString& key) { put(qint64(value), key); }
void KeyedArchiver::encodeInt64(qint64 value, const QString& key) { put(value, key); }
void KeyedArchiver::encodeFloat(float value, const QString& key) { put(value, key); }
void KeyedArchiver::encodeDouble(double value, const QString& key) { put(value, key); }
void KeyedArchiver::encodeData(const QByteArray& value, const QString& key) { put(value, key); }
// Geometry goes inline as text here, while the same value passed to encodeObject becomes a boxed
// entry with a class.
void KeyedArchiver::encodePoint(const Point& value, const QString& key) { put(stringFromPoint(value), key); }
void KeyedArchiver::encodeSize(const Size& value, const QString& key) { put(stringFromSize(value), key); }
void KeyedArchiver::encodeRect(const Rect& value, const QString& key) { put(stringFromRect(value), key); }

void KeyedArchiver::finishEncoding()
{
    if (finished_)
        return;
    // Must run before finished_ is set, because put refuses values after that.
    writePending(0);
    finished_ = true;
    if (hasFailed())
        return;
    auto archive = Dictionary::create({{K::Version, Version},
                                       {K::Archiver, ArchiverName},
                                       {K::Top, top_},
                                       {K::Objects, make<Array>(std::move(objects_))}});
    QString message;
    data_ = PropertyList::writeBinary(archive, &message);
    if (data_.isEmpty())
        failWithError(message);
    keptAlive_.clear();
}

}  // namespace fw
