/*
 * Keeps the edited state of one storey apart from the floor: the shared initialiser deep-copies
 * the floor's property dictionary, and the setters write to that copy. Position is not stored.
 * Queries look the stub up in the controller's current list, and neighbours, stack heights and the
 * move buttons all follow from that index. A move prepares its undo record and then lets the
 * controller swap two uniques. A duplicated level runs the same initialiser, but takes its unique
 * from the document and its starting values from its template.
 */
#include "Classes/Panels/Floor/EditingFloorStub.h"

#include "Classes/Panels/Floor/FPLevelDisplay.h"
#include "Classes/Panels/Floor/FPLevelFields.h"
#include "Classes/Panels/Floor/FPLevelRow.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

#include <algorithm>

// The order buttons of the level's fields send these (target-action).
static void setupEditingFloorStub(fw::Class& c)
{
    // The init-capture copies the flag, so each handler keeps its own direction after the loop has
    // ended.
    for (const auto& [name, up] : {std::pair<const char*, bool>{"doMoveFloorUp:", true}, {"doMoveFloorDown:", false}})
        c.addMethod(name, [up = up](fw::Object* o, const fw::Arguments&) {
            static_cast<EditingFloorStub*>(o)->doMoveFloor(up);
            return fw::Value();
        });
}
FW_DEFINE_CLASS_WITH(EditingFloorStub, EditingStub, fw::NotArchivable, setupEditingFloorStub)
FW_DEFINE_CLASS(EditingNewFloorStub, EditingFloorStub, fw::NotArchivable)


EditingFloorStub* EditingFloorStub::init()
{
    // Fills in nothing: the dictionaries, row and unique are set by _initWithFloor, which the
    // other two initialisers go through.
    fw::logf("%s - invalid initializer! ('%@')", "-[EditingFloorStub init]", className());
    return this;
}

EditingFloorStub* EditingFloorStub::initWithFloor(Floor* floor, FloorPropertiesController* controller, bool isSelected,
                                                  AccessorDoc& accessor)
{
    return _initWithFloor(floor, controller, isSelected, accessor);
}

EditingFloorStub* EditingFloorStub::_initWithFloor(Floor* floor, FloorPropertiesController* controller, bool isSelected,
                                                   AccessorDoc& accessor)
{
    _floorPropertiesController = controller;
    // A deep copy, so edits in the panel leave the floor's own dictionary alone. Without a floor
    // or its properties the level starts from an empty dictionary, so _properties is set either
    // way.
    _properties = floor && floor->properties() ? floor->properties()->deepCopy() : fw::make<fw::Dictionary>();
    _userInterfaceProperties = fw::make<fw::Dictionary>();
    _floor = floor;
    // A virtual call, which is why it stands here and not in the constructor: there the override
    // in EditingNewFloorStub would not be reached.
    _unique = doMakeUnique(floor, accessor);
    _row = fw::make<FPLevelRow>();
    _row->initWithLevel(this, isSelected);
    _markedAsDeleted = false;
    for (const QString& key : FPLevelFields::installedKeys())
        setUIPropertiesForKey(key);
    // The position in the sort order is written into the description. A key without a description
    // is skipped but still uses up its number: with a, b, c and no description for b, a gets 0 and
    // c gets 2.
    const QStringList order = uiPropertiesSortOrder();
    for (int i = 0; i < order.size(); ++i)
        if (fw::Dictionary* d = _userInterfaceProperties->objectForKey(order[i]).toDictionary())
            d->setObject(i, "order");
    return this;
}

// The display is made here, so display() can be dereferenced before an initialiser has run. It
// receives a pointer to a stub that is still empty.
EditingFloorStub::EditingFloorStub() : _display(std::make_unique<FPLevelDisplay>(this)) {}
// Defined here because the header only forward-declares FPLevelDisplay, and unique_ptr needs the
// complete type to delete it.
EditingFloorStub::~EditingFloorStub() = default;

// Taking over the floor's unique is what makes showsOwnItems() true for a level that is not a
// copy.
QString EditingFloorStub::doMakeUnique(Floor* floor, AccessorDoc&) { return floor ? floor->unique() : QString(); }

QString EditingFloorStub::name() const { return _properties->objectForKey("name").toString(); }
float EditingFloorStub::defaultWallHeight() const { return _properties->objectForKey("defaultWallHeight").toFloat(); }
float EditingFloorStub::ceilingPanelThickness() const
{
    return _properties->objectForKey("ceilingPanelThickness").toFloat();
}
// An edited height of 2.75 over a floor of 2.5 gives 0.25. For a copy the floor compared with is
// the one its template represents.
float EditingFloorStub::fpDelta() const { return _floor ? defaultWallHeight() - _floor->defaultWallHeight() : 0; }

Building* EditingFloorStub::building() const { return _floor ? _floor->building() : nullptr; }
DocumentHandle* EditingFloorStub::document() const
{
    IModelDocument* d = _floor ? _floor->document() : nullptr;
    return d ? d->myDocument() : nullptr;
}
QString EditingFloorStub::sourceFloorUnique() const { return _unique; }
FPLevelUndo EditingFloorStub::undo() { return FPLevelUndo(this); }

// --- place among the active levels ---------------------------------------------------------------

qint64 EditingFloorStub::_activeIndex() const
{
    // Returns -1 both without a controller and when the stub is not in its list. The list is
    // fetched anew on each call, so a reorder shows at once.
    if (!_floorPropertiesController)
        return -1;
    const std::vector<EditingFloorStub*> levels = _floorPropertiesController->floorStubs();
    const auto it = std::find(levels.begin(), levels.end(), this);
    return it == levels.end() ? -1 : qint64(it - levels.begin());
}

qint64 EditingFloorStub::numberOfLevelsInBuilding() const
{
    return _floorPropertiesController ? qint64(_floorPropertiesController->floorStubs().size()) : 0;
}

// The unsigned result cannot carry -1, so 0 stands for the lowest level and also for a stub that
// is not listed. isGroundFloor() tells the two apart.
quint64 EditingFloorStub::indexInBuilding() const
{
    const qint64 i = _activeIndex();
    return i < 0 ? 0 : quint64(i);
}

bool EditingFloorStub::isGroundFloor() const
{
    const qint64 i = _activeIndex();
    if (i < 0)
        fw::logf("%s - %@", "-[EditingFloorStub isGroundFloor]", "i == NSNotFound");
    return i == 0;
}

bool EditingFloorStub::isHighestFloor() const
{
    const qint64 i = _activeIndex();
    if (i < 0) {
        fw::logf("%s - %@", "-[EditingFloorStub isHighestFloor]", "i == NSNotFound");
        // This early return is needed: with an empty list the comparison below would be -1 == 0 -
        // 1 and answer true.
        return false;
    }
    return i == numberOfLevelsInBuilding() - 1;
}

EditingFloorStub* EditingFloorStub::underlyingLevel() const
{
    // Tested before the lookup, so a level marked as deleted has no neighbours and logs nothing.
    // It therefore cannot be moved, and its stack start is 0.
    if (_markedAsDeleted)
        return nullptr;
    const qint64 i = _activeIndex();
    if (i < 0) {
        fw::logf("%s - %@", "-[EditingFloorStub underlyingLevel]", "indexOfStub == NSNotFound");
        return nullptr;
    }
    return i == 0 ? nullptr : _floorPropertiesController->floorStubs()[size_t(i - 1)];
}

EditingFloorStub* EditingFloorStub::overlyingLevel() const
{
    if (_markedAsDeleted)
        return nullptr;
    const qint64 i = _activeIndex();
    if (i < 0) {
        fw::logf("%s - %@", "-[EditingFloorStub overlyingLevel]", "indexOfStub == NSNotFound");
        return nullptr;
    }
    const std::vector<EditingFloorStub*> levels = _floorPropertiesController->floorStubs();
    // The comparison keeps the topmost level from reading past the end: with three levels, index 2
    // gives 3 < 3 and so null.
    return size_t(i + 1) < levels.size() ? levels[size_t(i + 1)] : nullptr;
}

// The highest level has no ceiling panel. Without a controller there is no order to ask, and the
// answer is true.
bool EditingFloorStub::hasCeilingPanel() const
{
    return !_floorPropertiesController || _floorPropertiesController->highestLevel() != this;
}

QString EditingFloorStub::levelDescription() const
{
    const qint64 i = _activeIndex();
    if (i < 0) {
        fw::logf("%s - %@", "-[EditingFloorStub levelDescription]", "level == NSNotFound");
        return QString();
    }
    return Floor::makeLevelDescriptionString(int(i));
}

QString EditingFloorStub::levelDescriptionAndName() const
{
    const QString n = name();
    // An unnamed level falls back to the plain description.
    return n.isEmpty() ? levelDescription() : Floor::makeLevelDescriptionAndNameString(levelDescription(), n);
}

// --- heights of the edited stack -----------------------------------------------------------------

float EditingFloorStub::stackHeightSize() const { return defaultWallHeight() + ceilingPanelThickness(); }

// Recurses down to the lowest level, which starts at 0. With walls of 2.5 and panels of 0.3 the
// levels start at 0, 2.8 and 5.6.
float EditingFloorStub::stackHeightStart() const
{
    const EditingFloorStub* below = underlyingLevel();
    return below ? below->stackHeightStart() + below->stackHeightSize() : 0.0f;
}

// Sums the wall heights up to and including this level's own, leaving out the panels: with walls
// of 2.5 the lowest level gives 2.5 and the next 5.0. absoluteHeight() and relativeHeight()
// measure from this value, so both must keep using the same one.
float EditingFloorStub::stackHeightStartWithoutCeilingPanel() const
{
    const EditingFloorStub* below = underlyingLevel();
    return (below ? below->stackHeightStartWithoutCeilingPanel() : 0.0f) + defaultWallHeight();
}

// Goes through the absolute height; a null fromLevel means the height is already absolute. With
// walls of 2.5, a height of -1 on the second level is 4.0 absolute, and 1.5 relative to the lowest
// level.
float EditingFloorStub::convertHeight(float height, const EditingFloorStub* fromLevel) const
{
    return relativeHeight(fromLevel ? fromLevel->absoluteHeight(height) : height);
}

// --- the items the preview shows -----------------------------------------------------------------

bool EditingFloorStub::showsOwnItems() const { return _floor && _floor->unique() == _unique; }

EditingFloorStub* EditingFloorStub::itemsLevel()
{
    EditingFloorStub* level = this;
    // A copy of a copy is followed through several templates. The walk ends with null if it
    // reaches a level that neither shows its own items nor is a copy, such as one without a floor.
    while (level && !level->showsOwnItems()) {
        auto* copy = dynamic_cast<EditingNewFloorStub*>(level);
        level = copy ? copy->templateStub() : nullptr;
    }
    return level;
}

// --- moving ------------------------------------------------------------------------------------------

void EditingFloorStub::_moveFloor(bool up, AccessorDoc& accessor)
{
    const char* const op = up ? "-[EditingFloorStub doMoveFloorUp:]" : "-[EditingFloorStub doMoveFloorDown:]";
    if (_activeIndex() < 0)
        fw::logf("%s - %@", op, "this stub is not active");
    // Also stops the inactive stub logged above, since both its neighbours are null. Past this
    // point the neighbour and the controller are known to exist.
    if (up ? !canMoveFloorUp() : !canMoveFloorDown()) {
        fw::logf("%s - %@", op, up ? "no overlying floor" : "no underlying floor");
        return;
    }
    EditingFloorStub* other = up ? overlyingLevel() : underlyingLevel();
    const QString mine = _unique, theirs = other->unique();
    // The undo record is prepared while the list still has its old order, so it has to come before
    // the swap.
    undo().prepareSwap(mine, theirs, accessor);
    _floorPropertiesController->swapUniques(mine, theirs, accessor);
}

void EditingFloorStub::doMoveFloor(bool up)
{
    // An accessor already in progress is used again, so the move becomes part of it. Otherwise one
    // is opened on the floor's document and lives until this method returns; with no document
    // nothing moves.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        _moveFloor(up, *live);
        return;
    }
    IModelDocument* d = _floor ? _floor->document() : nullptr;
    if (!d)
        return;
    AccessorDoc own(d, AccessorReason::EditCommand, true);
    _moveFloor(up, own);
}

void EditingFloorStub::updateFieReorderFPStubButtons()
{
    // Both values are computed from the list order and have no setter that could notify observers,
    // so the change is announced by hand. The will and did calls must stay paired for each key.
    willChangeValueForKey("canMoveFloorUp");
    willChangeValueForKey("canMoveFloorDown");
    didChangeValueForKey("canMoveFloorUp");
    didChangeValueForKey("canMoveFloorDown");
}

// --- inspector editing -------------------------------------------------------------------------

fw::Value EditingFloorStub::valueForKey(const QString& key)
{
    if (key == QLatin1String("properties"))
        return fw::Value(static_cast<fw::Object*>(_properties.get()));
    if (key == QLatin1String("userInterfaceProperties"))
        return fw::Value(static_cast<fw::Object*>(_userInterfaceProperties.get()));
    // This key and the next are the ones updateFieReorderFPStubButtons() announces, so their
    // spelling must match there.
    if (key == QLatin1String("canMoveFloorUp"))
        return fw::Value(canMoveFloorUp());
    if (key == QLatin1String("canMoveFloorDown"))
        return fw::Value(canMoveFloorDown());
    if (key == QLatin1String("unique"))
        return fw::Value(_unique);
    // What the level's information field shows.
    if (key == QLatin1String("levelDescription"))
        return fw::Value(levelDescription());
    if (key == QLatin1String("levelDescriptionAndName"))
        return fw::Value(levelDescriptionAndName());
    if (key == QLatin1String("stackHeightStart"))
        return fw::Value(stackHeightStart());
    if (key == QLatin1String("numberOfLevelsInBuilding"))
        return fw::Value(numberOfLevelsInBuilding());
    return EditingStub::valueForKey(key);
}

fw::Ref<fw::Dictionary> EditingFloorStub::uiPropertiesForKey(const QString& key) { return FPLevelFields::describe(key); }

QStringList EditingFloorStub::uiPropertiesSortOrder() { return FPLevelFields::sortOrder(); }

void EditingFloorStub::setUIPropertiesForKey(const QString& key)
{
    fw::Ref<fw::Dictionary> d = uiPropertiesForKey(key);
    // A missing or empty description is not stored, so a later lookup of that key finds no entry.
    if (!d || d->count() == 0) {
        fw::logf("%s - %@ : %@", "-[EditingFloorStub setUIPropertiesForKey:]", "no ui properties defined for key", key);
        return;
    }
    _userInterfaceProperties->setObject(fw::Value(static_cast<fw::Object*>(d.get())), key);
}

void EditingFloorStub::removeUIPropertiesForKey(const QString& key)
{
    if (_userInterfaceProperties->objectForKey(key).isNull()) {
        fw::logf("%s - %@ : %@, %@", "-[EditingFloorStub removeUIPropertiesForKey:]", "doesn't contain", key, className());
        return;
    }
    _userInterfaceProperties->removeObjectForKey(key);
}

void EditingFloorStub::setFloatPropertyForKey(const QString& key, float value, float min, float max)
{
    _properties->setObject(value, key);
    setVirtualFloatPropertyForKey(key, min, max);
}

void EditingFloorStub::setVirtualFloatPropertyForKey(const QString& key, float min, float max)
{
    // The limits share the dictionary with the values, under the key with a plain prefix:
    // defaultWallHeight gives mindefaultWallHeight, with no change of case. Only the limits are
    // written here; the value is neither set nor clamped.
    _properties->setObject(min, "min" + key);
    _properties->setObject(max, "max" + key);
}

void EditingFloorStub::setStringPropertyForKey(const QString& key, const QString& value) { _properties->setObject(value, key); }

void EditingFloorStub::editDidBeginForKey(const QString& key, AccessorServices* accessor)
{
    fw::Dictionary* ui = _userInterfaceProperties->objectForKey(key).toDictionary();
    const fw::Value title = ui ? ui->objectForKey("editorTitle") : fw::Value();
    // The title is passed on to the undo record, so a key without one gets no record for this
    // edit.
    if (!title.isString()) {
        fw::logf("%s - %@ : %@", "-[EditingFloorStub editDidBeginForKey:accessor:]", "no editor title found for key", key);
        return;
    }
    undo().prepareChange(key, title.toString(), accessor);
}

fw::Ref<fw::Array> EditingFloorStub::undoPropertiesDescsForKey(const QString& key, AccessorServices*)
{
    return undo().propertiesDescsForKey(key);
}

// --- a copy --------------------------------------------------------------------------------------

EditingNewFloorStub* EditingNewFloorStub::initWithTemplate(EditingFloorStub* templateStub,
                                                           FloorPropertiesController* controller, bool isSelected,
                                                           AccessorDoc& accessor)
{
    // Set before the shared initialiser, so sourceFloorUnique() already answers for the template
    // while the row is being set up.
    _templateStub = templateStub;
    _initWithFloor(templateStub ? templateStub->representedFloor() : nullptr, controller, isSelected, accessor);
    // Replaces the floor's values, just copied by the initialiser, with the template's edited
    // ones. If the template was raised from 2.5 to 3.0, the copy starts at 3.0. The deep copy
    // keeps later edits of the two levels apart.
    if (templateStub)
        _setProperties(templateStub->properties()->deepCopy());
    return this;
}

// The new unique differs from the represented floor's, which makes showsOwnItems() false and sends
// itemsLevel() on to the template.
QString EditingNewFloorStub::doMakeUnique(Floor* floor, AccessorDoc&)
{
    IModelDocument* d = floor ? floor->document() : nullptr;
    return d ? d->nextFloorUnique() : QString();
}

QString EditingNewFloorStub::sourceFloorUnique() const
{
    // For a copy of a copy this recurses until it reaches a level that is not a copy.
    return _templateStub ? _templateStub->sourceFloorUnique() : EditingFloorStub::sourceFloorUnique();
}

