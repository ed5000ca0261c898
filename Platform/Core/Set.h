#pragma once
// Sets of values (insertion ordered, unique by equality) and counted sets. A set looks its values
// up by their hash, so every class that answers equality of its own answers a hash that equal
// objects share.

#include "Platform/Core/Array.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fw {

class Set : public Object {
    FW_OBJECT(Set, Object)
public:
    Set() = default;
    Set(std::initializer_list<Value> values) { for (const auto& v : values) addObject(v); }

    qint64 count() const { return qint64(items_.size()); }
    bool containsObject(const Value& v) const;
    void addObject(const Value& v);
    void removeObject(const Value& v);
    void removeAllObjects()
    {
        items_.clear();
        index_.clear();
    }
    void unionSet(const Set& o) { for (const auto& v : o.items_) addObject(v); }
    void minusSet(const Set& o);
    void intersectSet(const Set& o);
    bool isSubsetOfSet(const Set& o) const;
    bool intersectsSet(const Set& o) const;
    Value anyObject() const { return items_.empty() ? Value() : items_.front(); }
    Ref<Array> allObjects() const { return make<Array>(items_); }
    const std::vector<Value>& values() const { return items_; }
    std::vector<Value>::const_iterator begin() const { return items_.begin(); }
    std::vector<Value>::const_iterator end() const { return items_.end(); }

    bool isEqual(const Object* other) const override;
    size_t hash() const override { return size_t(count()); }
    QString description() const override;

private:
    std::vector<Value> items_;
    std::unordered_set<Value, ValueHash> index_;  // the same values, for look-ups
};

class CountedSet : public Object {
    FW_OBJECT(CountedSet, Object)
public:
    qint64 count() const { return qint64(items_.size()); }  // distinct objects
    qint64 countForObject(const Value& v) const;
    void addObject(const Value& v);
    void removeObject(const Value& v);  // one occurrence; gone at zero
    bool containsObject(const Value& v) const { return countForObject(v) > 0; }
    std::vector<Value> allObjects() const;

private:
    std::vector<std::pair<Value, qint64>> items_;
};

}  // namespace fw
