#pragma once
// A reference-counted box around one float, made on one thread and read on another; its value
// never changes after initialisation.

#include "Platform/Core/Object.h"

class MyValue_Float : public fw::Object {
    FW_OBJECT(MyValue_Float, fw::Object)
public:
    MyValue_Float* init()
    {
        _floatValue = 0;
        return this;
    }
    MyValue_Float* initWithFloatValue(float value)
    {
        _floatValue = value;
        return this;
    }
    float floatValue() const { return _floatValue; }

private:
    float _floatValue = 0;
};
