#include "Classes/Panels/Floor/EditingFloorStub.h"

#include "Classes/Panels/Floor/FPDisplayingStubs.h"

#include "Classes/Panels/Floor/FloorPropertiesController.h"

#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

#include <algorithm>

// The order buttons of the level's fields send these (target-action).
static void setupEditingFloorStub(fw::Class& c)
{
    for (const auto& [name, up] : {std::pair<const char*, bool>{"doMoveFloorUp:", true}, {"doMoveFloorDown:", false}})
        c.addMethod(name, [up = up](fw::Object* o, const fw::Arguments&) {
            static_cast<EditingFloorStub*>(o)->doMoveFloor(up);
            return fw::Value();
        });
}
FW_DEFINE_CLASS_WITH(EditingFloorStub, EditingStub, fw::NotArchivable, setupEditingFloorStub)
FW_DEFINE_CLASS(EditingNewFloorStub, EditingFloorStub, fw::NotArchivable)

namespace {
const char* const kSortOrder[] = {"floorPropertiesTopic", "name", "floorInfo", "defaultWallHeight",
                                  "ceilingPanelThickness", "reorderFPStub"};
// The fields the stub shows (the topic is the inspector's own heading).
const char* const kInstalledKeys[] = {"name", "defaultWallHeight", "ceilingPanelThickness", "reorderFPStub", "floorInfo"};

QString localized(const char* key) { return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString()); }
}  // namespace

EditingFloorStub* EditingFloorStub::init()
{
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
    _properties = floor && floor->properties() ? floor->properties()->deepCopy() : fw::make<fw::Dictionary>();
    _userInterfaceProperties = fw::make<fw::Dictionary>();
    _floor = floor;
    _unique = doMakeUnique(floor, accessor);
    _rowHeight = isSelected ? ExpandedRowHeight : CollapsedRowHeight;
    _markedAsDeleted = false;
    for (const char* key : kInstalledKeys)
        setUIPropertiesForKey(QString::fromLatin1(key));
    const QStringList order = uiPropertiesSortOrder();
    for (int i = 0; i < order.size(); ++i)
        if (fw::Dictionary* d = _userInterfaceProperties->objectForKey(order[i]).toDictionary())
            d->setObject(i, "order");
    return this;
}

QString EditingFloorStub::doMakeUnique(Floor* floor, AccessorDoc&) { return floor ? floor->unique() : QString(); }

QString EditingFloorStub::name() const { return _properties->objectForKey("name").toString(); }
float EditingFloorStub::defaultWallHeight() const { return _properties->objectForKey("defaultWallHeight").toFloat(); }
float EditingFloorStub::ceilingPanelThickness() const
{
    return _properties->objectForKey("ceilingPanelThickness").toFloat();
}
float EditingFloorStub::fpDelta() const { return _floor ? defaultWallHeight() - _floor->defaultWallHeight() : 0; }

Building* EditingFloorStub::building() const { return _floor ? _floor->building() : nullptr; }
MyDocument* EditingFloorStub::document() const
{
    IModelDocument* d = _floor ? _floor->document() : nullptr;
    return d ? d->myDocument() : nullptr;
}
QString EditingFloorStub::sourceFloorUnique() const { return _unique; }
FloorRefs& EditingFloorStub::floorRefs() { return _floor->floorRefs(); }
fw::Object* EditingFloorStub::getCeilingForUnique(const QString& unique, AccessorDoc& accessor)
{
    return _showsItems() ? _floor->getCeilingForUnique(unique, accessor) : nullptr;
}

// --- place among the active levels ---------------------------------------------------------------

qint64 EditingFloorStub::_activeIndex() const
{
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
        return false;
    }
    return i == numberOfLevelsInBuilding() - 1;
}

EditingFloorStub* EditingFloorStub::underlyingLevel() const
{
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
    return size_t(i + 1) < levels.size() ? levels[size_t(i + 1)] : nullptr;
}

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
    return n.isEmpty() ? levelDescription() : Floor::makeLevelDescriptionAndNameString(levelDescription(), n);
}

// --- heights of the edited stack -----------------------------------------------------------------

float EditingFloorStub::stackHeightSize() const { return defaultWallHeight() + ceilingPanelThickness(); }

float EditingFloorStub::stackHeightStart() const
{
    const EditingFloorStub* below = underlyingLevel();
    return below ? below->stackHeightStart() + below->stackHeightSize() : 0.0f;
}

float EditingFloorStub::stackHeightStartWithoutCeilingPanel() const
{
    const EditingFloorStub* below = underlyingLevel();
    return (below ? below->stackHeightStartWithoutCeilingPanel() : 0.0f) + defaultWallHeight();
}

float EditingFloorStub::convertHeight(float height, const EditingFloorStub* fromLevel) const
{
    return relativeHeight(fromLevel ? fromLevel->absoluteHeight(height) : height);
}

// --- the items the preview shows -----------------------------------------------------------------

bool EditingFloorStub::_showsItems() const { return _floor && _floor->unique() == _unique; }

EditingFloorStub* EditingFloorStub::itemsLevel()
{
    EditingFloorStub* level = this;
    while (level && !level->_showsItems()) {
        auto* copy = dynamic_cast<EditingNewFloorStub*>(level);
        level = copy ? copy->templateStub() : nullptr;
    }
    return level;
}

template <class T>
std::vector<T*> EditingFloorStub::_items(fw::Array* list) const
{
    std::vector<T*> out;
    if (list)
        for (const fw::Value& v : *list)
            if (auto* t = dynamic_cast<T*>(v.toObject()))
                out.push_back(t);
    return out;
}

template <class T, class Keep>
std::vector<T*> EditingFloorStub::_itemsOf(fw::Array* (Floor::*list)(AccessorDoc&), Keep keep) const
{
    if (!_floor || (!_showsItems() && !_listingForStandIns))
        return {};
    WNCAccessorScope scope(_floor, AccessorReason::AdHocRead, false);
    std::vector<T*> out;
    for (T* item : _items<T>((_floor->*list)(*scope.get())))
        if (keep(item))
            out.push_back(item);
    return out;
}

template <class T>
std::vector<T*> EditingFloorStub::_wallsOf(fw::Ref<fw::Array> (Floor::*list)(AccessorDoc&)) const
{
    if (!_floor || (!_showsItems() && !_listingForStandIns))
        return {};
    WNCAccessorScope scope(_floor, AccessorReason::AdHocRead, false);
    return _items<T>((_floor->*list)(*scope.get()).get());
}

namespace {
template <class T>
bool everyItem(T*) { return true; }
}  // namespace

std::vector<Wall*> EditingFloorStub::roomWallStubs() { return _wallsOf<Wall>(&Floor::getRoomWalls); }
std::vector<Wall*> EditingFloorStub::freeWallStubs() { return _wallsOf<Wall>(&Floor::getFreeWalls); }
std::vector<VirtualWall*> EditingFloorStub::roomVirtualWallStubs() { return _wallsOf<VirtualWall>(&Floor::getRoomVirtualWalls); }
std::vector<Node*> EditingFloorStub::nodeStubs() { return _itemsOf<Node>(&Floor::getNodes, everyItem<Node>); }
std::vector<Ceiling*> EditingFloorStub::ceilingStubs() { return _itemsOf<Ceiling>(&Floor::getCeilings, everyItem<Ceiling>); }
std::vector<CeilingGroup*> EditingFloorStub::ceilingGroupStubs()
{
    return _itemsOf<CeilingGroup>(&Floor::getCeilingGroups, everyItem<CeilingGroup>);
}
// Doors and windows in a wall.
std::vector<Gap*> EditingFloorStub::gapStubs()
{
    return _itemsOf<Gap>(&Floor::getGaps, [](Gap* g) { return g->isDockedToWall(); });
}
// Furniture that is part of the rooms' structure.
std::vector<Furniture*> EditingFloorStub::furnitureStubs()
{
    return _itemsOf<Furniture>(&Floor::getFurnitures, [](Furniture* f) { return !f->isStair() && f->isPartOfRoomStructure(); });
}
// Stairs reaching in from a floor below are that floor's.
std::vector<Stair*> EditingFloorStub::stairStubs()
{
    return _itemsOf<Stair>(&Floor::getFurnitures, [this](Stair* s) { return s->floor() == _floor; });
}

// --- moving ------------------------------------------------------------------------------------------

void EditingFloorStub::_moveFloor(bool up, AccessorDoc& accessor)
{
    const char* const op = up ? "-[EditingFloorStub doMoveFloorUp:]" : "-[EditingFloorStub doMoveFloorDown:]";
    if (_activeIndex() < 0)
        fw::logf("%s - %@", op, "this stub is not active");
    if (up ? !canMoveFloorUp() : !canMoveFloorDown()) {
        fw::logf("%s - %@", op, up ? "no overlying floor" : "no underlying floor");
        return;
    }
    EditingFloorStub* other = up ? overlyingLevel() : underlyingLevel();
    const QString mine = _unique, theirs = other->unique();
    if (UndoFacade* facade = dynamic_cast<UndoFacade*>(_floor && _floor->document() ? _floor->document()->undoFacade() : nullptr))
        facade->prepareUndoSwapFPStubs(mine, theirs, _floorPropertiesController, accessor);
    _floorPropertiesController->swapUniques(mine, theirs, accessor);
}

void EditingFloorStub::doMoveFloor(bool up)
{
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
    willChangeValueForKey("canMoveFloorUp");
    willChangeValueForKey("canMoveFloorDown");
    didChangeValueForKey("canMoveFloorUp");
    didChangeValueForKey("canMoveFloorDown");
}

// --- the row's animation ------------------------------------------------------------------------

void EditingFloorStub::animationDidBegin(const QString&)
{
    if (_floorPropertiesController)
        _floorPropertiesController->animationDidBegin();
}

void EditingFloorStub::animationDidProgress(const fw::Value& value, const QString&)
{
    _rowHeight = value.toFloat();
    if (_floorPropertiesController && _floorPropertiesController->selectedLevel() == this)
        _floorPropertiesController->reloadFPList();
}

void EditingFloorStub::animationDidEnd(const QString&)
{
    if (_floorPropertiesController)
        _floorPropertiesController->animationDidEnd();
}

// --- inspector editing -------------------------------------------------------------------------

fw::Value EditingFloorStub::valueForKey(const QString& key)
{
    if (key == QLatin1String("properties"))
        return fw::Value(static_cast<fw::Object*>(_properties.get()));
    if (key == QLatin1String("userInterfaceProperties"))
        return fw::Value(static_cast<fw::Object*>(_userInterfaceProperties.get()));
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

fw::Ref<fw::Dictionary> EditingFloorStub::uiPropertiesForKey(const QString& key)
{
    auto d = fw::make<fw::Dictionary>();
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

QStringList EditingFloorStub::uiPropertiesSortOrder()
{
    QStringList order;
    for (const char* key : kSortOrder)
        order.append(QString::fromLatin1(key));
    return order;
}

void EditingFloorStub::setUIPropertiesForKey(const QString& key)
{
    fw::Ref<fw::Dictionary> d = uiPropertiesForKey(key);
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
    _properties->setObject(min, "min" + key);
    _properties->setObject(max, "max" + key);
}

void EditingFloorStub::setStringPropertyForKey(const QString& key, const QString& value) { _properties->setObject(value, key); }

void EditingFloorStub::editDidBeginForKey(const QString& key, AccessorServices* accessor)
{
    fw::Dictionary* ui = _userInterfaceProperties->objectForKey(key).toDictionary();
    const fw::Value title = ui ? ui->objectForKey("editorTitle") : fw::Value();
    if (!title.isString()) {
        fw::logf("%s - %@ : %@", "-[EditingFloorStub editDidBeginForKey:accessor:]", "no editor title found for key", key);
        return;
    }
    IModelDocument* d = _floor ? _floor->document() : nullptr;
    if (auto* facade = dynamic_cast<UndoFacade*>(d ? d->undoFacade() : nullptr))
        facade->prepareUndoChangeProperties(undoPropertiesDescsForKey(key, accessor), false, title.toString(), 2, 0, accessor);
}

fw::Ref<fw::Array> EditingFloorStub::undoPropertiesDescsForKey(const QString& key, AccessorServices*)
{
    auto descs = fw::make<fw::Array>();
    auto desc = fw::make<ContainerPropertiesDesc>();
    desc->initWithTarget(this, key);
    descs->addObject(fw::Value(static_cast<fw::Object*>(desc.get())));
    return descs;
}

// --- a copy --------------------------------------------------------------------------------------

EditingNewFloorStub* EditingNewFloorStub::initWithTemplate(EditingFloorStub* templateStub,
                                                           FloorPropertiesController* controller, bool isSelected,
                                                           AccessorDoc& accessor)
{
    _templateStub = templateStub;
    _initWithFloor(templateStub ? templateStub->representedFloor() : nullptr, controller, isSelected, accessor);
    if (templateStub)
        _setProperties(templateStub->properties()->deepCopy());
    return this;
}

QString EditingNewFloorStub::doMakeUnique(Floor* floor, AccessorDoc&)
{
    IModelDocument* d = floor ? floor->document() : nullptr;
    return d ? d->nextFloorUnique() : QString();
}

QString EditingNewFloorStub::sourceFloorUnique() const
{
    return _templateStub ? _templateStub->sourceFloorUnique() : EditingFloorStub::sourceFloorUnique();
}

// ---------------------------------------------------------------------------
// The level's stand-ins

// One map per kind, by the item's unique, and all of them in the order they were made.
struct FPLevelStubs {
    enum Kind { RoomWall, FreeWall, RoomVirtualWall, NodeKind, CeilingKind, CeilingGroupKind, GapKind, FurnitureKind, StairKind, Kinds };
    QHash<QString, fw::Ref<DisplayingStub>> byUnique[Kinds];
    std::vector<fw::Ref<DisplayingStub>> all;

    template <class S>
    S* find(Kind kind, const QString& unique) const
    {
        return static_cast<S*>(byUnique[kind].value(unique).get());
    }
    template <class S, class Item>
    void add(Kind kind, Item* item, EditingFloorStub* level)
    {
        if (!item)
            return;
        auto stub = fw::make<S>();
        if constexpr (std::is_base_of_v<DisplayingWallStub, S>)
            stub->initWithWall(item, level);
        else
            stub->initWithItem(item, level);
        byUnique[kind].insert(item->unique(), stub);
        all.push_back(stub);
    }
};

EditingFloorStub::EditingFloorStub() = default;
EditingFloorStub::~EditingFloorStub() = default;

void EditingFloorStub::rebuildDisplayingStubs()
{
    _displayingStubs = std::make_unique<FPLevelStubs>();
    // A copy not applied yet lists no items to the sheet's assembly, but its own preview reads its
    // floor's items through stand-ins of the copy: its heights, its place in the stack.
    _listingForStandIns = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_listingForStandIns};
    FPLevelStubs& s = *_displayingStubs;
    for (Wall* w : roomWallStubs())
        s.add<DisplayingRoomWallStub>(FPLevelStubs::RoomWall, w, this);
    for (Wall* w : freeWallStubs())
        s.add<FPEditingFreeWallStub>(FPLevelStubs::FreeWall, w, this);
    for (VirtualWall* w : roomVirtualWallStubs())
        s.add<DisplayingRoomVirtualWallStub>(FPLevelStubs::RoomVirtualWall, static_cast<Wall*>(w), this);
    for (Node* n : nodeStubs())
        s.add<FPEditingNodeStub>(FPLevelStubs::NodeKind, n, this);
    for (Ceiling* c : ceilingStubs())
        s.add<FPEditingCeilingStub>(FPLevelStubs::CeilingKind, c, this);
    for (CeilingGroup* g : ceilingGroupStubs())
        s.add<DisplayingCeilingGroupStub>(FPLevelStubs::CeilingGroupKind, g, this);
    for (Gap* g : gapStubs())
        s.add<FPDisplayingGapStub>(FPLevelStubs::GapKind, g, this);
    for (Furniture* f : furnitureStubs())
        s.add<FPDisplayingFurnitureStub>(FPLevelStubs::FurnitureKind, f, this);
    for (Stair* st : stairStubs())
        s.add<FPDisplayingStairStub>(FPLevelStubs::StairKind, st, this);
}

void EditingFloorStub::releaseDisplayingStubs() { _displayingStubs.reset(); }

void EditingFloorStub::doUpdateScreen(AccessorDoc& accessor, bool carefully)
{
    FloorAssemblyContainer* assembly = _floorPropertiesController ? _floorPropertiesController->assemblyContainer() : nullptr;
    if (!assembly)
        return;
    if (ReflectionPlaneNode* plane = assembly->GetReflectionPlaneForFloorUnique(unique())) {
        ObjectNodeWriteContext context(nullptr);
        context.SetTransform(plane, pilTransform3D<float>::Translation({0, stackHeightStart(), 0}));
    }
    for (DisplayingStub* stub : displayingStubs())
        stub->updateScreen(accessor, carefully);
}

std::vector<DisplayingStub*> EditingFloorStub::displayingStubs() const
{
    std::vector<DisplayingStub*> out;
    if (_displayingStubs)
        for (const auto& s : _displayingStubs->all)
            out.push_back(s.get());
    return out;
}

#define FP_LEVEL_LOOKUP(name, type, kind)                                                             \
    type* EditingFloorStub::name(const QString& unique) const                                         \
    {                                                                                                 \
        return _displayingStubs ? _displayingStubs->find<type>(FPLevelStubs::kind, unique) : nullptr; \
    }
FP_LEVEL_LOOKUP(roomWallForUnique, DisplayingWallStub, RoomWall)
FP_LEVEL_LOOKUP(freeWallForUnique, DisplayingWallStub, FreeWall)
FP_LEVEL_LOOKUP(roomVirtualWallForUnique, DisplayingWallStub, RoomVirtualWall)
FP_LEVEL_LOOKUP(nodeStubForUnique, DisplayingNodeStub, NodeKind)
FP_LEVEL_LOOKUP(ceilingStubForUnique, DisplayingCeilingStub, CeilingKind)
FP_LEVEL_LOOKUP(ceilingGroupStubForUnique, DisplayingCeilingGroupStub, CeilingGroupKind)
FP_LEVEL_LOOKUP(gapStubForUnique, DisplayingGapStub, GapKind)
FP_LEVEL_LOOKUP(furnitureStubForUnique, DisplayingFurnitureStub, FurnitureKind)
FP_LEVEL_LOOKUP(stairStubForUnique, DisplayingStairStub, StairKind)
#undef FP_LEVEL_LOOKUP

DisplayingWallStub* EditingFloorStub::nonVirtualWallForUnique(const QString& unique) const
{
    if (DisplayingWallStub* room = roomWallForUnique(unique))
        return room;
    return freeWallForUnique(unique);
}

IDisplayedNode* EditingFloorStub::displayingNodeForUnique(const QString& unique) { return nodeStubForUnique(unique); }
IDisplayedCeiling* EditingFloorStub::displayingCeilingForUnique(const QString& unique)
{
    return ceilingStubForUnique(unique);
}
IDisplayedTemplateItem* EditingFloorStub::displayingTemplateItemForUnique(const QString& unique)
{
    if (DisplayingGapStub* gap = gapStubForUnique(unique))
        return gap;
    return furnitureStubForUnique(unique);
}
IDisplayedStair* EditingFloorStub::displayingStairForUnique(const QString& unique) { return stairStubForUnique(unique); }
IDisplayedWall* EditingFloorStub::displayingWallForUnique(const QString& unique)
{
    if (DisplayingWallStub* wall = nonVirtualWallForUnique(unique))
        return wall;
    return roomVirtualWallForUnique(unique);
}
