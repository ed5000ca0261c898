/*
 * Keeps the indexes in an ordered std::set and folds them into runs on demand. ranges does that
 * folding for both description and the archive form, and initWithCoder checks the stored runs
 * before expanding them again through addIndexesInRange.
 */
#include "Platform/Core/IndexSet.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"

#include <QtCore/QStringList>

namespace fw {

FW_DEFINE_CLASS(IndexSet, Object, fw::Archivable)

static constexpr qint64 MaximumDecodedCount = qint64(1) << 24;

// A refused index leaves the new set empty rather than giving a null Ref.
Ref<IndexSet> IndexSet::indexSetWithIndex(qint64 i)
{
    auto s = make<IndexSet>();
    s->addIndex(i);
    return s;
}

Ref<IndexSet> IndexSet::indexSetWithIndexesInRange(qint64 location, qint64 length)
{
    auto s = make<IndexSet>();
    s->addIndexesInRange(location, length);
    return s;
}

Ref<IndexSet> IndexSet::copy() const
{
    auto s = make<IndexSet>();
    s->indexes_ = indexes_;
    return s;
}

void IndexSet::addIndex(qint64 i)
{
    // NotFound is refused because firstIndex and lastIndex return it for an empty set.
    if (i < 0 || i == NotFound) {
        logf("IndexSet::addIndex - refused index %lld", i);
        return;
    }
    indexes_.insert(i);
}

// A zero or negative length adds nothing. Location -2 with length 4 logs two refusals and keeps 0
// and 1. The caller keeps location + length within qint64.
void IndexSet::addIndexesInRange(qint64 location, qint64 length)
{
    for (qint64 i = location; i < location + length; ++i)
        addIndex(i);
}

void IndexSet::addIndexes(const IndexSet& other)
{
    indexes_.insert(other.indexes_.begin(), other.indexes_.end());
}

// One pass is enough because the set iterates in ascending order: {0, 1, 2, 5} gives (0, 3) and
// (5, 1).
std::vector<Range> IndexSet::ranges() const
{
    std::vector<Range> out;
    for (qint64 i : indexes_) {
        if (!out.empty() && out.back().location + out.back().length == i)
            ++out.back().length;
        else
            out.push_back(Range(i, 1));
    }
    return out;
}

// A null or an object of another class fails the cast and compares unequal.
bool IndexSet::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const IndexSet*>(other);
    return o && o->indexes_ == indexes_;
}

// Equal sets iterate in the same order, so they hash alike, as isEqual requires.
size_t IndexSet::hash() const
{
    size_t h = indexes_.size();
    for (qint64 i : indexes_)
        h = h * 31 + size_t(i);
    return h;
}

QString IndexSet::description() const
{
    QStringList parts;
    for (const Range& r : ranges())
        parts << (r.length == 1 ? QString::number(r.location)
                                : QStringLiteral("%1-%2").arg(r.location).arg(r.location + r.length - 1));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Written as a flat list of location and length pairs: {0, 1, 2, 5} becomes 0, 3, 5, 1.
void IndexSet::encodeWithCoder(KeyedArchiver& coder)
{
    auto runs = Array::create();
    for (const Range& r : ranges()) {
        runs->addObject(Value(r.location));
        runs->addObject(Value(r.length));
    }
    coder.encodeObject(Value(runs), QStringLiteral("ranges"));
}

// Adds to what the set holds, and on false the runs before the bad one remain in it.
bool IndexSet::initWithCoder(KeyedUnarchiver& coder)
{
    Ref<Array> runs = coder.decodeArrayForKey(QStringLiteral("ranges"));
    if (!runs || runs->count() % 2 != 0)
        return false;
    for (qint64 k = 0; k < runs->count(); k += 2) {
        const Value& loc = runs->objectAtIndex(k);
        const Value& len = runs->objectAtIndex(k + 1);
        if (!loc.isNumber() || !len.isNumber())
            return false;
        // With n checked first, l > NotFound - n tests the end of the run without forming l + n,
        // which could overflow. count() is read again for each run, so the limit covers the whole
        // set and not one run.
        const qint64 l = loc.toInt(), n = len.toInt();
        // Runs from an archive are bounded so that a crafted one cannot exhaust memory.
        if (l < 0 || n <= 0 || n > MaximumDecodedCount - count() || l > NotFound - n)
            return false;
        addIndexesInRange(l, n);
    }
    return true;
}

}  // namespace fw
