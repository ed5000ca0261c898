#pragma once
// An ordered list of values; an object so that it can be shared, observed and archived.

#include "Platform/Core/Value.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <vector>

namespace fw {

class Array : public Object {
    FW_OBJECT(Array, Object)
public:
    static constexpr qint64 NotFound = Range::NotFound;

    Array() = default;
    Array(std::initializer_list<Value> values) : Array(std::vector<Value>(values)) {}
    explicit Array(std::vector<Value> values);
    // A copy shares its elements with the original until either changes (then that one copies
    // them), so taking or writing back a whole list costs nothing while neither is edited.
    Array(const Array& other);
    Array& operator=(const Array& other);
    ~Array() override;
    // Changes with every change of the list; no two states of any arrays of the process share
    // one, so an index built over this array can tell that it still holds.
    quint64 stamp() const { return stamp_; }
    // The same, except that appending (addObject, addObjectsFromArray) keeps it: an index of
    // the first n elements still holds while this stamp does and the count is at least n.
    quint64 stampOfPrefix() const { return prefixStamp_; }
    // The same for arrays holding the same elements because one was copied or set from the other
    // (a copy, setArray); any change gives a new one. What was worked out from a list's elements
    // thus holds for its copies, each a new array with a stamp of its own.
    quint64 stampOfContents() const { return contentsStamp_; }
    static Ref<Array> create(std::initializer_list<Value> values = {}) { return make<Array>(values); }

    qint64 count() const { return qint64(items().size()); }
    bool isEmpty() const { return items().empty(); }
    const Value& objectAtIndex(qint64 i) const;  // null and a log line when out of bounds
    const Value& operator[](qint64 i) const { return objectAtIndex(i); }
    Value firstObject() const { return isEmpty() ? Value() : items().front(); }
    Value lastObject() const { return isEmpty() ? Value() : items().back(); }
    qint64 indexOfObject(const Value& v) const;              // by equality
    qint64 indexOfObjectIdenticalTo(const Value& v) const;   // objects by identity
    bool containsObject(const Value& v) const { return indexOfObject(v) != NotFound; }

    void addObject(const Value& v)
    {
        writable().push_back(v);
        contentsStamp_ = stamp_ = nextStamp();
    }
    void addObjectsFromArray(const Array& other);
    void insertObject(const Value& v, qint64 atIndex);
    void replaceObjectAtIndex(qint64 i, const Value& v);
    void removeObjectAtIndex(qint64 i);
    void removeObject(const Value& v);  // every equal element
    void removeObjectIdenticalTo(const Value& v);
    void removeLastObject();
    void removeAllObjects()
    {
        // Storage of its own is kept, as by setArray.
        if (shared_ && shared_->refs.load(std::memory_order_acquire) == 1)
            shared_->items.clear();
        else
            dropShared();
        touch();
    }
    // Setting the elements this array already shares with the other changes nothing, so the
    // stamps stay and an index over the list still holds.
    void setArray(const Array& other);
    // Stable sort; the comparator answers <0, 0, >0 like compare:. A list already in order is
    // not changed and keeps its stamp.
    void sortUsingFunction(const std::function<int(const Value&, const Value&)>& cmp);

    const std::vector<Value>& values() const { return items(); }
    std::vector<Value>::const_iterator begin() const { return items().begin(); }
    std::vector<Value>::const_iterator end() const { return items().end(); }

    Ref<Array> copy() const { return make<Array>(*this); }
    Ref<Array> deepCopy() const;  // nested arrays and dictionaries copied too

    // Key-value coding over the elements: an array of each element's value.
    Value valueForKey(const QString& key) override;
    void setValueForKey(const Value& value, const QString& key) override;

    bool isEqual(const Object* other) const override;
    size_t hash() const override { return items().size(); }
    QString description() const override;

private:
    // Elements shared by the arrays that copied them; none until the first is added.
    struct Shared {
        std::atomic<int> refs{1};
        std::vector<Value> items;
    };
    Shared* shared_ = nullptr;
    const std::vector<Value>& items() const;
    std::vector<Value>& writable();  // this array's own elements, copied first when shared
    void dropShared();
    quint64 stamp_ = nextStamp();
    quint64 prefixStamp_ = stamp_;
    quint64 contentsStamp_ = stamp_;
    void touch() { contentsStamp_ = prefixStamp_ = stamp_ = nextStamp(); }
    static quint64 nextStamp();
};

}  // namespace fw
