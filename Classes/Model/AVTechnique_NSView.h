#pragma once
// The overlay technique of the 2D views: draws into the current graphics context of the view
// being drawn.

#include "Classes/Model/IAVTechnique.h"

class AVTechnique_NSView : public IAVTechnique {
public:
    void SetColor(float red, float green, float blue, float alpha) override;
    void EndColor() override {}
    void StrokeRect(const fw::Rect& rect) override;
    void StrokeRoundedRect(const fw::Rect& rect, float cornerRadius, float lineWidth) override;
    void FillRect(const fw::Rect& rect) override;
    void FillRoundedRect(const fw::Rect& rect, float cornerRadius) override;
    void DrawString(const QString& text, const fw::Point& point, const fw::TextAttributes& attributes) override;
};
