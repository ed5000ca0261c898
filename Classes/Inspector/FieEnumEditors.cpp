#include "Classes/Inspector/FieEnumEditors.h"

#include "Classes/Base/AppKitExt.h"
#include "Classes/Base/DevSwitches.h"
#include "Classes/Base/FontUtils.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Transactions/AccessorBG.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Window.h"

#include <cmath>

namespace {
void setupEnum01(fw::Class& c) { FieAddAction<FieEnum01, &FieEnum01::checkBoxChanged>(c, "checkBoxChanged:"); }
void setupEnumN(fw::Class& c) { FieAddAction<FieEnumN, &FieEnumN::buttonChanged>(c, "buttonChanged:"); }
void setupEnumSegments(fw::Class& c) { FieAddAction<FieEnumSegments, &FieEnumSegments::buttonChanged>(c, "buttonChanged:"); }

fw::Rect controlFrame(const FieBindContext& bind) { return FieControlRect(bind, 20); }

template <class C>
void styleControl(C* control, FieBase* target, const char* action)
{
    control->setControlSize(fw::ControlSize::Small);
    control->setFontSize(10);
    control->setAutoresizingMask(fw::ViewWidthSizable);
    control->setTarget(target);
    control->setAction(fw::Selector(action));
}

// The group's keys for the item's maximum at the key, or null (logged) without a group.
std::optional<QStringList> groupKeys(const fw::Dictionary& ui, FieBase* editor, const char* op, QString* groupOut)
{
    const QString group = ui.objectForKey("enumGroup").toString();
    if (group.isEmpty()) {
        fw::logf("%s - %@", op, "key 'enumGroup' undefined!");
        return std::nullopt;
    }
    *groupOut = group;
    const int max = int(std::lround(editor->floatProperty(editor->item(), "properties.max" + editor->key())));
    return EnumGroup::shared().enumGroupKeysForName(group, max);
}

qint64 truncatedValue(const FieBase* editor) { return qint64(editor->modelValue().toDouble()); }
}  // namespace

FW_DEFINE_CLASS_WITH(FieEnum01, FieBase, fw::NotArchivable, setupEnum01)
FW_DEFINE_CLASS_WITH(FieEnumN, FieBase, fw::NotArchivable, setupEnumN)
FW_DEFINE_CLASS_WITH(FieEnumSegments, FieBase, fw::NotArchivable, setupEnumSegments)

FIE_REGISTER(FieEnum01, "Enum01")
FIE_REGISTER(FieEnumN, "EnumN")
FIE_REGISTER(FieEnumSegments, "EnumSegments")

QString FieEnumEntryText(const QString& key)
{
    if (!DevSwitches::localizeEnumGroups)
        return key;
    if (key.startsWith(QLatin1String("$auto_"))) {
        const QString number = key.mid(key.lastIndexOf('_') + 1);
        const QString format = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_ENUM_GROUP_FORMAT_SIMPLE"),
                                                                        QStringLiteral("%i"));
        return fw::format(format, number.toInt());
    }
    return fw::Bundle::mainBundle().localizedString(key, fw::format("NOT LOCALIZED >> %@ <<", key),
                                                    QStringLiteral("EnumGroups"));
}

void FieApplyChoice(FieBase* editor, const fw::Value& value)
{
    InspectorEditable* e = editor->editable();
    if (!e)
        return;
    fw::Window* window = editor->window();
    auto* container = WindowExt::doGetUsesBGAccessor(window) ? dynamic_cast<IBgContainer*>(WindowExt::bgContainer(window))
                                                             : nullptr;
    if (!container) {
        editor->performEdit(FieEditKind::Control, value);
        return;
    }
    AccessorBG a(container, AccessorReason::InspectorControl, true);
    e->editDidBeginForKey(editor->key(), a.services.get());
    editor->applyValue(value, editor->keyPath());
    e->editDidEndForKey(editor->key(), a.services.get());
}

void FieNameUndoStepsOfKey(FieBase* editor, const QString& key, const QString& title)
{
    if (key.isEmpty())
        return;
    std::vector<fw::Object*> items = {editor->item()};
    for (const auto& o : editor->otherItems())
        items.push_back(o.get());
    for (fw::Object* o : items) {
        auto* e = dynamic_cast<InspectorEditable*>(o);
        fw::Dictionary* ui = e ? e->userInterfaceProperties() : nullptr;
        if (ui && !ui->objectForKey(key).toDictionary())
            ui->setObject(fw::Value(fw::Dictionary::create({{"editorTitle", title}})), key);
    }
}

// ---------------------------------------------------------------------------
// FieEnum01

void FieEnum01::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc*)
{
    const QString title = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_CHECKBOX_VALUE"), QString());
    _checkBoxButton = fw::Button::buttonWithTitle(title, controlFrame(bind), fw::ButtonType::Switch);
    styleControl(_checkBoxButton.get(), this, "checkBoxChanged:");
    addSubview(_checkBoxButton);
}

void FieEnum01::valueChanged()
{
    if (_checkBoxButton)
        _checkBoxButton->setState(int(truncatedValue(this)));
}

void FieEnum01::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

void FieEnum01::checkBoxChanged()
{
    const int state = _checkBoxButton ? _checkBoxButton->state() : 0;
    if (truncatedValue(this) == state)
        return;
    performEdit(FieEditKind::Control, fw::Value(float(state)));
}

// ---------------------------------------------------------------------------
// FieEnumN

void FieEnumN::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    static const char* const op = "-[FieEnumN doBindControls:bindContext:accessor:]";
    _button = fw::PopUpButton::popUpButton(controlFrame(bind), false);
    styleControl(_button.get(), this, "buttonChanged:");
    addSubview(_button);
    QString group;
    const std::optional<QStringList> keys = groupKeys(ui, this, op, &group);
    if (!keys)
        return;
    addEntriesOfGroup(_button->menu(), EnumGroup::shared(), group, *keys, op);
    const qint64 value = modelValue().toInt();
    if (value < 0 || value >= keys->size())
        fw::logf("%s - %@ : %@, %i, %i", op, "invalid index / count", _key, int(value), int(keys->size()));
    _button->synchronizeTitleAndSelectedItem();
}

void FieEnumN::addEntriesOfGroup(fw::Menu* menu, const EnumGroup& groups, const QString& group, const QStringList& keys,
                                 const char* op)
{
    const auto* icons = groups.enumGroupIconsForName(group);
    const QStringList* tooltips = groups.enumGroupTooltipsForName(group);
    if (icons && qsizetype(icons->size()) != keys.size())
        fw::logf("%s - %@ : %@", op, "nameCount != iconCount; enumGroupKey", group);
    if (tooltips && tooltips->size() != keys.size())
        fw::logf("%s - %@ : %@", op, "nameCount != tooltipCount; enumGroupKey", group);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        auto entry = fw::MenuItem::itemWithTitle(FieEnumEntryText(keys.at(i)));
        entry->setTag(i);
        if (icons && i < qsizetype(icons->size()))
            entry->setImage((*icons)[size_t(i)]);
        // A group without icons shows no tooltips.
        if (icons && tooltips && i < tooltips->size())
            entry->setToolTip(FieEnumEntryText(tooltips->at(i)));
        menu->addItem(entry);
    }
}

void FieEnumN::valueChanged()
{
    if (_button)
        _button->selectItemWithTag(modelValue().toInt());
}

void FieEnumN::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

void FieEnumN::buttonChanged()
{
    if (!_button || !_button->selectedItem())
        return;
    const qint64 tag = _button->selectedTag();
    if (modelValue().toInt() == tag)
        return;
    FieApplyChoice(this, fw::Value(tag));
}

// ---------------------------------------------------------------------------
// FieEnumSegments

void FieEnumSegments::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    static const char* const op = "-[FieEnumSegments doBindControls:bindContext:accessor:]";
    _button = fw::make<fw::SegmentedControl>();
    _button->initWithFrame(controlFrame(bind));
    styleControl(_button.get(), this, "buttonChanged:");
    addSubview(_button);
    QString group;
    const std::optional<QStringList> keys = groupKeys(ui, this, op, &group);
    if (!keys)
        return;
    const fw::TextAttributes attributes = FontUtils::attributesOfControl(_button.get(), fw::Color::blackColor());
    auto labelWidth = [&](const QString& text) { return fw::StringDrawing::sizeWithAttributes(text, attributes).width; };
    const auto* icons = EnumGroup::shared().enumGroupIconsForName(group);
    const QStringList* tooltips = EnumGroup::shared().enumGroupTooltipsForName(group);
    if (icons && !icons->empty()) {
        const bool withTips = tooltips && tooltips->size() == qsizetype(icons->size());
        _button->setSegmentCount(qint64(icons->size()));
        for (size_t i = 0; i < icons->size(); ++i) {
            const fw::Image* icon = (*icons)[i].get();
            const qint64 s = qint64(i);
            _button->setImage(icon->qimage(), s);
            if (withTips) {
                _button->setWidth(icon->size().width + 20, s);
                _button->setToolTip(FieEnumEntryText(tooltips->at(s)), s);
                continue;
            }
            const QString label = s < keys->size() ? FieEnumEntryText(keys->at(s)) : QString();
            _button->setLabel(label, s);
            _button->setWidth(icon->size().width + labelWidth(label) + 34, s);
        }
    } else if (!keys->isEmpty()) {
        _button->setSegmentCount(keys->size());
        for (qsizetype i = 0; i < keys->size(); ++i) {
            const QString label = FieEnumEntryText(keys->at(i));
            _button->setLabel(label, i);
            _button->setWidth(labelWidth(label) + 17, i);
        }
    } else {
        fw::logf("%s - %@ : %@", op, "enumGroup has no icons or texts defined", group);
    }
}

void FieEnumSegments::valueChanged()
{
    if (!_button)
        return;
    const qint64 index = truncatedValue(this);
    if (index < 0 || index >= _button->segmentCount()) {
        fw::logf("%s - %@ : %i, %i", "-[FieEnumSegments valueChanged]", "index out of bounds! (index, segmentCount)",
                 int(index), int(_button->segmentCount()));
        return;
    }
    _button->setSelectedSegment(index);
}

void FieEnumSegments::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

void FieEnumSegments::buttonChanged()
{
    const qint64 selected = _button ? _button->selectedSegment() : -1;
    if (selected < 0 || modelValue().toInt() == selected)
        return;
    FieApplyChoice(this, fw::Value(float(selected)));
}
