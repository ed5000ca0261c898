#pragma once
// How the overlay controls put colours, outlines, fills and text onto one kind of view.
// Owned by the view that makes it, deleted through the virtual destructor.

#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/StringDrawing.h"

#include <QtCore/QString>

class IAVTechnique {
public:
    virtual ~IAVTechnique() = default;
    virtual void SetColor(float red, float green, float blue, float alpha) = 0;
    virtual void EndColor() = 0;  // closes what SetColor opened
    virtual void StrokeRect(const fw::Rect& rect) = 0;
    virtual void StrokeRoundedRect(const fw::Rect& rect, float cornerRadius, float lineWidth) = 0;
    virtual void FillRect(const fw::Rect& rect) = 0;
    virtual void FillRoundedRect(const fw::Rect& rect, float cornerRadius) = 0;
    // The point is the text's origin in the view's coordinates.
    virtual void DrawString(const QString& text, const fw::Point& point, const fw::TextAttributes& attributes) = 0;
};
