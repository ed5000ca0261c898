/*
 * Fills a check box, a pop-up menu or a segmented control from the model and writes the user's
 * choice back. In each editor doBindControls builds the control, valueChanged copies the model
 * value into it, and controlChanged compares the control with the model first, so an unchanged
 * choice starts no edit. The pop-up and the segments take their entries from the group named under
 * "enumGroup" and write through FieApplyChoice, while the check box calls performEdit itself. An
 * entry's position is the stored value, so reordering a group's keys changes what existing values
 * mean.
 */
#include "Classes/Inspector/FieEnumEditors.h"

#include "Classes/Base/AppKitExt.h"
#include "Classes/Base/DevSwitches.h"
#include "Classes/Base/FontUtils.h"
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
fw::Rect controlFrame(const FieBindContext& bind) { return FieControlRect(bind, 20); }

// The group's keys for the item's maximum at the key, or null (logged) without a group.
std::optional<QStringList> groupKeys(const fw::Dictionary& ui, FieBase* editor, const char* op, QString* groupOut)
{
    // The group name comes from the description of the attribute. Without one the callers return
    // early and leave a control that has no entries.
    const QString group = ui.objectForKey("enumGroup").toString();
    if (group.isEmpty()) {
        fw::logf("%s - %@", op, "key 'enumGroup' undefined!");
        return std::nullopt;
    }
    *groupOut = group;
    // The limit is a property of the item whose name is "max" put before the key: for the key
    // "style" it is "properties.maxstyle". It is read as a float and rounded, so 2.9999 counts as
    // 3. It is read at binding, and a later change of it does not rebuild the entries.
    const int max = int(std::lround(editor->floatProperty(editor->item(), "properties.max" + editor->key())));
    return EnumGroup::shared().enumGroupKeysForName(group, max);
}

// Cuts towards zero and does not round: 1.9 gives 1 and -0.5 gives 0.
qint64 truncatedValue(const FieBase* editor) { return qint64(editor->modelValue().toDouble()); }
}  // namespace

FW_DEFINE_CLASS(FieEnum01, FieSingleControlBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieEnumN, FieSingleControlBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieEnumSegments, FieSingleControlBase, fw::NotArchivable)

FIE_REGISTER(FieEnum01, "Enum01")
FIE_REGISTER(FieEnumN, "EnumN")
FIE_REGISTER(FieEnumSegments, "EnumSegments")

QString FieEnumEntryText(const QString& key)
{
    // With the switch off the raw key is the visible text, for entries and tooltips alike.
    if (!DevSwitches::localizeEnumGroups)
        return key;
    // Numbered entries need no string of their own: for "$auto_3" the part after the last
    // underscore is "3", which goes into the localized format and reads "3" with the fallback
    // "%i". A part that is not a number becomes 0.
    if (key.startsWith(QLatin1String("$auto_"))) {
        const QString number = key.mid(key.lastIndexOf('_') + 1);
        const QString format = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_ENUM_GROUP_FORMAT_SIMPLE"),
                                                                        QStringLiteral("%i"));
        return fw::format(format, number.toInt());
    }
    // A key missing from the "EnumGroups" table shows up in the control as "NOT LOCALIZED >> key
    // <<" instead of an empty entry.
    return fw::Bundle::mainBundle().localizedString(key, fw::format("NOT LOCALIZED >> %@ <<", key),
                                                    QStringLiteral("EnumGroups"));
}

void FieApplyChoice(FieBase* editor, const fw::Value& value)
{
    InspectorEditable* e = editor->editable();
    if (!e)
        return;
    fw::Window* window = editor->window();
    // The cast gives null when the window's container does not implement IBgContainer; the choice
    // then takes the same path as in a window without the background accessor.
    auto* container = WindowExt::doGetUsesBGAccessor(window) ? dynamic_cast<IBgContainer*>(WindowExt::bgContainer(window))
                                                             : nullptr;
    if (!container) {
        editor->performEdit(FieEditKind::Control, value);
        return;
    }
    // The accessor lives until the function returns, so the begin, the value and the end all fall
    // inside it. The begin must come before applyValue and the end after it, both with this
    // accessor's services.
    AccessorBG a(container, AccessorReason::InspectorControl, true);
    e->editDidBeginForKey(editor->key(), a.services.get());
    editor->applyValue(value, editor->keyPath());
    e->editDidEndForKey(editor->key(), a.services.get());
}

void FieNameUndoStepsOfKey(FieBase* editor, const QString& key, const QString& title)
{
    if (key.isEmpty())
        return;
    // The edited item comes first and the other selected objects follow, because each object is
    // asked for its own description.
    std::vector<fw::Object*> items = {editor->item()};
    for (const auto& o : editor->otherItems())
        items.push_back(o.get());
    for (fw::Object* o : items) {
        auto* e = dynamic_cast<InspectorEditable*>(o);
        fw::Dictionary* ui = e ? e->userInterfaceProperties() : nullptr;
        // Only a missing entry is filled in. An object that already describes the key keeps its
        // titles and options, so calling this again changes nothing. Objects that are not
        // InspectorEditable, or have no description, are passed over.
        if (ui && !ui->objectForKey(key).toDictionary())
            ui->setObject(fw::Value(fw::Dictionary::create({{"editorTitle", title}})), key);
    }
}

// ---------------------------------------------------------------------------
// FieEnum01

void FieEnum01::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc*)
{
    const QString title = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_CHECKBOX_VALUE"), QString());
    adoptControl(fw::Button::buttonWithTitle(title, controlFrame(bind), fw::ButtonType::Switch));
}

void FieEnum01::valueChanged()
{
    if (button())
        button()->setState(int(truncatedValue(this)));
}

void FieEnum01::controlChanged()
{
    const int state = button() ? button()->state() : 0;
    // Compares whole numbers, as valueChanged does when it sets the state: a stored 1.0 matches a
    // ticked box and nothing is written.
    if (truncatedValue(this) == state)
        return;
    performEdit(FieEditKind::Control, fw::Value(float(state)));
}

// ---------------------------------------------------------------------------
// FieEnumN

void FieEnumN::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    static const char* const op = "-[FieEnumN doBindControls:bindContext:accessor:]";
    // The control is adopted before the group is looked up, so the editor has its pop-up even when
    // the early return below leaves it empty.
    adoptControl(fw::PopUpButton::popUpButton(controlFrame(bind), false));
    fw::PopUpButton* popUp = button();
    QString group;
    const std::optional<QStringList> keys = groupKeys(ui, this, op, &group);
    if (!keys)
        return;
    addEntriesOfGroup(popUp->menu(), EnumGroup::shared(), group, *keys, op);
    // An index outside the entries is only reported; the menu stays complete and the model value
    // is left alone. With 3 keys the values 0 to 2 pass.
    const qint64 value = modelValue().toInt();
    if (value < 0 || value >= keys->size())
        fw::logf("%s - %@ : %@, %i, %i", op, "invalid index / count", _key, int(value), int(keys->size()));
    popUp->synchronizeTitleAndSelectedItem();
}

void FieEnumN::addEntriesOfGroup(fw::Menu* menu, const EnumGroup& groups, const QString& group, const QStringList& keys,
                                 const char* op)
{
    const auto* icons = groups.enumGroupIconsForName(group);
    const QStringList* tooltips = groups.enumGroupTooltipsForName(group);
    // Differing counts do not stop the filling, since the loop below checks each index. With 4
    // keys and 3 icons the last entry has text but no image; surplus icons are ignored.
    if (icons && qsizetype(icons->size()) != keys.size())
        fw::logf("%s - %@ : %@", op, "nameCount != iconCount; enumGroupKey", group);
    if (tooltips && tooltips->size() != keys.size())
        fw::logf("%s - %@ : %@", op, "nameCount != tooltipCount; enumGroupKey", group);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        auto entry = fw::MenuItem::itemWithTitle(FieEnumEntryText(keys.at(i)));
        // The tag carries the index between menu and model: valueChanged selects by it and
        // controlChanged stores it. An entry with another tag would store another value.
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
    if (button())
        button()->selectItemWithTag(modelValue().toInt());
}

void FieEnumN::controlChanged()
{
    if (!button() || !button()->selectedItem())
        return;
    const qint64 tag = button()->selectedTag();
    // Picking the entry that is already stored ends here, so it leaves no undo step.
    if (modelValue().toInt() == tag)
        return;
    FieApplyChoice(this, fw::Value(tag));
}

// ---------------------------------------------------------------------------
// FieEnumSegments

void FieEnumSegments::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    static const char* const op = "-[FieEnumSegments doBindControls:bindContext:accessor:]";
    auto segments = fw::make<fw::SegmentedControl>();
    segments->initWithFrame(controlFrame(bind));
    adoptControl(segments);
    QString group;
    const std::optional<QStringList> keys = groupKeys(ui, this, op, &group);
    if (!keys)
        return;
    const fw::TextAttributes attributes = FontUtils::attributesOfControl(segments.get(), fw::Color::blackColor());
    auto labelWidth = [&](const QString& text) { return fw::StringDrawing::sizeWithAttributes(text, attributes).width; };
    const auto* icons = EnumGroup::shared().enumGroupIconsForName(group);
    const QStringList* tooltips = EnumGroup::shared().enumGroupTooltipsForName(group);
    // Icons, when there are any, decide the number of segments, not the keys. With 4 icons and 3
    // keys there are 4 segments, the last with an empty label.
    if (icons && !icons->empty()) {
        // Tooltips take the place of labels, and only when there is exactly one for each icon;
        // otherwise every segment shows its icon and its key's text.
        const bool withTips = tooltips && tooltips->size() == qsizetype(icons->size());
        segments->setSegmentCount(qint64(icons->size()));
        for (size_t i = 0; i < icons->size(); ++i) {
            const fw::Image* icon = (*icons)[i].get();
            const qint64 s = qint64(i);
            segments->setImage(icon->qimage(), s);
            if (withTips) {
                // Widths are set by hand from the content plus a fixed allowance. An icon 24 wide
                // gets 44 here; with a label 40 wide beside it, it gets 24 + 40 + 34 = 98 below.
                segments->setWidth(icon->size().width + 20, s);
                segments->setToolTip(FieEnumEntryText(tooltips->at(s)), s);
                continue;
            }
            const QString label = s < keys->size() ? FieEnumEntryText(keys->at(s)) : QString();
            segments->setLabel(label, s);
            segments->setWidth(icon->size().width + labelWidth(label) + 34, s);
        }
    } else if (!keys->isEmpty()) {
        // A group without icons gets one segment for each key, sized by its text alone.
        segments->setSegmentCount(keys->size());
        for (qsizetype i = 0; i < keys->size(); ++i) {
            const QString label = FieEnumEntryText(keys->at(i));
            segments->setLabel(label, i);
            segments->setWidth(labelWidth(label) + 17, i);
        }
    } else {
        fw::logf("%s - %@ : %@", op, "enumGroup has no icons or texts defined", group);
    }
}

void FieEnumSegments::valueChanged()
{
    fw::SegmentedControl* segments = button();
    if (!segments)
        return;
    const qint64 index = truncatedValue(this);
    // An index without a segment is logged and the previous selection stays. This also covers a
    // control left without segments by a missing group, where even 0 is out of range.
    if (index < 0 || index >= segments->segmentCount()) {
        fw::logf("%s - %@ : %i, %i", "-[FieEnumSegments valueChanged]", "index out of bounds! (index, segmentCount)",
                 int(index), int(segments->segmentCount()));
        return;
    }
    segments->setSelectedSegment(index);
}

void FieEnumSegments::controlChanged()
{
    // Without a control or a selected segment the index is -1, which is not a choice and must not
    // reach the model.
    const qint64 selected = button() ? button()->selectedSegment() : -1;
    if (selected < 0 || modelValue().toInt() == selected)
        return;
    FieApplyChoice(this, fw::Value(float(selected)));
}
