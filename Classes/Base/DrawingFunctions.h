#pragma once
// Drawing functions of the panels and views: a rectangle with curved corners, a vertical gradient fill of
// any path, and the light panel backgrounds with their captions and separator lines. All draw into the
// current graphics context.

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

// Corners as cubic curves whose two control points sit on the corner itself.
fw::Ref<fw::BezierPath> CurvedCornerRectPath(const fw::Rect& rect, float radius);

namespace BezierPathTools {
// The from-colour at the path's lowest y, the to-colour at its highest, linear between, clipped to the path.
void fillPath(const fw::BezierPath* path, const fw::Color& withGradientFromColor, const fw::Color& ToColor);
}

// The panels' light (233, 236, 241) and dark (213, 219, 226) background colours.
fw::Color PanelBackgroundLightColor();
fw::Color PanelBackgroundDarkColor();

// Fills fillRect with a vertical gradient spanning gradientRect: light at its minimum y when lightAtMinY.
void DrawPanelBackgroundGradient(bool lightAtMinY, const fw::Rect& gradientRect, const fw::Rect& fillRect);
// A caption in the galleries' grey (10 points, 50 % grey), centred across the rectangle's width (its x is not
// added) and 6 points from its top edge (atTop) or from its bottom.
void DrawPanelCenteredText(const QString& text, bool atTop, const fw::Rect& rect);
// Where DrawPanelCenteredText puts the text's origin for a text of that size.
fw::Point PanelCenteredTextOrigin(const fw::Size& textSize, bool atTop, const fw::Rect& rect);
void DrawPanelSeparatorBelowRect(const fw::Rect& rect);
// One point high from y: fading in over 90 points, black at 10 % in the middle, fading out over 90 points.
// Lines shorter than 180 points fade over half their length each way.
void DrawFadedSeparatorLine(float x0, float x1, float y);
// A one-point line at 10 % black along the middle of the pixel row of y.
void DrawSeparatorLine(float x0, float x1, float y);
void PanelBackgroundAreaHook();
float PanelBackgroundHeightHook(float height);
