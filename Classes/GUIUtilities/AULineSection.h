#pragma once
// One straight stretch of an animation path: from a value to another between two times (seconds from the
// animation's start). The ellipse section interpolates the same way.

#include "Classes/GUIUtilities/AUTypeHandler.h"

#include "Platform/Core/Object.h"

#include <vector>

class AULineSection : public fw::Object {
    FW_OBJECT(AULineSection, fw::Object)
public:
    AULineSection() = default;
    AULineSection* init();  // not to be used: logs and answers the object unset
    AULineSection* initWithStartTime(double startTime, double endTime, const fw::Value& srcValue,
                                     const fw::Value& destValue, const IAUTypeHandler* typeHandler);
    double startTime() const { return _startTime; }
    double endTime() const { return _endTime; }
    double duration() const { return _duration; }
    // Start and end both included.
    bool hitByProgress(double t) const { return _startTime <= t && t <= _endTime; }
    fw::Value interpolatedValueForProgress(double t) const;
    // Source and destination as floats.
    std::vector<float> debugRepresentatingValues() const;

private:
    double _startTime = 0, _endTime = 0, _duration = 0;
    fw::Value _srcValue, _destValue;
    const IAUTypeHandler* _typeHandler = nullptr;  // shared for the whole process
};

class AUEllipseSection : public AULineSection {
    FW_OBJECT(AUEllipseSection, AULineSection)
};
