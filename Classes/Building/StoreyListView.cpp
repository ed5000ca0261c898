/*
 * Draws a rounded panel with sample storey names, one row per level. drawRect asks the virtual
 * doGetStoreyListIndex which naming list to use, and the two subclasses differ only in that
 * answer. The whole panel is redrawn each time, whatever dirty rectangle is passed.
 */
#include "Classes/Building/StoreyListView.h"

#include "Classes/Building/StoreyList.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Gradient.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/StringDrawing.h"

FW_DEFINE_CLASS(StoreyListView, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(StoreyListView_Europe, StoreyListView, fw::NotArchivable)
FW_DEFINE_CLASS(StoreyListView_USA, StoreyListView, fw::NotArchivable)

int StoreyListView::doGetStoreyListIndex()
{
    // Reached only when a subclass has no override; the 0 then gives the European names.
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[StoreyListView doGetStoreyListIndex]", className());
    return 0;
}

void StoreyListView::drawRect(const fw::Rect&)
{
    IStoreyList* list = GetStoreyListForIndex(doGetStoreyListIndex());
    // One unit in on each side leaves room for the outline stroked along this path.
    const fw::Rect inset(bounds_.origin.x + 1, bounds_.origin.y + 1, bounds_.size.width - 2, bounds_.size.height - 2);
    const fw::Ref<fw::BezierPath> path = fw::BezierPath::bezierPathWithRoundedRect(inset, 5, 5);
    // From bottom to top, as the base library's linear fill of a path does when not horizontal.
    if (auto gradient = fw::Gradient::gradientWithStartingColor(fw::Color::whiteColor(), fw::Color::calibratedWhite(0.95)))
        gradient->drawInBezierPath(*path, 90);
    const fw::TextAttributes attributes =
        fw::TextAttributes::withFont(fw::Font::boldSystemFontOfSize(11), fw::Color::calibratedWhite(0, 0.4));
    // Rows sit 20 apart: levels 0 to 3 at y = 12, 32, 52 and 72, then the dots at 92.
    for (int i = 0; i < 5; ++i) {
        const QString line = i < 4 ? list->MakeLevelDescription(unsigned(i)) : QStringLiteral("...");
        fw::StringDrawing::drawAtPoint(line, fw::Point(16, 12 + 20 * i), attributes);
    }
    fw::Color::lightGrayColor().set();
    path->stroke();
}
