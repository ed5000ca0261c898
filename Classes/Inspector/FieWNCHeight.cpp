/*
 * Draws an item's height as text beside a button whose action comes from the selector wrap in the
 * field's description. The text is not stored: each draw asks the item for its lowest and highest
 * point through an accessor and formats them in the current unit. An item that reports no height
 * leaves the text area blank, while the button stays.
 */
#include "Classes/Inspector/FieWNCHeight.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Base/SelectorWrap.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Inspector/FieExactSlider.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/StringDrawing.h"

#include <cmath>

FW_DEFINE_CLASS(FieWNCHeight, FieBase, fw::NotArchivable)
FIE_REGISTER(FieWNCHeight, "WNCHeight")

namespace {
QString wncLocalized(const char* key, const char* fallback = nullptr)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), fallback ? QString::fromUtf8(fallback) : QString());
}

// The item's lowest and highest point in centimetres; false for one that shows no height.
bool heightRange(fw::Object* item, AccessorServices* accessor, float* lo, float* hi)
{
    // The wall comes first because it alone can refuse. Returning false at once keeps a refusing
    // wall from reaching the later branches, and lo and hi stay untouched.
    if (auto* wall = dynamic_cast<Wall*>(item)) {
        if (!wall->canDisplayHeightInFieWNCHeight())
            return false;
        wall->wncGetMinHeight(lo, hi, accessor);
        return true;
    }
    if (auto* node = dynamic_cast<Node*>(item)) {
        node->wncGetMinHeight(lo, hi, accessor);
        return true;
    }
    if (auto* room = dynamic_cast<CSelectable*>(item)) {
        room->wncGetMinHeight(lo, hi, accessor);
        return true;
    }
    return false;
}
}  // namespace

QString FieWNCHeight::doGetEditorTitle(const fw::Dictionary&) { return wncLocalized("STR_NODE_HEIGHT"); }

void FieWNCHeight::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    fw::Rect r = FieExactSlider::doGetSliderRect(bind);
    // Moving the left edge by 76 and widening by the same amount keeps the right edge in place: x
    // 100 and width 150 become x 24 and width 226, both ending at 250.
    r.origin.x -= 76;
    r.size.width += 76;
    _editButton = fw::Button::buttonWithTitle(wncLocalized("STR_SHOW_SC_EDITOR_PANEL_ACTION"), r);
    _editButton->setControlSize(fw::ControlSize::Small);
    _editButton->setFontSize(10);
    _editButton->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMaxXMargin);
    if (fw::Ref<fw::Image> image = fw::Image::imageNamed(QStringLiteral("SCSettings")))
        _editButton->setImage(image->qimage());
    // The wrap supplies the button's action. Without one the button is still shown, but nothing is
    // attached to it here.
    if (auto* wrap = dynamic_cast<SelectorWrap*>(ui.objectForKey("selectorWrap").toObject()))
        wrap->applyToControl(_editButton.get());
    else
        fw::logf("%s - %@", "-[FieWNCHeight doBindControls:bindContext:accessor:]", "no selector wrap contained");
    addSubview(_editButton);
}

void FieWNCHeight::mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*)
{
    fw::logf("%s - call forbidden! '%@'", "-[FieWNCHeight mssClipAndSetValue:forKeyPath:inItem:]", "doesn't edit data");
}

QString FieWNCHeight::heightText()
{
    QString text;
    // The text is built inside the accessor's scope because the height queries need its services.
    // The early return leaves only the lambda, so the method then returns an empty text.
    withAccessor(AccessorReason::AdHocRead, false, [&](AccessorDoc& a) {
        float lo = 0, hi = 0;
        if (!heightRange(_item.get(), a.services.get(), &lo, &hi))
            return;
        const Metrics* m = Metrics::shared();
        text = m->lineStringFromValue(lo);
        const QString high = m->lineStringFromValue(hi);
        // Two heights the unit cannot tell apart show as one.
        if (hi != lo && high != text)
            text = fw::format(wncLocalized("%@ - %@", "%@ - %@"), text, high);
    });
    return text;
}

void FieWNCHeight::drawRect(const fw::Rect&)
{
    // Computed afresh on each draw, so a redraw is enough to show a changed height.
    const QString text = heightText();
    if (text.isEmpty())
        return;
    const fw::TextAttributes a = FontUtils::boldControlAttributesOfSize(11);
    fw::StringDrawing::drawInRect(text, fw::Rect(leftMargin() + 3, 18, 60, 40), a);
}
