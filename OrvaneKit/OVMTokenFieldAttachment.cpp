/*
 * Gives each token in a token field its data and its look: a text attachment holds the represented
 * object and editing string, and its cell measures, draws and handles clicks. Display text,
 * colours and menus are asked of the field's delegate whenever they are needed, so nothing of them
 * is cached here. Measuring, drawing and hit testing share one set of fixed margins, which have to
 * change together. Selection reaches the drawing code through a flag that holds only during a draw
 * call, while the menu indicator image is shared by the cells.
 */
#include "OrvaneKit/OVMTokenFieldAttachment.h"

#include "OrvaneKit/OVMTokenField.h"
#include "OrvaneKit/OrvFrameworkBundle.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Menu.h"

#include <cmath>

FW_DEFINE_CLASS(OVMTokenFieldAttachment, fw::TextAttachment, fw::NotArchivable)
FW_DEFINE_CLASS(OVMTokenFieldAttachmentCell, fw::TextAttachmentCell, fw::NotArchivable)

fw::Ref<OVMTokenFieldAttachment> OVMTokenFieldAttachment::attachment(OVMTokenField* field,
                                                                     const fw::Value& representedObject,
                                                                     const QString& editingString)
{
    auto a = fw::make<OVMTokenFieldAttachment>();
    a->initWithTokenField(field, representedObject, editingString);
    return a;
}

// The cell gets the field as well, since it reads the delegate and font through its own pointer.
void OVMTokenFieldAttachment::initWithTokenField(OVMTokenField* field, const fw::Value& representedObject,
                                                 const QString& editingString)
{
    tokenField_ = field;
    representedObject_ = representedObject;
    editingString_ = editingString;
    auto cell = fw::make<OVMTokenFieldAttachmentCell>();
    cell->initWithTokenField(field);
    setAttachmentCell(cell);
}

// Returns a null string without a delegate or an answer; the editing string is not used as a
// fallback. Drawing tells null from empty.
QString OVMTokenFieldAttachment::displayString() const
{
    OVMTokenFieldDelegate* d = tokenField_ ? tokenField_->delegate() : nullptr;
    if (!d)
        return QString();
    const std::optional<QString> s = d->tokenFieldDisplayStringForRepresentedObject(tokenField_, representedObject_);
    return s ? *s : QString();
}

// ---------------------------------------------------------------------------

static fw::Ref<fw::Image>& menuImageSlot()
{
    static fw::Ref<fw::Image> image;
    return image;
}

static bool& menuImageTried()
{
    static bool tried = false;
    return tried;
}

// The flag is set before loading, so a missing image is looked up once and stays null from then
// on. Flipping happens here, once, because the cells share the same image object.
fw::Ref<fw::Image> OVMTokenFieldAttachmentCell::sharedMenuImage()
{
    if (!menuImageTried()) {
        menuImageTried() = true;
        fw::Ref<fw::Image> image = OrvFrameworkBundle::frameworkBundle().imageNamed(
            QStringLiteral("OVMTokenField_MenuIndicator"), QStringLiteral("png"));
        if (image)
            image->setFlipped(true);
        menuImageSlot() = image;
    }
    return menuImageSlot();
}

void OVMTokenFieldAttachmentCell::initWithTokenField(OVMTokenField* field)
{
    tokenField_ = field;
    menuImage_ = sharedMenuImage();
}

OVMTokenFieldAttachment* OVMTokenFieldAttachmentCell::tokenAttachment() const
{
    return dynamic_cast<OVMTokenFieldAttachment*>(attachment());
}

QString OVMTokenFieldAttachmentCell::displayString() const
{
    OVMTokenFieldAttachment* a = tokenAttachment();
    return a ? a->displayString() : QString();
}

// Without the indicator image there is no menu at all, whatever the delegate says. A true result
// therefore guarantees a non-null image, attachment and delegate.
bool OVMTokenFieldAttachmentCell::hasMenu() const
{
    OVMTokenFieldAttachment* a = tokenAttachment();
    OVMTokenFieldDelegate* d = tokenField_ ? tokenField_->delegate() : nullptr;
    if (!menuImage_ || !a || !d)
        return false;
    const std::optional<bool> has = d->tokenFieldHasMenuForRepresentedObject(tokenField_, a->representedObject());
    return has && *has;
}

// Ranges are half-open: location 3 with length 2 covers 3 and 4 but not 5, and an empty range (a
// bare caret) selects no token.
bool OVMTokenFieldAttachmentCell::isCharIndexSelectedInView(qint64 charIndex, fw::View* view) const
{
    auto* tv = dynamic_cast<fw::TextView*>(view);
    if (charIndex == fw::Range::NotFound || !tv)
        return false;
    for (const fw::Range& r : tv->selectedRanges())
        if (r.location <= charIndex && charIndex < r.location + r.length)
            return true;
    return false;
}

fw::Rect OVMTokenFieldAttachmentCell::tokenBody(const fw::Rect& F)
{
    return fw::Rect(F.origin.x + 4, F.origin.y + 1, F.size.width - 8, F.size.height - 3);
}

// Undoes the padding that cellFrame adds. A text of 50 by 14 gives a frame of 86 by 17, a body of
// 78 by 14 and again a text area of 50 by 14.
fw::Rect OVMTokenFieldAttachmentCell::textRect(const fw::Rect& F)
{
    const fw::Rect T = tokenBody(F);
    return fw::Rect(T.origin.x + 14, T.origin.y - 1, T.size.width - 28, T.size.height);
}

// Begins where the text area ends, 18 from the right edge, and stops at the body's edge, 4 from
// the right.
fw::Rect OVMTokenFieldAttachmentCell::menuClickArea(const fw::Rect& F)
{
    return fw::Rect(F.origin.x + F.size.width - 18, F.origin.y + 2, 14, F.size.height - 3);
}

// Centres the image 8 inside the body's right edge and 1 below its middle in flipped coordinates.
// For a frame of 86 by 17 at the origin, an 8 by 6 image lands at x 70, y 6.
fw::Rect OVMTokenFieldAttachmentCell::menuIndicatorRect(const fw::Rect& F) const
{
    const fw::Rect T = tokenBody(F);
    const fw::Size s = menuImage_ ? menuImage_->size() : fw::Size();
    return fw::Rect(T.origin.x + T.size.width - 8 - s.width / 2, T.origin.y + T.size.height / 2 - s.height / 2 + 1,
                    s.width, s.height);
}

// Used for both measuring and drawing, so that the text fits the frame computed for it.
static fw::TextAttributes tokenTextAttributes(OVMTokenField* field, const fw::Color& color)
{
    fw::Ref<fw::Font> font(field ? field->font() : nullptr);
    return fw::TextAttributes::withFont(font ? font : fw::Font::systemFontOfSize(0), color);
}

fw::Rect OVMTokenFieldAttachmentCell::cellFrame(fw::TextView*, qint64)
{
    const fw::TextAttributes attrs = tokenTextAttributes(tokenField_, fw::Color::blackColor());
    const fw::Size s = fw::StringDrawing::sizeWithAttributes(displayString(), attrs);
    // An empty string still measures a line's height.
    const double h = displayString().isEmpty() ? attrs.font->ascender() - attrs.font->descender() : s.height;
    // A descender of -3.4 floors to -4, which puts the frame's origin at -6.
    const double descender = std::floor(float(attrs.font->descender()));
    // The 36 is twice the body margin of 4 plus the text margin of 14; the 3 is the height
    // tokenBody takes off.
    return fw::Rect(0, descender - 2, s.width + 36, h + 3);
}

void OVMTokenFieldAttachmentCell::drawWithFrameInViewCharacterIndex(const fw::Rect& frame, fw::TextView* view,
                                                                    qint64 charIndex)
{
    // drawWithFrame and colors get no character index, so the selection state is left in this
    // member for the base class call and cleared afterwards.
    selected_ = isCharIndexSelectedInView(charIndex, view);
    fw::TextAttachmentCell::drawWithFrameInViewCharacterIndex(frame, view, charIndex);
    selected_ = false;
}

OVMTokenFieldAttachmentCell::Colors OVMTokenFieldAttachmentCell::colors() const
{
    OVMTokenFieldDelegate* d = tokenField_ ? tokenField_->delegate() : nullptr;
    OVMTokenFieldAttachment* a = tokenAttachment();
    std::optional<fw::Color> background, text, border;
    if (d && a) {
        background = d->tokenFieldBackgroundColorForRepresentedObject(tokenField_, a->representedObject());
        text = d->tokenFieldForegroundColorForRepresentedObject(tokenField_, a->representedObject());
        border = d->tokenFieldBorderColorForRepresentedObject(tokenField_, a->representedObject());
    }
    // The default border goes only with the default background; a delegate's background without a
    // border gets one derived from it below.
    if (!background) {
        background = DefaultBackground;
        if (!border)
            border = DefaultBorder;
    }
    if (!border)
        border = background->blendedColorWithFraction(0.2, fw::Color::blackColor());
    if (!text)
        text = selected_ ? fw::Color::whiteColor() : fw::Color::blackColor();
    // Darkened last, so the derived border comes from the unselected background and stays the same
    // when the token is selected.
    if (selected_)
        background = background->blendedColorWithFraction(0.3, fw::Color::blackColor());
    return Colors{*background, *border, *text};
}

void OVMTokenFieldAttachmentCell::drawWithFrame(const fw::Rect& F, fw::TextView*)
{
    // One wider on each side than the frame, so that white replaces what lies behind a selected
    // token.
    if (selected_) {
        fw::Color::whiteColor().setFill();
        fw::BezierPath::fillRect(fw::Rect(F.origin.x - 1, F.origin.y, F.size.width + 2, F.size.height));
    }
    const Colors c = colors();
    const fw::Rect T = tokenBody(F);
    fw::GraphicsContext::saveGraphicsState();
    c.background.setFill();
    fw::BezierPath::bezierPathWithRoundedRect(fw::insetRect(T, 1, 1), 7, 7)->fill();
    fw::GraphicsContext::restoreGraphicsState();
    c.border.setStroke();
    fw::BezierPath::bezierPathWithRoundedRect(fw::insetRect(T, 0.5, 0.5), 7, 7)->stroke();
    const QString s = displayString();
    if (!s.isNull())
        fw::StringDrawing::drawInRect(s, textRect(F), tokenTextAttributes(tokenField_, c.text));
    if (hasMenu())
        menuImage_->drawInRect(menuIndicatorRect(F), fw::Rect(), fw::CompositingOperation::SourceAtop, 1.0);
}

bool OVMTokenFieldAttachmentCell::trackMouse(fw::Event* e, const fw::Rect& F, fw::TextView* view, qint64 c)
{
    // Replacing the token's character below can release the attachment and with it this cell,
    // which is still used by the final base class call.
    fw::Ref<OVMTokenFieldAttachmentCell> keep(this);
    const bool wasSelected = isCharIndexSelectedInView(c, view);
    if (e->type() == fw::EventType::LeftMouseDown && e->clickCount() == 1) {
        // A token already inside a larger selection leaves that selection as it is.
        if (!wasSelected)
            view->setSelectedRanges({fw::Range(c, 1)}, false);
        const fw::Point p = view->convertPointFromView(e->locationInWindow(), nullptr);
        OVMTokenFieldAttachment* a = tokenAttachment();
        OVMTokenFieldDelegate* d = tokenField_ ? tokenField_->delegate() : nullptr;
        if (hasMenu() && a && d && fw::pointInRect(p, menuClickArea(F))) {
            if (fw::Ref<fw::Menu> menu = d->tokenFieldMenuForRepresentedObject(tokenField_, a->representedObject())) {
                fw::Menu::popUpContextMenu(menu.get(), e, view);
                // The menu has used up the click, so the base class tracking is skipped; without a
                // menu the click goes on to it.
                return true;
            }
        }
    } else if (e->type() == fw::EventType::LeftMouseDown && e->clickCount() == 2) {
        OVMTokenFieldAttachment* a = tokenAttachment();
        if (a) {
            // Copied before the replacement, which may destroy the attachment. A double click
            // turns the token back into selected, editable text: "anna" at index 5 selects
            // location 5, length 4.
            const QString editing = a->editingString();
            view->replaceCharactersInRange(fw::Range(c, 1), fw::AttachmentText(editing));
            view->setSelectedRanges({fw::Range(c, editing.size())}, false);
            view->didChangeText();
        }
    }
    return fw::TextAttachmentCell::trackMouse(e, F, view, c);
}
