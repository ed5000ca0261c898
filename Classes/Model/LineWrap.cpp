/*
 * Owns a copy of one plan line, set from a line or from two points, and can move it in place.
 */
#include "Classes/Model/LineWrap.h"

#include "Platform/Core/Value.h"

FW_DEFINE_CLASS(LineWrap, fw::Object, fw::NotArchivable)

fw::Ref<LineWrap> LineWrap::wrapWithLine(const MLine& line)
{
    auto w = fw::make<LineWrap>();
    w->initWithLine(&line);
    return w;
}

LineWrap* LineWrap::initWithLine(const MLine* line)
{
    // A null line is ignored and the current value stays.
    if (line)
        _line = *line;
    return this;
}

LineWrap* LineWrap::initFromPoint(fw::Point start, fw::Point toPoint)
{
    _line = MLine(start, toPoint);
    return this;
}

void LineWrap::translateAbout(const fw::Value& vector)
{
    // Both ends move by the same vector, so length and direction stay.
    const fw::Point v = vector.toPoint();
    _line.start = fw::Point(_line.start.x + v.x, _line.start.y + v.y);
    _line.end = fw::Point(_line.end.x + v.x, _line.end.y + v.y);
}
