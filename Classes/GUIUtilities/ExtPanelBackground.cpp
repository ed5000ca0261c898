/*
 * Lays out and paints the background of a sheet panel and places what stands on it.
 * ExtPanelBackground derives its areas from the current bounds on each call, so they follow a
 * resize without stored state. SheetConfigurator uses the button area to place the three buttons
 * and prepares the scroll views. BoxAlign is independent of both and fits a single view into a
 * given box.
 */
#include "Classes/GUIUtilities/ExtPanelBackground.h"

#include "Classes/GUIUtilities/AutosizedButton.h"
#include "Classes/Base/DrawingFunctions.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <cmath>

FW_DEFINE_CLASS(ExtPanelBackground, fw::View, fw::NotArchivable)

static fw::Rect rounded(const fw::Rect& r)
{
    return fw::Rect(std::round(r.origin.x), std::round(r.origin.y), std::round(r.size.width), std::round(r.size.height));
}

// Bounds of 400 by 300 give (0, 59.5, 400, 240.5).
fw::Rect ExtPanelBackground::bgRect() const
{
    const fw::Rect b = bounds();
    return fw::Rect(b.origin.x, b.origin.y + bgHeight, b.size.width, b.size.height - bgHeight);
}

fw::Rect ExtPanelBackground::bgButtonArea() const
{
    const fw::Rect b = bounds();
    return rounded(fw::Rect(b.origin.x + 16, b.origin.y + 16, b.size.width - 32, 32));
}

// For bounds of 400 by 300 the inset gives (16, 75.5, 368, 208.5), rounded to (16, 76, 368, 209).
// With y up, taking 10 off the height lowers the top edge and leaves the bottom where it is. The
// controller should be set beforehand; without one this logs and leaves the extra distance out.
fw::Rect ExtPanelBackground::bgCentralScrollViewArea() const
{
    fw::Rect r = fw::insetRect(bgRect(), 16, 16);
    if (!_extPanelController)
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[ExtPanelBackground bgCentralScrollViewArea]",
                 QStringLiteral("_extPanelController"), className());
    else if (_extPanelController->doGetContentHasDistanceToTopBorder())
        r.size.height -= 10;
    return rounded(r);
}

void ExtPanelBackground::drawRect(const fw::Rect& dirtyRect)
{
    const fw::Rect bg = bgRect();
    DrawPanelBackgroundGradient(false, fw::Rect(bg.origin.x, bg.origin.y, bg.size.width, bg.size.height), dirtyRect);
    fw::Color::calibratedWhite(148 / 255.0).setStroke();
    // A line one point wide centred on 59.5 covers 59 to 60, and the lighter one below it covers
    // 58 to 59, so the two touch without overlapping.
    fw::BezierPath::strokeLineFromPoint(fw::Point(0, bgHeight), fw::Point(bg.size.width, bgHeight));
    fw::Color::calibratedWhite(253 / 255.0).setStroke();
    fw::BezierPath::strokeLineFromPoint(fw::Point(0, bgHeight - 1), fw::Point(bg.size.width, bgHeight - 1));
}

void SheetConfigurator::configureBackground(ExtPanelBackground* background)
{
    if (background)
        background->setAutoresizingMask(18);
}

// A missing button is logged and skipped, and the others are still placed. In a background 400
// wide the area runs from 16 to 384, so with widths of 120 OK starts at 264, Cancel at 144 and
// Apply at 16.
void SheetConfigurator::configureOkButton(AutosizedButton* ok, AutosizedButton* cancel, AutosizedButton* apply,
                                          ExtPanelBackground* background)
{
    const char* op = "+[SheetConfigurator configureOkButton:cancelButton:applyButton:background:]";
    if (!ok)
        fw::logf("%s - %@ == NULL", op, QStringLiteral("pOkButton"));
    if (!cancel)
        fw::logf("%s - %@ == NULL", op, QStringLiteral("pCancelButton"));
    if (!apply)
        fw::logf("%s - %@ == NULL", op, QStringLiteral("pApplyButton"));
    if (!background)
        fw::logf("%s - %@ == NULL", op, QStringLiteral("pExtPanelBackground"));
    const fw::Rect area = background ? background->bgButtonArea() : fw::Rect();
    // OK's height serves for all three buttons, so OK needs its frame before this call.
    const double h = ok ? ok->frame().size.height : 0;
    // Without an OK button this stays at the area's right edge, and Cancel ends there instead.
    double okX = area.origin.x + area.size.width;
    if (ok) {
        const double w = ok->desiredWidth();
        okX = area.origin.x + area.size.width - w;
        ok->setFrame(fw::Rect(okX, area.origin.y, w, h));
        ok->setAutoresizingMask(33);
        // There is no window while the panel is still being built; the default button is then set
        // by a later call.
        if (fw::Window* window = ok->window())
            window->setDefaultButton(ok);
    }
    if (apply) {
        apply->setFrame(fw::Rect(area.origin.x, area.origin.y, apply->desiredWidth(), h));
        apply->setAutoresizingMask(36);
    }
    if (cancel) {
        const double w = cancel->desiredWidth();
        cancel->setFrame(fw::Rect(okX - w, area.origin.y, w, h));
        cancel->setAutoresizingMask(33);
        // 0x1B is the Escape character, so the Escape key triggers Cancel.
        cancel->setKeyEquivalent(QString(QChar(0x1B)));
    }
}

// The entries must not be null, while a scroll view without a document view is only logged.
void SheetConfigurator::configureAllScrollViews(const std::vector<fw::ScrollView*>& scrollViews)
{
    for (fw::ScrollView* s : scrollViews) {
        s->setDrawsBackground(false);
        s->setBorderType(fw::BorderType::None);
        s->setAutoresizesSubviews(true);
        s->setHasHorizontalScroller(false);
        s->setAutohidesScrollers(true);
        if (fw::View* doc = s->documentView())
            doc->setAutoresizingMask(2);
        else
            fw::logf("%s - %@ == NULL", "+[SheetConfigurator configureAllScrollViews:]", QStringLiteral("documentView"));
    }
}

// The bits are applied in rising order, so a later one overrides an earlier one on the same axis,
// and an axis without a bit keeps its position and size. For a 50 by 20 view in the box (0, 0,
// 200, 100), bits 2 and 8 with a right offset of 10 and a top offset of 5 give x = 190 - 50 = 140
// and y = 95 - 20 = 75.
void BoxAlign::alignToBox(fw::View* view, const fw::Rect& box, int align, const BoxAlignOffsets* offsets)
{
    if (!view)
        return;
    const BoxAlignOffsets o = offsets ? *offsets : BoxAlignOffsets();
    fw::Rect f = view->frame();
    const double x0 = box.origin.x + o.left, w = box.size.width - (o.left + o.right);
    const double y0 = box.origin.y + o.bottom, h = box.size.height - (o.bottom + o.top);
    if (align & 1)
        f.origin.x = x0;
    if (align & 2)
        f.origin.x = x0 + w - f.size.width;
    if (align & 4) {
        f.origin.x = x0;
        f.size.width = w;
    }
    if (align & 8)
        f.origin.y = y0 + h - f.size.height;
    if (align & 16)
        f.origin.y = y0;
    if (align & 32) {
        f.origin.y = y0;
        f.size.height = h;
    }
    f = rounded(f);
    // An unchanged frame is not set again, which spares the view a needless layout.
    if (f != view->frame())
        view->setFrame(f);
}
