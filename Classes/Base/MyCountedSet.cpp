/*
 * Gives each object its own counter, made at the first add or remove and never erased. The map
 * finds the counter and the vector keeps the first-seen order, so makeCounter has to extend both
 * together.
 */
#include "Classes/Base/MyCountedSet.h"

FW_DEFINE_CLASS(MyCountedSet, fw::Object, fw::NotArchivable)

MCSInt* MyCountedSet::counterFor(const fw::Value& object) const
{
    auto it = _data.find(object);
    return it == _data.end() ? nullptr : it->second.get();
}

MCSInt* MyCountedSet::makeCounter(const fw::Value& object)
{
    if (MCSInt* c = counterFor(object))
        return c;
    auto c = fw::make<MCSInt>();
    _data.emplace(object, c);
    _order.push_back(object);
    return c.get();
}

void MyCountedSet::addObject(const fw::Value& object)
{
    makeCounter(object)->increment();
}

void MyCountedSet::removeObject(const fw::Value& object)
{
    // An object not seen before gets a counter here too, so containsObject is true for it
    // afterwards.
    makeCounter(object)->decrement(object);
}

int MyCountedSet::countForObject(const fw::Value& object) const
{
    MCSInt* c = counterFor(object);
    return c ? c->intValue() : 0;
}
