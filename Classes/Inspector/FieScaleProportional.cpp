/*
 * Two pop-ups here show a proportion mode from the model and write the user's choice back. In the
 * first, an entry's tag is the stored value: a behaviour picked by the item's type hands out the
 * tags while the controls are bound, and showing and storing then go by tag alone. The second
 * translates by hand between entry position and stored value. In both, valueChanged carries the
 * model to the control, controlChanged carries the choice back, and a choice the model already
 * holds makes no edit.
 */
#include "Classes/Inspector/FieScaleProportional.h"

#include "Classes/Base/AppKitExt.h"
#include "Classes/Inspector/FieEnumEditors.h"
#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Model/Stair.h"
#include "Classes/Transactions/AccessorBG.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"

#include <cmath>

namespace {
// The group's entries, each tagged by the rule; an entry the rule has no tag for is left out.
void fillEntries(const QString& group, fw::PopUpButton* button, const std::function<std::optional<qint64>(qint64)>& tag)
{
    // A group without keys, or a missing button, leaves the menu untouched.
    const std::optional<QStringList> keys = EnumGroup::shared().enumGroupKeysForName(group, 0);
    if (!keys || !button)
        return;
    for (qsizetype i = 0; i < keys->size(); ++i) {
        const std::optional<qint64> t = tag(i);
        if (!t)
            continue;
        auto entry = fw::MenuItem::itemWithTitle(FieEnumEntryText(keys->at(i)));
        entry->setTag(*t);
        button->menu()->addItem(entry);
    }
    // The entries went straight into the menu, so the button has to bring its own title and
    // selection in line with them afterwards.
    button->synchronizeTitleAndSelectedItem();
}

}  // namespace

FW_DEFINE_CLASS(FieScaleProportionalField, FieSingleControlBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieScaleProportionalBGField, FieSingleControlBase, fw::NotArchivable)

FIE_REGISTER(FieScaleProportionalField, "ScaleProportionalField")
FIE_REGISTER(FieScaleProportionalBGField, "ScaleProportionalBGField")

// ---------------------------------------------------------------------------
// Behaviours

void SPFieldBehaviour_Furniture::fillButtonMenu(const QString& enumGroup, fw::PopUpButton* button)
{
    fillEntries(enumGroup, button, [](qint64 i) { return std::optional<qint64>(i); });
}

void SPFieldBehaviour_Stair::fillButtonMenu(const QString& enumGroup, fw::PopUpButton* button)
{
    // With three keys in the group the menu gets two entries, tagged 0 and 3, and index 2 is
    // logged and dropped. Position 1 carries tag 3, so a stair's entries must be looked up by tag,
    // not by position.
    fillEntries(enumGroup, button, [](qint64 i) -> std::optional<qint64> {
        if (i == 0)
            return 0;
        if (i == 1)
            return 3;
        // A stair has no mode for it: the entry would store the free mode under another title.
        fw::logf("%s - %@ : %i", "-[SPFieldBehaviour_Stair fillButtonMenu:button:]", "unsupported index", int(i));
        return std::nullopt;
    });
}

std::unique_ptr<ISPFieldBehaviour> SPFieldBehaviourFacade::behaviourForItem(fw::Object* item)
{
    // The cast also fails for a null item, which therefore gets the furniture rule.
    if (dynamic_cast<Stair*>(item))
        return std::make_unique<SPFieldBehaviour_Stair>();
    return std::make_unique<SPFieldBehaviour_Furniture>();
}

// ---------------------------------------------------------------------------
// FieScaleProportionalField

void FieScaleProportionalField::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    _behaviour = SPFieldBehaviourFacade::behaviourForItem(_item.get());
    FieNameUndoStepsOfKey(this, _key, FieBase::localizeKey(_key));
    // The control must be adopted before the menu is filled, because button() reads the control
    // stored here. Without an enumGroup the pop-up stays empty, and controlChanged then finds no
    // selected item and returns.
    adoptControl(fw::PopUpButton::popUpButton(FieControlRect(bind, 20), false));
    const QString group = ui.objectForKey("enumGroup").toString();
    if (group.isEmpty()) {
        fw::logf("%s - %@", "-[FieScaleProportionalField doBindControls:bindContext:accessor:]", "key 'enumGroup' undefined!");
        return;
    }
    _behaviour->fillButtonMenu(group, button());
}

void FieScaleProportionalField::valueChanged()
{
    // The number is rounded, not truncated, before it is compared with the tags: 2.9999 selects
    // tag 3.
    if (button())
        button()->selectItemWithTag(qint64(std::lround(modelValue().toDouble())));
}

void FieScaleProportionalField::controlChanged()
{
    if (!button() || !button()->selectedItem())
        return;
    const qint64 tag = button()->selectedTag();
    if (qint64(std::lround(modelValue().toDouble())) == tag)
        return;
    FieApplyChoice(this, fw::Value(tag));
}

// ---------------------------------------------------------------------------
// FieScaleProportionalBGField

void FieScaleProportionalBGField::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc*)
{
    adoptControl(fw::PopUpButton::popUpButton(FieControlRect(bind, 20), false));
    // The tags equal the positions here and are not read again; the methods below map position 0
    // to the value 0 and position 1 to 3.
    fillEntries(QStringLiteral("scaleproportional"), button(), [](qint64 i) { return std::optional<qint64>(i); });
}

void FieScaleProportionalBGField::valueChanged()
{
    if (!button())
        return;
    const long v = std::lround(modelValue().toDouble());
    // Another mode, such as 1, has no entry in this pop-up: it is logged and the selection stays
    // as it was.
    if (v != 0 && v != 3) {
        fw::logf("%s - %@ : %i", "-[FieScaleProportionalBGField valueChanged]", "unhandled value", int(v));
        return;
    }
    button()->selectItemAtIndex(v == 0 ? 0 : 1);
}

void FieScaleProportionalBGField::controlChanged()
{
    if (!button())
        return;
    const bool first = button()->indexOfSelectedItem() == 0;
    const long v = std::lround(modelValue().toDouble());
    // Choosing the second entry while the model holds 3 ends here, so picking the same entry again
    // applies nothing.
    if ((first && v == 0) || (!first && v == 3))
        return;
    FieApplyChoice(this, fw::Value(first ? 0.0f : 3.0f));
}
