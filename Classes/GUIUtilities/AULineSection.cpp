/*
 * Turns a time into a fraction of the section's length and lets the type handler mix source and
 * destination by it; the ellipse section adds no code of its own here.
 */
#include "Classes/GUIUtilities/AULineSection.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(AULineSection, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(AUEllipseSection, AULineSection, fw::NotArchivable)

AULineSection* AULineSection::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AULineSection init]", className());
    return this;
}

AULineSection* AULineSection::initWithStartTime(double startTime, double endTime, const fw::Value& srcValue,
                                                const fw::Value& destValue, const IAUTypeHandler* typeHandler)
{
    _startTime = startTime;
    _endTime = endTime;
    _duration = endTime - startTime;
    _srcValue = srcValue;
    _destValue = destValue;
    _typeHandler = typeHandler;
    return this;
}

// The fraction isn't clamped: in a section from 1 s to 3 s, t = 2 gives 0.5, but t = 4 gives 1.5.
// hitByProgress tells whether t lies within the section.
fw::Value AULineSection::interpolatedValueForProgress(double t) const
{
    if (!_typeHandler)
        return fw::Value();
    // A section of no length stands at its destination.
    const float fraction = _duration > 0 ? float((t - _startTime) / _duration) : 1.0f;
    return _typeHandler->interpolateFrom(_srcValue, _destValue, fraction);
}

std::vector<float> AULineSection::debugRepresentatingValues() const
{
    return {float(_srcValue.toDouble()), float(_destValue.toDouble())};
}
