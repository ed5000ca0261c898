/*
 * Answers the inspector from two fixed key tables and a chain of key comparisons, and hands a
 * level's edits to the document's undo facade. The facade is looked up again for each edit, from
 * the level through its represented floor to that floor's document. Where a link is missing, the
 * two prepare methods do nothing and the edit goes unrecorded here.
 */
#include "Classes/Panels/Floor/FPLevelFields.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"

#include "Classes/Building/Floor.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

namespace {
const char* const kSortOrder[] = {"floorPropertiesTopic", "name", "floorInfo", "defaultWallHeight",
                                  "ceilingPanelThickness", "reorderFPStub"};
// The keys of kSortOrder without floorPropertiesTopic, in an order of their own. A key added here
// also needs a branch in describe, which otherwise logs it and returns an empty dictionary.
const char* const kInstalledKeys[] = {"name", "defaultWallHeight", "ceilingPanelThickness", "reorderFPStub", "floorInfo"};

QString localized(const char* key) { return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString()); }

// N is deduced from the table itself, so a table can grow or shrink without a count to keep in
// step.
template <size_t N>
QStringList listOf(const char* const (&keys)[N])
{
    QStringList out;
    for (const char* key : keys)
        out.append(QString::fromLatin1(key));
    return out;
}
}  // namespace

QStringList FPLevelFields::installedKeys() { return listOf(kInstalledKeys); }
QStringList FPLevelFields::sortOrder() { return listOf(kSortOrder); }

fw::Ref<fw::Dictionary> FPLevelFields::describe(const QString& key)
{
    auto d = fw::make<fw::Dictionary>();
    // A null titleKey leaves the title entry out altogether: reorderFPStub ends with editorClass
    // alone, while floorPropertiesTopic files its title under "title" and the other fields under
    // "editorTitle".
    auto described = [&](const char* editorClass, const char* titleKey, const QString& title) {
        d->setObject(QString::fromLatin1(editorClass), "editorClass");
        if (titleKey)
            d->setObject(title, titleKey);
    };
    if (key == QLatin1String("floorPropertiesTopic"))
        described("Topic", "title", localized("STR_FLOOR_PROPERTIES"));
    else if (key == QLatin1String("name"))
        described("FloorNameField", "editorTitle", QString(""));
    else if (key == QLatin1String("floorInfo"))
        described("FloorInfo", "editorTitle", QString(""));
    else if (key == QLatin1String("defaultWallHeight"))
        described("ExactSlider", "editorTitle", localized("STR_WALL_DEFAULT_HEIGHT"));
    else if (key == QLatin1String("ceilingPanelThickness"))
        described("ExactSlider", "editorTitle", localized("STR_CEILING_PANEL_THICKNESS"));
    else if (key == QLatin1String("reorderFPStub"))
        described("ReorderFPStub", nullptr, QString());
    else
        fw::logf("%s - %@ : %@", "-[EditingFloorStub uiPropertiesForKey:]", "no ui properties defined for key", key);
    return d;
}

UndoFacade* FPLevelUndo::_facade() const
{
    // Each step passes null on to the next, and a dynamic_cast of null is null, so callers have
    // one result to test.
    Floor* floor = _level ? _level->representedFloor() : nullptr;
    IModelDocument* d = floor ? floor->document() : nullptr;
    return dynamic_cast<UndoFacade*>(d ? d->undoFacade() : nullptr);
}

fw::Ref<fw::Array> FPLevelUndo::propertiesDescsForKey(const QString& key) const
{
    auto descs = fw::make<fw::Array>();
    auto desc = fw::make<ContainerPropertiesDesc>();
    desc->initWithTarget(_level, key);
    descs->addObject(fw::Value(static_cast<fw::Object*>(desc.get())));
    return descs;
}

void FPLevelUndo::prepareChange(const QString& key, const QString& title, AccessorServices* accessor) const
{
    // A facade is found only by way of the level, so _level is not null inside this branch.
    if (UndoFacade* facade = _facade())
        facade->prepareUndoChangeProperties(_level->undoPropertiesDescsForKey(key, accessor), false, title, 2, 0, accessor);
}

void FPLevelUndo::prepareSwap(const QString& mine, const QString& theirs, AccessorDoc& accessor) const
{
    if (UndoFacade* facade = _facade())
        facade->prepareUndoSwapFPStubs(mine, theirs, _level->floorPropertiesController(), accessor);
}
