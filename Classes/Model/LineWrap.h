#pragma once
// One plan line owned by a reference-counted object, so that a wall can keep its computed
// lines until its geometry changes.

#include "Classes/Base/MLine.h"
#include "Platform/Core/Object.h"

class LineWrap : public fw::Object {
    FW_OBJECT(LineWrap, fw::Object)
public:
    static fw::Ref<LineWrap> wrapWithLine(const MLine& line);
    LineWrap* initWithLine(const MLine* line);
    LineWrap* initFromPoint(fw::Point start, fw::Point toPoint);
    const MLine* line() const { return &_line; }
    void translateAbout(const fw::Value& vector);

private:
    MLine _line;
};
