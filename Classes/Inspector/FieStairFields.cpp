/*
 * Shows a row of toggle buttons, one for each banister flag that the stair's current shape names,
 * and separately a push button that triggers an action. The item's properties hold the real state:
 * a press writes 1 or 0 to the flag's property, and observers on the item bring outside changes
 * back into the button. A change of shape or flip discards the row and builds it again from the
 * bind context saved at binding. The button's title holds the flag name and is the link between a
 * button and its property.
 */
#include "Classes/Inspector/FieStairFields.h"

#include "Classes/Inspector/FieSmallEditors.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/StairShapes.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <cmath>

namespace {
void setupTopBanisterField(fw::Class& c)
{
    // A missing sender, or one that is not a button, becomes null here, and doHitButton ignores
    // null.
    c.addMethod("doHitButton:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FieTopBanisterField*>(o)->doHitButton(a.empty() ? nullptr : dynamic_cast<fw::Button*>(a.front().toObject()));
        return fw::Value();
    });
}

const QString kFlipPath = QStringLiteral("properties.flip");
const QString kShapePath = QStringLiteral("properties.shape");
QString flagPath(const QString& flag) { return QStringLiteral("properties.%1").arg(flag); }
}  // namespace

FW_DEFINE_CLASS_WITH(FieTopBanisterField, FieBase, fw::NotArchivable, setupTopBanisterField)
FW_DEFINE_CLASS(FieStairActionButton, FieBase, fw::NotArchivable)
FIE_REGISTER(FieTopBanisterField, "TopBanisterField")
FIE_REGISTER(FieStairActionButton, "StairActionButton")

// ---------------------------------------------------------------------------
// FieTopBanisterField

const QStringList& FieTopBanisterField::topBanisterFlags()
{
    static const QStringList flags = {
        "banisterSimpleTopLeft",      "banisterSimpleTopTop",       "banisterSimpleTopRight",
        "banisterFrontBackTopTop",    "banisterFrontBackTopLeft",   "banisterFrontBackTopRight",
        "banisterFrontBackTopBottom", "banisterLeftRightTopTop",    "banisterLeftRightTopRight",
        "banisterLeftRightTopBottom", "banisterLeftRightTopLeft",   "banisterLeftRightTopTopBottom",
        "banisterRoundTopInside",     "banisterRoundTopOutside",    "banisterRoundTopBridge"};
    return flags;
}

bool FieTopBanisterField::keyPathIsTopBanisterFlag(const QString& keyPath)
{
    QString key = keyPath;
    // Takes a full path or a bare flag. The prefix has 11 characters, so
    // "properties.banisterRoundTopInside" is looked up as "banisterRoundTopInside".
    if (key.startsWith(QLatin1String("properties.")))
        key = key.mid(11);
    return topBanisterFlags().contains(key);
}

QString FieTopBanisterField::imageNameForFlag(const QString& flag, bool flipped)
{
    return flipped ? QStringLiteral("%1_flipped").arg(flag) : flag;
}

void FieTopBanisterField::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc*)
{
    _bindContext = bind;
    rebuildButtons();
}

void FieTopBanisterField::_removeButtons()
{
    for (const auto& b : _buttons) {
        // The target is cleared first, so that a button still held elsewhere can no longer send
        // its action to this field.
        b->setTarget(nullptr);
        b->removeFromSuperview();
    }
    _buttons.clear();
}

void FieTopBanisterField::doUnbindControls() { _removeButtons(); }

void FieTopBanisterField::rebuildButtons()
{
    static const char* const op = "-[FieTopBanisterField rebuildButtons]";
    _removeButtons();
    // The old row is already gone here, so without an item the field simply stays empty.
    if (!_item)
        return;
    const bool flipped = int(floatProperty(_item.get(), kFlipPath)) != 0;
    const int shape = int(floatProperty(_item.get(), kShapePath));
    // A null list, for a shape without flags, ends the loop below before its first pass.
    const QStringList* flags = StairShapeDefinition::shared().flagsForShapeIndex(shape);
    for (int i = 0; flags && i < flags->size(); ++i) {
        const QString& flag = flags->at(i);
        fw::Rect r = FieControlRect(_bindContext, 20);
        // Buttons are 40 wide and stand edge to edge: the third one (i = 2) starts 80 to the right
        // of the control rect's left edge.
        r = fw::Rect(r.origin.x + i * 40, r.origin.y, 40, 20);
        auto b = fw::make<fw::Button>();
        b->setButtonType(fw::ButtonType::PushOnPushOff);
        b->initWithFrame(r);
        // The title must stay the exact flag name, because doHitButton and buttonForKey read it
        // back as the key.
        b->setTitle(flag);
        b->setControlSize(fw::ControlSize::Small);
        b->setBezelStyle(10);
        b->setState(int(std::lround(floatProperty(_item.get(), flagPath(flag)))));
        b->setTarget(this);
        b->setAction(fw::Selector("doHitButton:"));
        const QString imageName = imageNameForFlag(flag, flipped);
        // A missing picture is only logged; the button is still added and works.
        if (fw::Ref<fw::Image> image = fw::Image::imageNamed(imageName))
            b->setImage(image->qimage());
        else
            fw::logf("%s - %@ : %@", op, QStringLiteral("no image found with name"), imageName);
        addSubview(b);
        _buttons.push_back(b);
    }
    setNeedsDisplay(true);
}

void FieTopBanisterField::doHitButton(fw::Button* button)
{
    if (!button || !_item)
        return;
    const QString flag = button->title();
    // The button's state is taken as the new value; anything other than On writes 0.
    const float value = button->state() == fw::OnState ? 1.0f : 0.0f;
    withAccessor(int(FieEditKind::Control), true,
                 [&](AccessorDoc&) { ObjectExt::bcPutFloat(_item.get(), value, flagPath(flag)); });
}

fw::Button* FieTopBanisterField::buttonForKey(const QString& flag) const
{
    for (const auto& b : _buttons)
        if (b->title() == flag)
            return b.get();
    return nullptr;
}

void FieTopBanisterField::doRegisterKVO()
{
    // The _observing flag makes a second call harmless. All the flags are observed, not just those
    // of the current shape, so a change of shape needs no new registration.
    if (!_item || _observing)
        return;
    _item->addObserver(this, kShapePath, 0, nullptr);
    _item->addObserver(this, kFlipPath, 0, nullptr);
    for (const QString& flag : topBanisterFlags())
        _item->addObserver(this, flagPath(flag), 0, nullptr);
    _observing = true;
}

void FieTopBanisterField::doUnregisterKVO()
{
    // Removes exactly the paths that doRegisterKVO added; both walk topBanisterFlags, so the two
    // must change together.
    if (!_item || !_observing)
        return;
    _item->removeObserver(this, kShapePath);
    _item->removeObserver(this, kFlipPath);
    for (const QString& flag : topBanisterFlags())
        _item->removeObserver(this, flagPath(flag));
    _observing = false;
}

void FieTopBanisterField::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                                 void* context)
{
    // The shape decides which flags have a button and the flip decides their pictures, so updating
    // states would not be enough.
    if (of == _item.get() && (keyPath == kShapePath || keyPath == kFlipPath)) {
        rebuildButtons();
        return;
    }
    if (of == _item.get() && keyPathIsTopBanisterFlag(keyPath)) {
        // A flag the current shape does not use has no button, and its change is dropped here.
        if (fw::Button* b = buttonForKey(keyPath.mid(11)))
            b->setState(int(std::lround(floatProperty(_item.get(), keyPath))));
        return;
    }
    FieBase::observeValueForKeyPath(keyPath, of, change, context);
}

void FieTopBanisterField::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

std::vector<fw::Ref<fw::View>> FieTopBanisterField::mssSubControls()
{
    // The list is a snapshot: after rebuildButtons it names buttons that are no longer in the row.
    return std::vector<fw::Ref<fw::View>>(_buttons.begin(), _buttons.end());
}

// ---------------------------------------------------------------------------
// FieStairActionButton

void FieStairActionButton::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    const float left = bind.leftMargin, top = bind.titleHeight;
    // The button is inset by 25 on both sides: with a left margin of 10 and a width of 200 it runs
    // from 35 to 175. With a title height of 4 it covers 19 to 39 of the 54 reserved.
    _button = FieMakeActionButton(this, bind.editorTitle, fw::Rect(left + 25, top + 15, (bind.width - left) - 50, 20), ui,
                                  "-[FieStairActionButton doBindControls:bindContext:accessor:]");
    _button->setBezelStyle(1);
}

void FieStairActionButton::mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*)
{
    fw::logf("%s - call forbidden! '%@'", "-[FieStairActionButton mssClipAndSetValue:forKeyPath:inItem:]",
             QStringLiteral("doesn't edit data"));
}
