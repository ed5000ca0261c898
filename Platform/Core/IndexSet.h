#pragma once
// A sorted set of unsigned indexes (selections of grid and list items). It archives itself as
// its runs of consecutive indexes, so a selection travels through a keyed archive.

#include "Platform/Archive/Coding.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <set>

namespace fw {

class IndexSet : public Object, public Coding {
    FW_OBJECT(IndexSet, Object)
public:
    static constexpr qint64 NotFound = Range::NotFound;
    IndexSet() = default;
    static Ref<IndexSet> indexSet() { return make<IndexSet>(); }
    static Ref<IndexSet> indexSetWithIndex(qint64 i);
    static Ref<IndexSet> indexSetWithIndexesInRange(qint64 location, qint64 length);
    Ref<IndexSet> copy() const;

    qint64 count() const { return qint64(indexes_.size()); }
    bool isEmpty() const { return indexes_.empty(); }
    bool containsIndex(qint64 i) const { return indexes_.count(i) != 0; }
    qint64 firstIndex() const { return indexes_.empty() ? NotFound : *indexes_.begin(); }
    qint64 lastIndex() const { return indexes_.empty() ? NotFound : *indexes_.rbegin(); }
    const std::set<qint64>& indexes() const { return indexes_; }
    std::set<qint64>::const_iterator begin() const { return indexes_.begin(); }
    std::set<qint64>::const_iterator end() const { return indexes_.end(); }

    // Negative indexes are refused (logged).
    void addIndex(qint64 i);
    void addIndexesInRange(qint64 location, qint64 length);
    void addIndexes(const IndexSet& other);
    void removeIndex(qint64 i) { indexes_.erase(i); }
    void removeAllIndexes() { indexes_.clear(); }
    void setIndexes(const IndexSet& other) { indexes_ = other.indexes_; }

    // Runs of consecutive indexes, lowest first.
    std::vector<Range> ranges() const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    QString description() const override;  // "[0-2, 5]"

    void encodeWithCoder(KeyedArchiver& coder) override;
    bool initWithCoder(KeyedUnarchiver& coder) override;

private:
    std::set<qint64> indexes_;
};

}  // namespace fw
