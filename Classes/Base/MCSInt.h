#pragma once
// The counter of one object in a MyCountedSet.

#include "Platform/Core/Object.h"

class MCSInt : public fw::Object {
    FW_OBJECT(MCSInt, fw::Object)
public:
    int intValue() const { return _intValue; }
    void increment() { ++_intValue; }
    // Subtracts one; a count below zero is logged (with the counted object) and kept.
    void decrement(const fw::Value& object);

private:
    int _intValue = 0;
};
