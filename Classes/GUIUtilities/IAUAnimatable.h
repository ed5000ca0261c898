#pragma once
// What an animated object is told: the begin, each value as time goes on, and the end of the animation of
// one of its keys.

#include "Platform/Core/Value.h"

class IAUAnimatable {
public:
    virtual ~IAUAnimatable() = default;
    virtual void animationDidBegin(const QString& key) = 0;
    virtual void animationDidProgress(const fw::Value& value, const QString& key) = 0;
    virtual void animationDidEnd(const QString& key) = 0;
};
