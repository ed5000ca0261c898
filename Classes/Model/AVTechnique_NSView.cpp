/*
 * Draws the 2D overlay shapes by looking up the current graphics context anew in each call;
 * without one the call draws nothing. SetColor leaves its color in the context, so it has to run
 * before the strokes and fills meant to use it, and in the same context. Text takes its look from
 * the attributes passed along with it.
 */
#include "Classes/Model/AVTechnique_NSView.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"

void AVTechnique_NSView::SetColor(float red, float green, float blue, float alpha)
{
    if (fw::GraphicsContext* gc = fw::GraphicsContext::currentContextOrLog("AVTechnique_NSView::SetColor")) {
        const fw::Color c = fw::Color::calibratedRGB(red, green, blue, alpha);
        // Both colors are set, so one SetColor serves a following stroke as well as a following
        // fill.
        gc->setFillColor(c);
        gc->setStrokeColor(c);
    }
}

void AVTechnique_NSView::StrokeRect(const fw::Rect& rect)
{
    if (fw::GraphicsContext* gc = fw::GraphicsContext::currentContextOrLog("AVTechnique_NSView::StrokeRect"))
        gc->strokeRect(rect, fw::BezierPath::defaultLineWidth());
}

void AVTechnique_NSView::StrokeRoundedRect(const fw::Rect& rect, float cornerRadius, float lineWidth)
{
    if (fw::GraphicsContext* gc = fw::GraphicsContext::currentContextOrLog("AVTechnique_NSView::StrokeRoundedRect")) {
        // One radius goes in for both directions, which makes the corners round rather than
        // elliptical.
        auto path = fw::BezierPath::bezierPathWithRoundedRect(rect, cornerRadius, cornerRadius);
        path->setLineWidth(lineWidth);
        gc->strokePath(*path);
    }
}

void AVTechnique_NSView::FillRect(const fw::Rect& rect)
{
    if (fw::GraphicsContext* gc = fw::GraphicsContext::currentContextOrLog("AVTechnique_NSView::FillRect"))
        gc->fillRect(rect);
}

void AVTechnique_NSView::FillRoundedRect(const fw::Rect& rect, float cornerRadius)
{
    if (fw::GraphicsContext* gc = fw::GraphicsContext::currentContextOrLog("AVTechnique_NSView::FillRoundedRect"))
        gc->fillPath(*fw::BezierPath::bezierPathWithRoundedRect(rect, cornerRadius, cornerRadius));
}

void AVTechnique_NSView::DrawString(const QString& text, const fw::Point& point, const fw::TextAttributes& attributes)
{
    // The context is only tested here, as drawAtPoint is not handed one.
    if (fw::GraphicsContext::currentContextOrLog("AVTechnique_NSView::DrawString"))
        fw::StringDrawing::drawAtPoint(text, point, attributes);
}
