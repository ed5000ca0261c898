/*
 * Implements a list whose copies share one reference-counted block of elements until one of them
 * changes. Reads go through the shared block; a change first obtains a block of its own, then
 * edits it, then renews the stamps by which indexes built elsewhere notice the change. An array
 * without a block counts as empty. Three stamps tell apart any change, a change other than
 * appending, and a change from the contents that copies have in common, so each changing method
 * must renew the right ones.
 */
#include "Platform/Core/Array.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <atomic>

namespace fw {

FW_DEFINE_CLASS(Array, Object, Archivable)

Array::Array(std::vector<Value> values)
{
    // An empty list gets no block, so empty arrays cost no allocation.
    if (!values.empty()) {
        shared_ = new Shared;
        shared_->items = std::move(values);
    }
}

// stamp_ and prefixStamp_ are not copied: their default initialisers give the copy new ones, and
// contentsStamp_ alone ties it to the original. The relaxed increment is enough because other
// already holds a reference.
Array::Array(const Array& other) : Object(other), shared_(other.shared_), contentsStamp_(other.contentsStamp_)
{
    if (shared_)
        shared_->refs.fetch_add(1, std::memory_order_relaxed);
}

Array& Array::operator=(const Array& other)
{
    setArray(other);
    return *this;
}

Array::~Array() { dropShared(); }

const std::vector<Value>& Array::items() const
{
    static const std::vector<Value> none;
    return shared_ ? shared_->items : none;
}

// Each change to the elements must go through here. With two arrays on one block (refs 2), the
// caller gets a copy with refs 1 and the old block drops to 1 for the other array. A reference
// taken from items() earlier may then show the old block, so fetch it anew.
std::vector<Value>& Array::writable()
{
    if (!shared_) {
        shared_ = new Shared;
    } else if (shared_->refs.load(std::memory_order_acquire) > 1) {
        auto* own = new Shared;
        own->items = shared_->items;
        dropShared();
        shared_ = own;
    }
    return shared_->items;
}

void Array::dropShared()
{
    // Whoever takes the count from 1 to 0 deletes the block. The acquire-release order makes the
    // other holders' earlier work on it visible before the delete.
    if (shared_ && shared_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete shared_;
    shared_ = nullptr;
}

void Array::setArray(const Array& other)
{
    if (other.shared_ == shared_)
        return;
    if (shared_ && shared_->refs.load(std::memory_order_acquire) == 1) {
        // Storage of its own is overwritten in place, as a list's always was: a caller still
        // walking the old elements (a floor deleted inside a walk over the floors) reads no freed
        // storage.
        shared_->items = other.items();
        // touch() renews all three stamps, so the contents stamp of other can be taken over only
        // afterwards.
        touch();
        contentsStamp_ = other.contentsStamp_;
        return;
    }
    Shared* taken = other.shared_;
    if (taken)
        taken->refs.fetch_add(1, std::memory_order_relaxed);
    dropShared();
    shared_ = taken;
    touch();
    contentsStamp_ = other.contentsStamp_;
}

const Value& Array::objectAtIndex(qint64 i) const
{
    // A static value, so that the reference handed out for a bad index stays valid after the
    // return.
    static const Value null;
    if (i < 0 || i >= count()) {
        logf("-[Array objectAtIndex:] - index %lli beyond bounds [0 .. %lli]", i, count() - 1);
        return null;
    }
    return items()[size_t(i)];
}

qint64 Array::indexOfObject(const Value& v) const
{
    const auto& items_ = items();
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == v)
            return qint64(i);
    return NotFound;
}

qint64 Array::indexOfObjectIdenticalTo(const Value& v) const
{
    const auto& items_ = items();
    for (size_t i = 0; i < items_.size(); ++i) {
        const Value& e = items_[i];
        // Objects match by address, other values by ==. Of two equal but separate objects,
        // indexOfObject finds the first, while this finds the very one passed in.
        if (v.isObject() ? (e.isObject() && e.toObject() == v.toObject()) : e == v)
            return qint64(i);
    }
    return NotFound;
}

quint64 Array::nextStamp()
{
    // Shared by all arrays and starting at 1, so 0 is never issued in practice. Relaxed order
    // suffices, as the numbers need to be distinct and order no other memory.
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Array::addObjectsFromArray(const Array& other)
{
    if (other.isEmpty())
        return;
    if (isEmpty() && &other != this) {
        // Shared like a copy; the stamp of what stands before the end stays, as for any append.
        Shared* taken = other.shared_;
        // other is not empty here, so it has a block and taken is not null.
        taken->refs.fetch_add(1, std::memory_order_relaxed);
        dropShared();
        shared_ = taken;
        stamp_ = nextStamp();
        contentsStamp_ = other.contentsStamp_;
        return;
    }
    const auto copy = other.items();  // other may be this array
    std::vector<Value>& items_ = writable();
    items_.insert(items_.end(), copy.begin(), copy.end());
    // prefixStamp_ is left alone on purpose: the elements before the old end have not moved.
    contentsStamp_ = stamp_ = nextStamp();
}

void Array::insertObject(const Value& v, qint64 atIndex)
{
    // atIndex equal to count() is accepted and adds at the end, but unlike addObject it renews the
    // prefix stamp too.
    if (atIndex < 0 || atIndex > count()) {
        logf("-[Array insertObject:atIndex:] - index %lli beyond bounds [0 .. %lli]", atIndex, count());
        return;
    }
    std::vector<Value>& items_ = writable();
    items_.insert(items_.begin() + atIndex, v);
    touch();
}

void Array::replaceObjectAtIndex(qint64 i, const Value& v)
{
    // Tested before writable(), so that a bad index neither copies a shared block nor changes a
    // stamp.
    if (i < 0 || i >= count()) {
        logf("-[Array replaceObjectAtIndex:withObject:] - index %lli beyond bounds [0 .. %lli]", i, count() - 1);
        return;
    }
    writable()[size_t(i)] = v;
    touch();
}

void Array::removeObjectAtIndex(qint64 i)
{
    if (i < 0 || i >= count()) {
        logf("-[Array removeObjectAtIndex:] - index %lli beyond bounds [0 .. %lli]", i, count() - 1);
        return;
    }
    std::vector<Value>& items_ = writable();
    items_.erase(items_.begin() + i);
    touch();
}

void Array::removeObject(const Value& v)
{
    const Value keep = v;  // v may live in this array
    // Searched first, so that an array that shares its elements copies them only to change them.
    if (const qint64 first = indexOfObject(keep); first != NotFound) {
        std::vector<Value>& items_ = writable();
        // Starts at the first match, as nothing before it moves: removing a from [b, a, c, a]
        // starts at 1 and leaves [b, c]. Elements shift during the pass, which is why the
        // comparison uses keep and not v.
        items_.erase(std::remove_if(items_.begin() + first, items_.end(), [&](const Value& e) { return e == keep; }), items_.end());
        touch();
    }
}

void Array::removeObjectIdenticalTo(const Value& v)
{
    const Value keep = v;
    if (const qint64 first = indexOfObjectIdenticalTo(keep); first != NotFound) {
        std::vector<Value>& items_ = writable();
        items_.erase(std::remove_if(items_.begin() + first, items_.end(), [&](const Value& e) {
            return keep.isObject() ? (e.isObject() && e.toObject() == keep.toObject()) : e == keep;
        }), items_.end());
        touch();
    }
}

void Array::removeLastObject()
{
    if (!isEmpty()) {
        writable().pop_back();
        touch();
    }
}

// cmp must order consistently, as the standard sort requires. Equal elements keep their order, and
// the test for an ordered list reads a shared block without copying it.
void Array::sortUsingFunction(const std::function<int(const Value&, const Value&)>& cmp)
{
    const auto less = [&](const Value& a, const Value& b) { return cmp(a, b) < 0; };
    // A list already in order stays as it is, stamp and all: most resorts (the plan's items after
    // each drag step) find nothing to move, and an index over the list then still holds.
    if (std::is_sorted(begin(), end(), less))
        return;
    std::vector<Value>& items_ = writable();
    std::stable_sort(items_.begin(), items_.end(), less);
    touch();
}

// Recurses into arrays and dictionaries; other objects are added as they are, so both lists refer
// to the same ones.
Ref<Array> Array::deepCopy() const
{
    auto out = make<Array>();
    for (const Value& v : items()) {
        if (Array* a = v.toArray())
            out->addObject(a->deepCopy());
        else if (Dictionary* d = v.toDictionary())
            out->addObject(d->deepCopy());
        else
            out->addObject(v);
    }
    return out;
}

Value Array::valueForKey(const QString& key)
{
    if (key == QLatin1String("@count"))
        return count();
    auto out = make<Array>();
    for (const Value& v : items()) {
        Object* o = v.toObject();
        // Elements that are not objects give a null value and are not skipped, so the result lines
        // up with this list: [object, 5, object] gives three entries with null in the middle.
        Value r = o ? o->valueForKey(key) : Value();
        out->addObject(r);
    }
    return out;
}

void Array::setValueForKey(const Value& value, const QString& key)
{
    // The list keeps the same elements, so its stamps do not change even though the objects may.
    for (const Value& v : items())
        if (Object* o = v.toObject())
            o->setValueForKey(value, key);
}

bool Array::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const Array*>(other);
    // Also covers null and objects of another type, for which the cast gives null. Equal arrays
    // have equal counts, which keeps hash(), the count, in step with this method.
    if (!o || o->count() != count())
        return false;
    if (o == this)
        return true;
    if (o->shared_ == shared_)
        return true;
    return equalContents(this, o, [&] { return o->items() == items(); });
}

QString Array::description() const
{
    return DescriptionBudget::list(QStringLiteral("("), items(), QStringLiteral(")"));
}

}  // namespace fw
