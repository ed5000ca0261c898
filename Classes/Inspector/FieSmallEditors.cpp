/*
 * Implements a heading for the selection, a label that follows its model value and two kinds of
 * push button. The heading works out its text anew at each drawing and refuses edits. The action
 * button leaves its action to the selector wrap in its description, while the toggle button reads
 * the model, writes the opposite value and takes its title from the mode and the value. Unknown
 * classes, modes and values and missing description keys are logged rather than treated as fatal.
 */
#include "Classes/Inspector/FieSmallEditors.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/SelectorWrap.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/StringDrawing.h"

#include <cmath>

namespace {
QString localizedText(const char* key)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString::fromLatin1(key));
}

fw::Ref<fw::Button> smallButton(const QString& title, const fw::Rect& frame)
{
    auto b = fw::Button::buttonWithTitle(title, frame);
    b->setControlSize(fw::ControlSize::Small);
    b->setFontSize(10);
    b->setAutoresizingMask(fw::ViewWidthSizable);
    return b;
}
}  // namespace

FW_DEFINE_CLASS(FieClassName, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieAreaLabel, FieLabel, fw::NotArchivable)
FW_DEFINE_CLASS(FieActionButton, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieCeilingOrFloorToggleButton, FieSingleControlBase, fw::NotArchivable)

FIE_REGISTER(FieClassName, "ClassName")
FIE_REGISTER(FieAreaLabel, "AreaLabel")
FIE_REGISTER(FieActionButton, "ActionButton")
FIE_REGISTER(FieCeilingOrFloorToggleButton, "CeilingOrFloorToggleButton")

// ---------------------------------------------------------------------------
// FieClassName

QString FieClassName::titleForItem(fw::Object* item)
{
    // The first four kinds are matched by exact class name, so an object whose class reports
    // another name falls through even if it derives from one of them. The camera is matched by
    // type, which takes in derived classes too. A null item matches nothing, is logged with an
    // empty name and gets an empty heading.
    const QString name = item ? item->className() : QString();
    if (name == "Wall")
        return localizedText("STR_WALL_INSPECTOR_CLASS_NAME");
    if (name == "VirtualWall")
        return localizedText("STR_VIRTUAL_WALL_INSPECTOR_CLASS_NAME");
    if (name == "Node")
        return localizedText("STR_NODE_INSPECTOR_CLASS_NAME");
    if (name == "Ceiling")
        return localizedText("STR_CEILING_INSPECTOR_CLASS_NAME");
    if (dynamic_cast<CameraRep*>(item))
        return localizedText("STR_CAMERA_INSPECTOR_CLASS_NAME");
    fw::logf("%s - %@ : %@", "-[FieClassName _titleForItem:]", "unknown class name", name);
    return QStringLiteral("");
}

QString FieClassName::titleForSelection() const
{
    // The main item is counted apart from the others: one item with two others gives 3 and the
    // plural heading. Without a main item the count is 0, whatever the list of others holds.
    const size_t n = _item ? 1 + _otherItems.size() : 0;
    if (n == 0)
        return QStringLiteral("");
    if (n == 1)
        return titleForItem(_item.get());
    return fw::format(localizedText("STR_MULTI_SELECTION_INSPECTOR_CLASS_NAME"), int(n));
}

void FieClassName::drawRect(const fw::Rect&)
{
    const QString text = titleForSelection();
    const fw::TextAttributes a = FontUtils::controlAttributesOfSize(14, fw::Color::calibratedWhite(0.3));
    const fw::Size size = fw::StringDrawing::sizeWithAttributes(text, a);
    const fw::Rect b = bounds();
    // The text is centred both ways and its origin rounded to whole coordinates. In bounds 200
    // wide that start at 0, a text 75 wide would start at 62.5 and is drawn from 63.
    fw::StringDrawing::drawAtPoint(text,
                                   fw::Point(std::round(b.origin.x + (b.size.width - size.width) / 2),
                                             std::round(b.origin.y + (b.size.height - size.height) / 2)),
                                   a);
}

void FieClassName::mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*)
{
    fw::logf("%s - call forbidden! '%@'", "-[FieClassName mssClipAndSetValue:forKeyPath:inItem:]", "doesn't edit data");
}

// ---------------------------------------------------------------------------
// FieAreaLabel

void FieAreaLabel::valueChanged()
{
    // The text comes from this class's _currentText, which reads the model value, so the label
    // shows the current value at each call. Nothing happens while there is no text field.
    if (_textField)
        _textField->setStringValue(_currentText());
}

// ---------------------------------------------------------------------------
// FieActionButton

namespace {
// The reserved row and the button's frame both take their height from here, which keeps the two
// equal. An extraHeight of 12 gives 40; without the key the height is 28 and the gap is logged
// under the caller's name.
float actionButtonHeight(const fw::Dictionary* ui, const char* operation)
{
    if (!ui || !ui->containsKey("extraHeight")) {
        fw::logf("%s - %@", operation, "'extraHeight' not defined");
        return 28;
    }
    return float(ui->objectForKey("extraHeight").toDouble()) + 28;
}
}  // namespace

float FieActionButton::doGetReservedSpace(const FieInitContext& context)
{
    // The 0 is the height of the title line, matching titleHeight() of this class: the whole row
    // belongs to the button.
    return 0 + actionButtonHeight(context.uiProperties.get(), "+[FieActionButton doGetReservedSpace:]");
}

void FieActionButton::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    const float height = actionButtonHeight(&ui, "-[FieActionButton doBindControls:bindContext:accessor:]");
    _button = FieMakeActionButton(this, bind.editorTitle, FieControlRect(bind, height), ui,
                                  "-[FieActionButton doBindControls:bindContext:accessor:]");
}

fw::Ref<fw::Button> FieMakeActionButton(FieBase* editor, const QString& title, const fw::Rect& frame,
                                        const fw::Dictionary& ui, const char* operation)
{
    fw::Ref<fw::Button> button = smallButton(title, frame);
    // A missing entry and one of another type both fail the cast. The button is still added and
    // returned then, but it is given no action here.
    if (auto* wrap = dynamic_cast<SelectorWrap*>(ui.objectForKey("selectorWrap").toObject()))
        wrap->applyToControl(button.get());
    else
        fw::logf("%s - %@", operation, QStringLiteral("no selector wrap contained"));
    editor->addSubview(button);
    return button;
}

void FieActionButton::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

// ---------------------------------------------------------------------------
// FieCeilingOrFloorToggleButton

void FieCeilingOrFloorToggleButton::fieCOFSetButtonTitle(fw::Button* button, int mode, int value)
{
    if (!button)
        return;
    // Mode and value index the title table below, so both are checked first; a bad one is logged
    // and the button keeps its title. Mode 2 with value 1 reads titles[1][1], the text for hiding
    // the floor.
    if (mode != 1 && mode != 2) {
        fw::logf("%s - unhandled case : %i ( %@ )", "fieCOFSetButtonTitle", mode, "pMode");
        return;
    }
    if (value != 0 && value != 1) {
        fw::logf("%s - unhandled case : %i ( %@ )", "fieCOFSetButtonTitle", value, "pVal");
        return;
    }
    static const char* const titles[2][2] = {{"STR_CEILING_SHOW_CEILING_ACTION", "STR_CEILING_HIDE_CEILING_ACTION"},
                                             {"STR_CEILING_SHOW_FLOOR_ACTION", "STR_CEILING_HIDE_FLOOR_ACTION"}};
    button->setTitle(localizedText(titles[mode - 1][value]));
}

QString FieCeilingOrFloorToggleButton::doGetEditorTitle(const fw::Dictionary& uiProperties)
{
    const QString title = FieBase::doGetEditorTitle(uiProperties);
    return title == QLatin1String("NO TITLE") ? QString() : title;
}

void FieCeilingOrFloorToggleButton::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    // The base class's title is used, not the override above, so a "NO TITLE" placeholder stays on
    // the button until valueChanged replaces it. If the mode key is missing, _mode stays 0, which
    // fieCOFSetButtonTitle rejects, and the first title remains.
    adoptControl(fw::Button::buttonWithTitle(FieBase::doGetEditorTitle(ui), FieControlRect(bind, 20)));
    if (ui.containsKey("mode"))
        _mode = int(ui.objectForKey("mode").toInt());
    else
        fw::logf("%s - %@", "-[FieCeilingOrFloorToggleButton doBindControls:bindContext:accessor:]", "missing key 'mode'");
}

void FieCeilingOrFloorToggleButton::valueChanged()
{
    fieCOFSetButtonTitle(button(), _mode, int(modelValue().toDouble()));
}

void FieCeilingOrFloorToggleButton::controlChanged()
{
    // The new state is derived from the model, not from the button: any value whose whole part is
    // not 0 counts as shown and becomes 0, and 0 becomes 1. The title is not touched here, since
    // valueChanged sets it from the model.
    const bool shown = int(modelValue().toDouble()) != 0;
    performEdit(FieEditKind::Toggle, fw::Value(shown ? 0.0f : 1.0f));
}
