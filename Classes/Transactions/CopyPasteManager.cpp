/*
 * Runs copy, cut, paste, duplicate and delete for a document, and makes plan items again from
 * descriptions. The commands check their matching test first, then work with the clipboard and the
 * accessor. Building goes in fixed passes, nodes, walls, gaps and furniture, and passes along two
 * dictionaries that lead from the described uniques to the new nodes and walls. Cut and delete
 * prepare their undo step before they remove anything, whereas paste prepares its step afterwards,
 * from the items it made.
 */
#include "Classes/Transactions/CopyPasteManager.h"

#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPCharacteristicManager.h"
#include "Classes/Transactions/CPCreateManager.h"
#include "Classes/Transactions/CPDependencyManager.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/CPPasteboard.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoCommandBase.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(CopyPasteManager, fw::Object, fw::NotArchivable)

namespace {
template <class T>
T* cpmOnFloor(fw::Array* list, const QString& unique)
{
    // An empty unique gives null at once, so a description without a unique cannot match an item
    // that has none either. Entries of another class than T are passed over.
    if (!list || unique.isEmpty())
        return nullptr;
    for (const fw::Value& v : *list)
        if (T* item = v.as<T>(); item && item->unique() == unique)
            return item;
    return nullptr;
}

Node* cpmNodeForUnique(const QString& unique, AccessorFloor& a)
{
    // Without a behaviour there is no list to search; the result is null and callers treat the
    // item as absent from the floor.
    return cpmOnFloor<Node>(a.behaviour ? a.behaviour->NodesInFloor() : nullptr, unique);
}
Wall* cpmWallForUnique(const QString& unique, AccessorFloor& a)
{
    return cpmOnFloor<Wall>(a.behaviour ? a.behaviour->WallsInFloor() : nullptr, unique);
}
Gap* cpmGapForUnique(const QString& unique, AccessorFloor& a)
{
    return cpmOnFloor<Gap>(a.behaviour ? a.behaviour->GapsInFloor() : nullptr, unique);
}
Furniture* cpmFurnitureForUnique(const QString& unique, AccessorFloor& a)
{
    return cpmOnFloor<Furniture>(a.behaviour ? a.behaviour->FurnituresInFloor() : nullptr, unique);
}

// The floor accessor a command needs; the commands are only sent with one.
AccessorFloor* cpmFloorAccessor(AccessorDoc& accessor, const char* op)
{
    AccessorFloor* floorAccessor = AsAccessorFloor(&accessor);
    if (!floorAccessor)
        fw::logf("%s - %@", op, "no floor accessor");
    return floorAccessor;
}

const fw::Array& cpmSelection(AccessorDoc& accessor)
{
    // One shared empty array stands in for a missing selection, so callers can take a reference
    // without a null test. It is handed out as const because it is the same object on later calls.
    static const fw::Ref<fw::Array> none = fw::make<fw::Array>();
    return accessor.newSelection ? *accessor.newSelection : *none;
}

const char* const kCreateOp = "+[CopyPasteManager(Create) _createWallsFromPasteboard:newObjects:uniqueToNodeMapping:"
                              "uniqueToWallMapping:identicalID:connectToExisting:accessor:]";
}  // namespace

CopyPasteManager* CopyPasteManager::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[CopyPasteManager init]", className());
    // Still creates the clipboard, since the commands use _pasteboard without testing it for null.
    return initWithDocument(nullptr);
}

CopyPasteManager* CopyPasteManager::initWithDocument(IModelDocument* document)
{
    _pasteboard = fw::make<CPPasteboard>();
    _pasteboard->init();
    // Both members must be set before a command runs. The cache is the one that copySelection
    // tests for null before filling it.
    _characteristicCache = fw::Seam<ICPBuilding>::get().makeCharacteristicCache(document);
    return this;
}

// ---------------------------------------------------------------------------
// Command tests

bool CopyPasteManager::canCopy(AccessorDoc& accessor)
{
    // Tests the widened list and not the selection: a lone node gives an empty list and cannot be
    // copied, while a ceiling is dropped itself but brings its room's walls and nodes and so can
    // be.
    return !CPDependencyManager::dependenciesForItems(cpmSelection(accessor), accessor)->isEmpty();
}

bool CopyPasteManager::canPaste(AccessorDoc&) { return _pasteboard->cpdescCount() > 0; }

bool CopyPasteManager::canDelete(AccessorDoc& accessor)
{
    ICPBuilding& building = fw::Seam<ICPBuilding>::get();
    // A view that blocks deleting decides the matter before the selection is looked at, and
    // cutting is then refused too, as canCut depends on this test.
    if (building.viewBlocksDeleting(accessor.floorView))
        return false;
    return !building.filteredForDeleting(cpmSelection(accessor))->isEmpty();
}

bool CopyPasteManager::canCut(AccessorDoc& accessor) { return canCopy(accessor) && canDelete(accessor); }

bool CopyPasteManager::canDuplicate(AccessorDoc& accessor) { return canCopy(accessor); }

// ---------------------------------------------------------------------------
// Commands

void CopyPasteManager::copySelection(AccessorDoc& accessor)
{
    if (!canCopy(accessor)) {
        fw::logf("%s - %@", "-[CopyPasteManager copySelection:]", "forbidden");
        return;
    }
    _pasteboard->setCPDescs(*CPDescManager::cpdescsForSelectedItemsAndDependencies(accessor));
    // The cache remembers every room of the floor as it is now, so that pasted rooms inherit it.
    if (fw::Array* ceilings = accessor.behaviour ? accessor.behaviour->CeilingsInFloor() : nullptr) {
        // Surfaces are recorded under their own unique, and a floor without a ceiling list leaves
        // the cache as it was.
        for (const fw::Value& v : *ceilings)
            if (auto* ceiling = v.as<Selectable>(); ceiling && _characteristicCache)
                _characteristicCache->forecastCharacteristicForSurface(ceiling, ceiling->unique());
    }
}

void CopyPasteManager::cutSelection(AccessorDoc& accessor)
{
    if (!canCut(accessor)) {
        fw::logf("%s - %@", "-[CopyPasteManager cutSelection:]", "forbidden");
        return;
    }
    AccessorFloor* floorAccessor = cpmFloorAccessor(accessor, "-[CopyPasteManager cutSelection:]");
    if (!floorAccessor)
        return;
    // The undo step describes the items before anything is deleted.
    fw::Seam<ICPUndoDelete>::get().prepareUndoCut(*cpmSelection(accessor).copy(), accessor);
    // The clipboard must be filled while the items are still on the floor, because descriptions
    // are read from the live objects.
    copySelection(accessor);
    if (canDelete(accessor))
        fw::Seam<ICPBuilding>::get().deleteSelectedItems(*floorAccessor);
}

void CopyPasteManager::deleteSelection(AccessorDoc& accessor)
{
    if (!canDelete(accessor)) {
        fw::logf("%s - %@", "-[CopyPasteManager deleteSelection:]", "forbidden");
        return;
    }
    AccessorFloor* floorAccessor = cpmFloorAccessor(accessor, "-[CopyPasteManager deleteSelection:]");
    if (!floorAccessor)
        return;
    // The undo step gets its own copy of the list, detached from the staged selection that the
    // deletion works on.
    fw::Seam<ICPUndoDelete>::get().prepareUndoDelete(*cpmSelection(accessor).copy(), accessor);
    fw::Seam<ICPBuilding>::get().deleteSelectedItems(*floorAccessor);
}

QString CopyPasteManager::_actionNameForPasteboard(const char* key) const
{
    // Counts descriptions, not selected items. A single piece of furniture gives one description
    // and its own class name, but a single wall comes with its two nodes, so the count is three
    // and the general name for objects is used.
    const QString name = _pasteboard->cpdescCount() == 1 ? classnameForCPDesc(_pasteboard->lastCPDesc())
                                                         : UndoFacade::localizedActionName("STR_CLASSNAME_OBJECTS");
    return UndoFacade::localizedActionName(key, name);
}

void CopyPasteManager::pasteSelection(AccessorDoc& accessor)
{
    pasteSelection(accessor, _actionNameForPasteboard("STR_UNDO_PASTE"));
}

void CopyPasteManager::pasteSelection(AccessorDoc& accessor, const QString& undoActionName)
{
    static const char* const op = "-[CopyPasteManager pasteSelection:undoActionName:]";
    if (!canPaste(accessor)) {
        fw::logf("%s - %@", op, "forbidden");
        return;
    }
    AccessorFloor* floorAccessor = cpmFloorAccessor(accessor, op);
    if (!floorAccessor)
        return;
    // The room updater looks the new rooms' characteristics up here when the accessor ends.
    floorAccessor->SetCharacteristicCache(_characteristicCache.get());
    // The descriptions are shifted in place, used, and shifted back right after creation, so the
    // clipboard keeps the copied positions for the next paste. The steps that follow need just the
    // new items.
    _pasteboard->translateToDesiredPasteLocation(accessor);
    const fw::Ref<fw::Array> items =
        pasteItems(_pasteboard->cpdescs(), false, false, _characteristicCache.get(), *floorAccessor);
    _pasteboard->resetToZeroTranslation();

    ICPBuilding& building = fw::Seam<ICPBuilding>::get();
    building.setDockingNode(floorAccessor->floor, nullptr);
    building.hideAlignHandle(accessor.floorView);
    // Without a facade for the document the paste still goes ahead, but no undo step is prepared.
    if (UndoFacade* facade = UndoCommandBase::facadeOfDocument(accessor.document))
        facade->prepareUndoPaste(*items, undoActionName, accessor);
    // The new items become the selection, replacing the originals, so a following command acts on
    // what was pasted.
    accessor.SetSelection(items.get());
    building.focusItems(accessor.floorView, *items, true);
}

void CopyPasteManager::duplicateSelection(AccessorDoc& accessor)
{
    if (!canDuplicate(accessor)) {
        fw::logf("%s - %@", "-[CopyPasteManager duplicateSelection:]", "forbidden");
        return;
    }
    // A duplicate lands where a paste would and leaves the clipboard as it was.
    const fw::Ref<fw::Array> kept = _pasteboard->cpdescs()->copy();
    // Replaces the contents of the very array that kept was copied from, which is why that copy
    // comes first. The action name is worked out after this line and therefore describes the
    // duplicated items.
    _pasteboard->setCPDescs(*CPDescManager::cpdescsForSelectedItemsAndDependencies(accessor));
    pasteSelection(accessor, _actionNameForPasteboard("STR_UNDO_DUPLICATE"));
    _pasteboard->setCPDescs(*kept);
}

// ---------------------------------------------------------------------------
// Re-creation

void CopyPasteManager::_createNodesFromPasteboard(const fw::Array& descs, fw::Array& newObjects,
                                                  fw::Dictionary& uniqueToNode, bool identicalID,
                                                  bool connectToExisting, AccessorFloor& accessor)
{
    for (const fw::Value& v : descs) {
        CPDesc* d = v.as<CPDesc>();
        if (!d || !d->srcIsKindOf<Node>())
            continue;
        // A node still on the floor is reused instead of made twice. It does not enter the
        // mapping, so the wall pass has to find it by a search of the floor.
        if (connectToExisting && cpmNodeForUnique(d->unique(), accessor))
            continue;
        if (fw::Object* node = CPCreateManager::pasteNode(d, identicalID, accessor)) {
            newObjects.addObject(fw::Value(node));
            // The key is the unique in the description, not that of the new node, because wall
            // descriptions refer to their ends by the described uniques.
            uniqueToNode.setObject(fw::Value(node), d->unique());
        }
    }
}

void CopyPasteManager::_createWallsFromPasteboard(const fw::Array& descs, fw::Array& newObjects,
                                                  const fw::Dictionary& uniqueToNode, fw::Dictionary& uniqueToWall,
                                                  bool identicalID, bool connectToExisting, AccessorFloor& accessor)
{
    auto endNode = [&](const CPDesc* d, const char* key, const char* name) -> Node* {
        const fw::Value unique = d->customInfo()->objectForKey(QString::fromLatin1(key));
        if (unique.isNull()) {
            fw::logf("%s - %@ == NULL", kCreateOp, key);
            return nullptr;
        }
        // Nodes made in this run take precedence over those on the floor. The floor is searched
        // just when connecting to existing items; otherwise a pasted wall could attach itself to
        // the original's nodes.
        Node* node = uniqueToNode.objectForKey(unique.toString()).as<Node>();
        if (!node && connectToExisting)
            node = cpmNodeForUnique(unique.toString(), accessor);
        if (!node)
            fw::logf("%s - %@ == NULL", kCreateOp, name);
        return node;
    };
    for (const fw::Value& v : descs) {
        CPDesc* d = v.as<CPDesc>();
        if (!d || !d->srcIsKindOf<Wall>())
            continue;
        if (connectToExisting && cpmWallForUnique(d->unique(), accessor))
            continue;
        Node* origin = endNode(d, "originNodeUnique", "originNode");
        Node* destination = endNode(d, "destinationNodeUnique", "destinationNode");
        // An end that was not found is passed on as null after being logged; whether a wall
        // results is decided by the creation call, and the loop moves on if none does.
        auto* wall = dynamic_cast<Wall*>(CPCreateManager::pasteWall(d, origin, destination, identicalID, accessor));
        if (!wall) {
            fw::logf("%s - %@ == NULL", kCreateOp, "w");
            continue;
        }
        newObjects.addObject(fw::Value(wall));
        uniqueToWall.setObject(fw::Value(wall), d->unique());
        // The rest concerns gaps that stayed on the floor while their wall was gone: they are
        // docked to the rebuilt wall. Gaps that are absent from the floor are not found here and
        // are left to the gap pass, which runs later.
        if (!connectToExisting)
            continue;
        if (fw::Array* gapUniques = d->customInfo()->objectForKey("gapUniques").toArray())
            for (const fw::Value& u : *gapUniques)
                if (Gap* gap = cpmGapForUnique(u.toString(), accessor))
                    GapPlacement::redockKeepingFreePlacement(gap, wall, accessor.services.get());
    }
}

void CopyPasteManager::_createGapsFromPasteboard(const fw::Array& descs, fw::Array& newObjects,
                                                 const fw::Dictionary& uniqueToWall, bool identicalID,
                                                 bool connectToExisting, AccessorFloor& accessor)
{
    for (const fw::Value& v : descs) {
        CPDesc* d = v.as<CPDesc>();
        if (!d || !d->srcIsKindOf<Gap>())
            continue;
        // Making a gap whose unique is still on the floor would leave two items of one unique.
        if (connectToExisting && cpmGapForUnique(d->unique(), accessor))
            continue;
        // Stays null when the description names no wall, or names one that was not described along
        // with it. A door copied on its own is such a case, since the copy dependencies of a gap
        // do not include its wall, and a plain paste does not search the floor.
        Wall* wall = nullptr;
        const fw::Value wallUnique = d->customInfo()->objectForKey("wallUnique");
        if (!wallUnique.isNull()) {
            wall = uniqueToWall.objectForKey(wallUnique.toString()).as<Wall>();
            if (!wall && connectToExisting)
                wall = cpmWallForUnique(wallUnique.toString(), accessor);
        }
        if (fw::Object* gap = CPCreateManager::pasteGap(d, wall, identicalID, accessor))
            newObjects.addObject(fw::Value(gap));
    }
}

void CopyPasteManager::_createFurnituresFromPasteboard(const fw::Array& descs, fw::Array& newObjects, bool identicalID,
                                                       bool connectToExisting, AccessorFloor& accessor)
{
    for (const fw::Value& v : descs) {
        CPDesc* d = v.as<CPDesc>();
        if (!d || !d->srcIsKindOf<Furniture>())
            continue;
        // Furniture links to no other item in this scheme, so nothing is entered in a mapping and
        // the pass could not fail for want of a node or wall.
        if (connectToExisting && cpmFurnitureForUnique(d->unique(), accessor))
            continue;
        if (fw::Object* item = CPCreateManager::pasteFurniture(d, identicalID, accessor))
            newObjects.addObject(fw::Value(item));
    }
}

fw::Ref<fw::Array> CopyPasteManager::pasteItems(const fw::Array* descs, bool identicalID, bool connectToExisting,
                                                fw::Ref<fw::Dictionary>* outUniqueToNodeMapping,
                                                ICharacteristicCache* characteristicCache, AccessorFloor& accessor)
{
    auto result = fw::make<fw::Array>();
    auto uniqueToNode = fw::make<fw::Dictionary>();
    auto uniqueToWall = fw::make<fw::Dictionary>();
    if (!descs) {
        fw::logf("%s - %@ == NULL",
                 "+[CopyPasteManager pasteItems:identicalID:connectToExisting:outRetainedUniqueToNodeMapping:"
                 "characteristicCache:accessor:]",
                 "pCpdescs");
    } else {
        // The order is fixed by the links: walls look up nodes in the first mapping and gaps look
        // up walls in the second. The order of the descriptions does not matter, because each pass
        // picks out its own class.
        _createNodesFromPasteboard(*descs, *result, *uniqueToNode, identicalID, connectToExisting, accessor);
        _createWallsFromPasteboard(*descs, *result, *uniqueToNode, *uniqueToWall, identicalID, connectToExisting,
                                   accessor);
        _createGapsFromPasteboard(*descs, *result, *uniqueToWall, identicalID, connectToExisting, accessor);
        _createFurnituresFromPasteboard(*descs, *result, identicalID, connectToExisting, accessor);
        // Needs the finished node mapping to lead from the described nodes to the new ones, so it
        // cannot run before the node pass.
        CPCharacteristicManager::translateCharacteristics(*descs, *uniqueToNode, characteristicCache, accessor);
    }
    // Two separate loops, so that the change has been triggered on the whole result before the
    // first item's rectangle is invalidated.
    for (const fw::Value& v : *result)
        if (auto* s = v.as<Selectable>())
            s->triggerWNCChange();
    for (const fw::Value& v : *result)
        if (auto* s = v.as<Selectable>())
            s->invalidateWNCInvalRect();
    // Also set when descs is null; the caller then receives an empty dictionary together with the
    // empty result.
    if (outUniqueToNodeMapping)
        *outUniqueToNodeMapping = uniqueToNode;
    return result;
}

fw::Ref<fw::Array> CopyPasteManager::pasteItems(const fw::Array* descs, bool identicalID, bool connectToExisting,
                                                ICharacteristicCache* characteristicCache, AccessorFloor& accessor)
{
    return pasteItems(descs, identicalID, connectToExisting, nullptr, characteristicCache, accessor);
}

fw::Object* CopyPasteManager::pasteItem(CPDesc* desc, bool identicalID, bool connectToExisting,
                                        ICharacteristicCache* characteristicCache, AccessorFloor& accessor)
{
    auto one = fw::make<fw::Array>();
    if (desc)
        one->addObject(fw::Value(desc));
    const fw::Ref<fw::Array> made = pasteItems(one.get(), identicalID, connectToExisting, characteristicCache, accessor);
    // Null comes back for a null description, for a failed creation, and also when
    // connectToExisting finds the item already on the floor, since nothing new is made then.
    if (made->count() == 1)
        return made->objectAtIndex(0).toObject();
    fw::logf("%s - %@ : %@, %i",
             "+[CopyPasteManager pasteItem:identicalID:connectToExisting:characteristicCache:accessor:]",
             "count of items created != 1; cpdesc selectable type, item count", desc ? desc->srcClassName() : QString(),
             int(made->count()));
    return nullptr;
}

fw::Object* CopyPasteManager::pasteSingleWall(CPDesc* desc, Node* originNode, Node* destinationNode, bool identicalID,
                                              bool connectToExisting, ICharacteristicCache* characteristicCache,
                                              AccessorFloor& accessor)
{
    // Edits the caller's description, which keeps the new links and unique afterwards. For nodes
    // n1 and n2 the unique becomes "n1->n2". If one of the three pointers is null, the description
    // goes on unchanged with the links it had.
    if (desc && originNode && destinationNode) {
        desc->customInfo()->setObject(originNode->unique(), "originNodeUnique");
        desc->customInfo()->setObject(destinationNode->unique(), "destinationNodeUnique");
        desc->setUnique(fw::format("%@->%@", originNode->unique(), destinationNode->unique()));
    }
    // The list holds a wall and no nodes, so the node mapping stays empty and the ends are found
    // solely by the floor search that connectToExisting turns on. The same flag skips the wall if
    // its unique is already on the floor.
    return pasteItem(desc, identicalID, connectToExisting, characteristicCache, accessor);
}

// ---------------------------------------------------------------------------
// Display names of the described classes (the class itself, not its superclasses)

QString CopyPasteManager::classnameForCPDesc(const CPDesc* desc)
{
    // Matching is by exact class name, so a subclass needs its own row, as VirtualWall has beside
    // Wall. A new class that can be copied alone needs one too, or its undo action name is built
    // from an empty string.
    static const std::pair<const char*, const char*> names[] = {
        {"Wall", "STR_CLASSNAME_WALL"},       {"VirtualWall", "STR_CLASSNAME_VIRTUAL_WALL"},
        {"Node", "STR_CLASSNAME_NODE"},       {"Ceiling", "STR_CLASSNAME_CEILING"},
        {"CameraRep", "STR_CLASSNAME_CAMERA_REP"}, {"Furniture", "STR_CLASSNAME_FURNITURE"},
        {"Stair", "STR_CLASSNAME_STAIRS"},    {"Door", "STR_CLASSNAME_DOOR"},
        {"Window", "STR_CLASSNAME_WINDOW"},   {"BgItem", "STR_CLASSNAME_BACKGROUND_IMAGE"},
    };
    const QString cls = desc ? desc->srcClassName() : QString();
    for (const auto& [name, key] : names)
        if (cls == QLatin1String(name))
            return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString());
    // A null description ends here as well, because its empty class name equals no row.
    fw::logf("%s - %@ : %@", "+[ClassNames classnameForClass:]", "no localized string available for class", cls);
    return QString();
}
