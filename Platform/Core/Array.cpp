#include "Platform/Core/Array.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <atomic>

namespace fw {

FW_DEFINE_CLASS(Array, Object, Archivable)

const Value& Array::objectAtIndex(qint64 i) const
{
    static const Value null;
    if (i < 0 || i >= count()) {
        logf("-[Array objectAtIndex:] - index %lli beyond bounds [0 .. %lli]", i, count() - 1);
        return null;
    }
    return items_[size_t(i)];
}

qint64 Array::indexOfObject(const Value& v) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == v)
            return qint64(i);
    return NotFound;
}

qint64 Array::indexOfObjectIdenticalTo(const Value& v) const
{
    for (size_t i = 0; i < items_.size(); ++i) {
        const Value& e = items_[i];
        if (v.isObject() ? (e.isObject() && e.toObject() == v.toObject()) : e == v)
            return qint64(i);
    }
    return NotFound;
}

quint64 Array::nextStamp()
{
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Array::addObjectsFromArray(const Array& other)
{
    const auto copy = other.items_;  // other may be this array
    items_.insert(items_.end(), copy.begin(), copy.end());
    stamp_ = nextStamp();
}

void Array::insertObject(const Value& v, qint64 atIndex)
{
    if (atIndex < 0 || atIndex > count()) {
        logf("-[Array insertObject:atIndex:] - index %lli beyond bounds [0 .. %lli]", atIndex, count());
        return;
    }
    items_.insert(items_.begin() + atIndex, v);
    touch();
}

void Array::replaceObjectAtIndex(qint64 i, const Value& v)
{
    if (i < 0 || i >= count()) {
        logf("-[Array replaceObjectAtIndex:withObject:] - index %lli beyond bounds [0 .. %lli]", i, count() - 1);
        return;
    }
    items_[size_t(i)] = v;
    touch();
}

void Array::removeObjectAtIndex(qint64 i)
{
    if (i < 0 || i >= count()) {
        logf("-[Array removeObjectAtIndex:] - index %lli beyond bounds [0 .. %lli]", i, count() - 1);
        return;
    }
    items_.erase(items_.begin() + i);
    touch();
}

void Array::removeObject(const Value& v)
{
    const Value keep = v;  // v may live in this array
    if (std::erase_if(items_, [&](const Value& e) { return e == keep; }) > 0)
        touch();
}

void Array::removeObjectIdenticalTo(const Value& v)
{
    const Value keep = v;
    if (std::erase_if(items_, [&](const Value& e) {
            return keep.isObject() ? (e.isObject() && e.toObject() == keep.toObject()) : e == keep;
        }) > 0)
        touch();
}

void Array::removeLastObject()
{
    if (!items_.empty()) {
        items_.pop_back();
        touch();
    }
}

void Array::sortUsingFunction(const std::function<int(const Value&, const Value&)>& cmp)
{
    const auto less = [&](const Value& a, const Value& b) { return cmp(a, b) < 0; };
    // A list already in order stays as it is, stamp and all: most resorts (the plan's items after
    // each drag step) find nothing to move, and an index over the list then still holds.
    if (std::is_sorted(items_.begin(), items_.end(), less))
        return;
    std::stable_sort(items_.begin(), items_.end(), less);
    touch();
}

Ref<Array> Array::deepCopy() const
{
    auto out = make<Array>();
    for (const Value& v : items_) {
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
    for (const Value& v : items_) {
        Object* o = v.toObject();
        Value r = o ? o->valueForKey(key) : Value();
        out->addObject(r);
    }
    return out;
}

void Array::setValueForKey(const Value& value, const QString& key)
{
    for (const Value& v : items_)
        if (Object* o = v.toObject())
            o->setValueForKey(value, key);
}

bool Array::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const Array*>(other);
    if (!o || o->items_.size() != items_.size())
        return false;
    if (o == this)
        return true;
    return equalContents(this, o, [&] { return o->items_ == items_; });
}

QString Array::description() const
{
    return DescriptionBudget::list(QStringLiteral("("), items_, QStringLiteral(")"));
}

}  // namespace fw
