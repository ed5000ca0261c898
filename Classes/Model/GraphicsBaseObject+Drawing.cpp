// Selection handles: squares of 16 screen points at any zoom; the rotate handles turn with the
// direction from the object's centre to the handle.

#include "Classes/Model/GraphicsBaseObject.h"

#include "Classes/Model/GraphicsUtilities.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/ModelSeams.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

// Handle positions are drawn as given, without adding the origin, while the hit test in
// _checkPointInHandles adds it itself.
void GraphicsBaseObject::drawSelectionHandlesInView(GraphicsView* view, bool)
{
    if (!view || !fw::GraphicsContext::currentContextOrLog("-[GraphicsBaseObject drawSelectionHandlesInView:flipped:]"))
        return;
    const double z = view->zoomFactor();
    // Half and full side in model units: at zoom 2 they are 4 and 8, which the view scales back to
    // 8 and 16 screen points.
    const double c = 8.0 / z;
    const double d = 16.0 / z;
    if (fw::Ref<fw::Image> handle = fw::Image::imageNamed("Handle")) {
        for (const fw::Point& p : resizeHandlePositions(float(z)))
            handle->drawInRect(fw::Rect(p.x - c, p.y - c, d, d), fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
    } else {
        fw::logMissing("image \"Handle\"");
    }
    const auto rotateHandles = rotateHandlePositions(float(z));
    if (rotateHandles.empty())
        return;
    fw::Ref<fw::Image> rotate = fw::Image::imageNamed("RotateHandle");
    if (!rotate) {
        fw::logMissing("image \"RotateHandle\"");
        return;
    }
    for (size_t j = 0; j < rotateHandles.size(); ++j) {
        const fw::Point p = rotateHandles[j];
        const fw::Point q = centerPointForRotateHandle(int(j));
        // p and q are both relative to the origin, so their difference is the ray from centre to
        // handle. The factor turns radians into degrees, and 90 adds a quarter turn.
        const double degrees = GraphicsUtilities::angleOfRay(fw::Point(p.x - q.x, p.y - q.y)) * 57.29577951308232 + 90;
        // Saved and restored per handle, because concat would otherwise pile each handle's turn
        // onto the next.
        fw::GraphicsContext::saveGraphicsState();
        fw::AffineTransform t;
        t.translateXBy(p.x, p.y);
        t.rotateByDegrees(degrees);
        // Puts the middle of the square on the pivot, so the image turns about its own centre at p
        // and not about a corner.
        t.translateXBy(-c, -c);
        t.concat();
        rotate->drawInRect(fw::Rect(0, 0, d, d), fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
        fw::GraphicsContext::restoreGraphicsState();
    }
}
