/*
 * Gives the editor commands their shared steps: finding a floor by its unique, collecting the
 * floors a command touches, pasting descriptions and deleting items floor by floor. Deletion runs
 * from identifiers to live items, then to groups per floor, then to the model's delete under one
 * floor accessor per group. The helpers log and carry on when there is nothing to do, so callers
 * must check for a null floor or an empty array themselves. The class names at the end are looked
 * up separately and share no state with the commands.
 */
#include "Classes/Transactions/UndoEditorCmd.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/UndoPasteCommands.h"
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Classes/Model/Selectable.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Set.h"

#include <unordered_map>

FW_DEFINE_CLASS(UndoEditorCmd, UndoCommandBase, fw::Abstract)

Floor* UndoEditorCmd::floorForUnique(const QString& unique)
{
    Floor* floor = nullptr;
    // The accessor the command runs under takes precedence. The current one is asked only when the
    // command is not executing, not when the first lookup finds nothing; with neither, the result
    // is null.
    if (AccessorDoc* accessor = executingAccessor())
        floor = fw::Seam<IUndoEditorModel>::get().floorForUnique(*accessor, unique);
    else if (AccessorDoc* current = GetCurrentAccessor())
        floor = fw::Seam<IUndoEditorModel>::get().floorForUnique(*current, unique);
    if (!floor)
        fw::logf("%s - %@ == NULL ( %@ )", "-[UndoEditorCmd floorForUnique:]", "result", unique);
    return floor;
}

fw::Ref<fw::Array> UndoEditorCmd::floorUniquesForSelectableIdentifiers(const fw::Array& identifiers)
{
    // The set folds duplicates, so three items on floors A, A and B give two uniques. This matters
    // because a command switches floors only when it names exactly one. Do not rely on the order
    // of the result.
    fw::Set uniques;
    for (const fw::Value& v : identifiers)
        if (auto* i = v.as<SelectableIdentifier>())
            uniques.addObject(fw::Value(i->floorUnique()));
    return uniques.allObjects();
}

fw::Ref<fw::Array> UndoEditorCmd::floorUniquesForCPDescs(const fw::Array& cpdescs)
{
    fw::Set uniques;
    for (const fw::Value& v : cpdescs)
        if (auto* d = v.as<CPDesc>())
            uniques.addObject(fw::Value(d->floorUnique()));
    return uniques.allObjects();
}

fw::Ref<fw::Array> UndoEditorCmd::pasteCPDescs(const fw::Array& cpdescs, AccessorDoc& accessor)
{
    // An empty list is logged and answered with an empty array, not null, so the result can be
    // used without a check.
    if (cpdescs.isEmpty()) {
        fw::logf("%s - %@", "+[UndoEditorCmd pasteCPDescs:accessor:]", "floorCount == 0");
        return fw::make<fw::Array>();
    }
    return UndoPastePasteCPDescsFloorByFloor(cpdescs, accessor);
}

std::vector<FloorItems> UndoEditorCmd::fetchFloorsAndItems(const fw::Array& items)
{
    std::vector<FloorItems> groups;
    // Maps a floor to its position in groups. Positions stay valid when the vector grows, where
    // pointers to its elements would not.
    std::unordered_map<Floor*, size_t> index;
    for (const fw::Value& v : items) {
        auto* s = dynamic_cast<Selectable*>(v.toObject());
        Floor* floor = s ? s->floor() : nullptr;
        if (!floor)
            continue;
        // For a known floor, emplace changes nothing and returns the stored position. Items a, b,
        // c on floors F, G, F give F position 0 and G position 1, so c joins a and the groups are
        // F with a, c and G with b.
        auto [it, added] = index.emplace(floor, groups.size());
        if (added)
            groups.push_back({floor, fw::make<fw::Array>()});
        groups[it->second].items->addObject(v);
    }
    return groups;
}

void UndoEditorCmd::deleteItems(const fw::Array& items)
{
    const std::vector<FloorItems> groups = fetchFloorsAndItems(items);
    // Also reached with a non-empty list when none of its entries is a Selectable that stands on a
    // floor.
    if (groups.empty()) {
        fw::logf("%s - %@", "+[UndoEditorCmd deleteItems:]", "floorCount == 0");
        return;
    }
    for (const FloorItems& group : groups) {
        // Lives for one pass of the loop, so each floor's accessor closes before the next floor's
        // opens. The grouping is complete by then, so deletions cannot disturb it.
        AccessorFloor accessor(group.floor, AccessorReason::UndoRedo, true);
        fw::Seam<IUndoEditorModel>::get().deleteItems(*group.items, accessor);
    }
}

void UndoEditorCmd::deleteIdentifiers(const fw::Array& identifiers, AccessorDoc& accessor)
{
    deleteItems(*SelectableIdentifier::selectables(identifiers, accessor));
}

// Null entries are dropped, so the array may be shorter than the list: an item, null and another
// item give two entries.
fw::Ref<fw::Array> UndoEditorCmd::arrayWith(std::initializer_list<fw::Object*> items)
{
    auto out = fw::make<fw::Array>();
    for (fw::Object* item : items)
        if (item)
            out->addObject(fw::Value(item));
    return out;
}

// ---------------------------------------------------------------------------
// ClassNames

QString ClassNames::classnameForClass(const fw::Class* cls)
{
    // By identity: a stair is not named as furniture, a door not as a gap.
    static const std::pair<const char*, const char*> table[] = {
        {"Wall", "STR_CLASSNAME_WALL"},           {"VirtualWall", "STR_CLASSNAME_VIRTUAL_WALL"},
        {"Node", "STR_CLASSNAME_NODE"},           {"Ceiling", "STR_CLASSNAME_CEILING"},
        {"CameraRep", "STR_CLASSNAME_CAMERA_REP"}, {"Furniture", "STR_CLASSNAME_FURNITURE"},
        {"Stair", "STR_CLASSNAME_STAIRS"},        {"Door", "STR_CLASSNAME_DOOR"},
        {"Window", "STR_CLASSNAME_WINDOW"},       {"BgItem", "STR_CLASSNAME_BACKGROUND_IMAGE"},
    };
    // A null class and a class without an entry, such as one named Gap, both fall through to the
    // log and an empty string.
    if (cls)
        for (const auto& [name, key] : table)
            if (cls->name() == QLatin1String(name))
                return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString());
    fw::logf("%s - %@ : %@", "+[ClassNames classnameForClass:]", "no localized string available for class",
             cls ? cls->name() : QString("(null)"));
    return QString();
}

// Uses the object's runtime class, so an object held through a base pointer still gets the name of
// its concrete kind.
QString ClassNames::classnameForObject(const fw::Object* object)
{
    return classnameForClass(object ? &object->objectClass() : nullptr);
}
