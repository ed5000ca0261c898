#pragma once
// How the animation engine interpolates one kind of value: 0 float, 1 rectangle, 2 colour (a rectangle of
// red, green, blue and alpha). One shared, stateless handler per kind.

#include "Platform/Core/Value.h"

class IAUTypeHandler {
public:
    virtual ~IAUTypeHandler() = default;
    virtual fw::Value interpolateFrom(const fw::Value& from, const fw::Value& to, float percents) const = 0;
};

// Single precision, boxed as a float number.
class AUTypeHandler_float : public IAUTypeHandler {
public:
    fw::Value interpolateFrom(const fw::Value& from, const fw::Value& to, float percents) const override;
};

// Each of the four doubles; a missing value counts as the zero rectangle.
class AUTypeHandler_NSRect : public IAUTypeHandler {
public:
    fw::Value interpolateFrom(const fw::Value& from, const fw::Value& to, float percents) const override;
};

class AUTypeHandler_AUColor : public AUTypeHandler_NSRect {};

class AUTypeHandlerFactory {
public:
    enum : int { TypeFloat = 0, TypeRect = 1, TypeColor = 2 };
    // Null (after a log line) for an unknown type code.
    static const IAUTypeHandler* handlerForType(int type);
};
