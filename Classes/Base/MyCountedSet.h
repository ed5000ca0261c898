#pragma once
// A counted set with explicit counters: an object keeps its entry even at a count of zero or below.

#include "Classes/Base/MCSInt.h"
#include "Platform/Core/Value.h"

#include <unordered_map>
#include <vector>

class MyCountedSet : public fw::Object {
    FW_OBJECT(MyCountedSet, fw::Object)
public:
    void addObject(const fw::Value& object);
    void removeObject(const fw::Value& object);
    bool containsObject(const fw::Value& object) const { return counterFor(object) != nullptr; }
    int countForObject(const fw::Value& object) const;
    // Every object with a counter, in the order they were first seen.
    std::vector<fw::Value> allObjects() const { return _order; }

private:
    MCSInt* counterFor(const fw::Value& object) const;
    MCSInt* makeCounter(const fw::Value& object);
    std::unordered_map<fw::Value, fw::Ref<MCSInt>, fw::ValueHash> _data;
    std::vector<fw::Value> _order;
};
