/*
 * Implements a unique set that keeps its values twice, in a vector for order and in a hash index
 * for look-ups, and a counted set that is a plain list of value and count pairs. A change to Set
 * must reach both containers, or membership and iteration disagree. CountedSet searches linearly
 * by equality and needs no hash.
 */
#include "Platform/Core/Set.h"

#include <algorithm>

namespace fw {

FW_DEFINE_CLASS(Set, Object, Archivable)
FW_DEFINE_CLASS(CountedSet, Object, NotArchivable)

bool Set::containsObject(const Value& v) const { return index_.find(v) != index_.end(); }

void Set::addObject(const Value& v)
{
    // insert() answers false for a value already held: adding A, B, A leaves items_ as A, B.
    if (!v.isNull() && index_.insert(v).second)
        items_.push_back(v);
}

void Set::removeObject(const Value& v)
{
    const auto it = index_.find(v);
    if (it == index_.end())
        return;
    const Value keep = *it;  // v may be one of the items
    index_.erase(it);
    // The values are unique: the first equal one is the one taken out of the index.
    if (const auto at = std::find(items_.begin(), items_.end(), keep); at != items_.end())
        items_.erase(at);
}

void Set::minusSet(const Set& o)
{
    // Against itself, the pass over index_ below would search the index while erasing from it.
    if (&o == this) {
        removeAllObjects();
        return;
    }
    // One pass, whatever the number taken out.
    std::erase_if(items_, [&](const Value& e) { return o.containsObject(e); });
    std::erase_if(index_, [&](const Value& e) { return o.containsObject(e); });
}

void Set::intersectSet(const Set& o)
{
    std::erase_if(items_, [&](const Value& e) { return !o.containsObject(e); });
    std::erase_if(index_, [&](const Value& e) { return !o.containsObject(e); });
}

bool Set::isSubsetOfSet(const Set& o) const
{
    for (const auto& e : items_)
        if (!o.containsObject(e))
            return false;
    return true;
}

bool Set::intersectsSet(const Set& o) const
{
    for (const auto& e : items_)
        if (o.containsObject(e))
            return true;
    return false;
}

bool Set::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const Set*>(other);
    if (!o || o->count() != count())
        return false;
    if (o == this)
        return true;
    // With equal counts and no duplicates one direction is enough: {1, 2} and {2, 3} have the same
    // count, but 1 is not found. Order plays no part.
    return equalContents(this, o, [&] { return isSubsetOfSet(*o); });
}

QString Set::description() const
{
    return DescriptionBudget::list(QStringLiteral("{("), items_, QStringLiteral(")}"));
}

qint64 CountedSet::countForObject(const Value& v) const
{
    for (const auto& e : items_)
        if (e.first == v)
            return e.second;
    return 0;
}

void CountedSet::addObject(const Value& v)
{
    if (v.isNull())
        return;
    for (auto& e : items_)
        if (e.first == v) {
            ++e.second;
            return;
        }
    items_.emplace_back(v, 1);
}

void CountedSet::removeObject(const Value& v)
{
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->first == v) {
            // No pair stays at zero, so count() is the number of distinct values: after two adds,
            // one removal leaves 1 and the next erases the pair.
            if (--it->second == 0)
                items_.erase(it);
            return;
        }
}

std::vector<Value> CountedSet::allObjects() const
{
    std::vector<Value> out;
    for (const auto& e : items_)
        out.push_back(e.first);
    return out;
}

}  // namespace fw
