/*
 * Turns edits of the plan into undo steps: moves, merges, wall splits, resizes, rotations,
 * creations, deletions and cuts. The methods share one path: build a command, initialise it with a
 * localized name, the objects concerned and the accessor, then pass it to
 * _registerRetainedCommand, which hands it to the current undo manager. Input that some methods
 * cannot use is logged and registers nothing. At the end, a small provider lets the copy-paste
 * manager reach the same delete and cut methods through the facade of the accessor's document.
 */
#include "Classes/Transactions/UndoFacade.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoCreateDeleteCommands.h"
#include "Classes/Transactions/UndoEditorCmd.h"
#include "Classes/Transactions/UndoGraphEditing.h"
#include "Classes/Transactions/UndoMergeCommands.h"
#include "Classes/Transactions/UndoMoveCommands.h"
#include "Classes/Transactions/UndoNodeCommands.h"
#include "Classes/Transactions/UndoResizeRotateCommands.h"
#include "Classes/Transactions/UndoWallCommands.h"
#include "Classes/Transactions/CPDesc.h"

#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"

// Gives the object part of an action name. With exactly one item it is that item's class name,
// taken from single when the caller passes one and from the array otherwise. Any other count, zero
// included, gives the general word for objects, so three walls are not named as walls.
QString UndoFacade::itemsName(const fw::Array& items, fw::Object* single)
{
    if (items.count() == 1)
        return ClassNames::classnameForObject(single ? single : items.firstObject().toObject());
    return localizedActionName("STR_CLASSNAME_OBJECTS");
}

// Must run after the items have moved, because the way back is measured from the place where
// firstItem stands now to the place it had when the drag began.
void UndoFacade::prepareUndoMoveSelectedItems(const fw::Array& selectedItems, fw::Object* firstItem,
                                              fw::Point firstItemOriginAtBegin,
                                              const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                              const fw::Dictionary* keptRoomPlaneDescs, AccessorDoc& accessor)
{
    static const char* const function =
        "-[UndoFacade prepareUndoMoveSelectedItems:firstItem:firstItemOriginAtBegin:influencedGapPositions:keptRoomPlaneDescs:accessor:]";
    if (selectedItems.isEmpty()) {
        fw::logf("%s - %@", function, "[pSelectedItems count] == 0");
        return;
    }
    // This check only writes to the log; the step is still built and registered below.
    if (firstItem && (firstItem->isKindOf<Wall>() || fw::Seam<ICPBuilding>::get().isRoomSurface(firstItem)))
        fw::logf("%s - %@ : %@", function, "pFirstItem has invalid class, drag nodes instead", firstItem->className());
    // A null first item and one that is not a GraphicsBaseObject end up the same here: the cast
    // yields null and a default point stands in for the current origin.
    auto* g = dynamic_cast<GraphicsBaseObject*>(firstItem);
    const fw::Point now = g ? g->origin() : fw::Point();
    // The vector points from the new place to the old one. With a start at (100, 50) and a current
    // origin of (130, 40), back is (-30, 10).
    const fw::Point back(firstItemOriginAtBegin.x - now.x, firstItemOriginAtBegin.y - now.y);
    auto c = fw::make<UndoMoveSelectedItems>();
    c->initWithActionName(localizedActionName("STR_UNDO_MOVE", itemsName(selectedItems, firstItem)), selectedItems, back,
                          influencedGapPositions, keptRoomPlaneDescs, accessor);
    _registerRetainedCommand(c);
}

// No vector is passed here, unlike in the step for a whole selection: the command gets only the
// item, the gap positions and the accessor.
void UndoFacade::prepareUndoMoveSelectable(fw::Object* item, const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                           AccessorDoc& accessor)
{
    auto c = fw::make<UndoMoveSelectable>();
    c->initWithActionName(localizedActionName("STR_UNDO_MOVE", ClassNames::classnameForObject(item)), item,
                          influencedGapPositions, accessor);
    _registerRetainedCommand(c);
}

// The vector goes to the command as received. Nothing here subtracts or reverses it, as
// prepareUndoMoveSelectedItems does for its own, so the caller must supply it in the direction the
// command expects.
void UndoFacade::prepareUndoMoveNodeAndDontConnect(fw::Object* node, fw::Point vector,
                                                   const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                   AccessorDoc& accessor)
{
    auto c = fw::make<UndoMoveNodeAndDontConnect>();
    c->initWithActionName(localizedActionName("STR_UNDO_MOVE", ClassNames::classnameForObject(node)), node, vector,
                          influencedGapPositions, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoMoveNodeAndConnectToNode(fw::Object* node, fw::Point vector, fw::Object* anchorNode,
                                                     const QString& influenceCenterUnique,
                                                     const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                     AccessorDoc& accessor)
{
    auto c = fw::make<UndoMoveNodeAndConnect>();
    c->initWithActionName(localizedActionName("STR_UNDO_MOVE", ClassNames::classnameForObject(node)), node, vector,
                          anchorNode, influenceCenterUnique, influencedGapPositions, accessor);
    _registerRetainedCommand(c);
}

// Takes the node's origin, a position, where the two node methods above take a displacement. Both
// are fw::Point, so the compiler will not notice if one is passed for the other.
void UndoFacade::prepareUndoMoveNodeAndConnectToWall(fw::Object* node, fw::Point nodeOrigin,
                                                     fw::Object* anchorWallCPDesc, const QString& movingWallUnique,
                                                     const QString& influenceCenterUnique,
                                                     const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                     AccessorDoc& accessor)
{
    auto c = fw::make<UndoMoveNodeAndConnectToWall>();
    // The anchor arrives as a plain object and is narrowed to CPDesc here. A null pointer or
    // another type becomes an empty reference that is handed on to the command.
    c->initWithActionName(localizedActionName("STR_UNDO_MOVE", ClassNames::classnameForObject(node)), node, nodeOrigin,
                          fw::Ref<CPDesc>(dynamic_cast<CPDesc*>(anchorWallCPDesc)), movingWallUnique,
                          influenceCenterUnique, influencedGapPositions, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoMerge1Node(const QString& abbrWallUnique, const QString& floorUnique,
                                       const QString& mergedNodeUnique, const fw::Ref<fw::Array>& cpdescs,
                                       const fw::Ref<fw::Dictionary>& originsForGapUniques, AccessorDoc& accessor,
                                       const UndoGraphEditing::WallPlaces* wallPlaces)
{
    auto c = fw::make<UndoMerge1Node>();
    // The command wants the floor's unique before the wall's, the reverse of this method's
    // parameters. Both are strings, so a mix-up would compile. A null wallPlaces is replaced by an
    // empty WallPlaces, so the command gets a value either way.
    c->initWithActionName(localizedActionName("STR_UNDO_MERGE_1NODE"), floorUnique, abbrWallUnique, mergedNodeUnique,
                          cpdescs, originsForGapUniques, wallPlaces ? *wallPlaces : UndoGraphEditing::WallPlaces(), accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoMerge2Nodes(fw::Object* newWall, fw::Object* oldWall, fw::Object* mergable,
                                        fw::Object* anchor, const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                        AccessorDoc& accessor)
{
    auto c = fw::make<UndoMerge2Nodes>();
    c->initWithActionName(localizedActionName("STR_UNDO_MERGE_2NODES"), newWall, oldWall, mergable, anchor,
                          influencedGapPositions, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoMoveFurniture(fw::Object* furniture, AccessorDoc& accessor)
{
    auto c = fw::make<UndoMoveFurniture>();
    c->initWithActionName(localizedActionName("STR_UNDO_MOVE", ClassNames::classnameForObject(furniture)), furniture,
                          accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoMoveGap(fw::Object* gap, AccessorDoc& accessor)
{
    auto c = fw::make<UndoMoveGap>();
    c->initWithActionName(localizedActionName("STR_UNDO_MOVE", ClassNames::classnameForObject(gap)), gap, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoResizeXMLSelectable(fw::Object* item, AccessorDoc& accessor)
{
    auto c = fw::make<UndoResizeSelectable>();
    c->initWithActionName(localizedActionName("STR_UNDO_RESIZE", ClassNames::classnameForObject(item)), item, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoRotateSelectable(fw::Object* item, AccessorDoc& accessor)
{
    auto c = fw::make<UndoRotateSelectable>();
    c->initWithActionName(localizedActionName("STR_UNDO_ROTATE", ClassNames::classnameForObject(item)), item, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoCreateXMLSelectable(fw::Object* item, AccessorDoc& accessor)
{
    // The action name is made from the item's class, so a null item is turned away before it is
    // asked for.
    if (!item) {
        fw::logf("%s - %@ == NULL", "-[UndoFacade prepareUndoCreateXMLSelectable:accessor:]", "pItem");
        return;
    }
    auto c = fw::make<UndoCreateXMLSelectable>();
    c->initWithActionName(localizedActionName("STR_UNDO_CREATE", ClassNames::classnameForObject(item)), item, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoSplitWall(fw::Object* cpdesc, fw::Object* origin, fw::Object* destination,
                                      fw::Object* split, AccessorDoc& accessor, const fw::Ref<fw::Dictionary>& gapPlacements)
{
    // The log message speaks of NULL for both cases that end here: no object at all, and an object
    // that is not a CPDesc.
    auto* desc = dynamic_cast<CPDesc*>(cpdesc);
    if (!desc) {
        fw::logf("%s - %@ == NULL", "-[UndoFacade prepareUndoSplitWall:origin:destination:split:accessor:]", "pCPDesc");
        return;
    }
    auto c = fw::make<UndoSplitWall>();
    // gapPlacements is the last parameter of this method but comes before the accessor in the
    // command.
    c->initWithActionName(localizedActionName("STR_UNDO_SPLIT_WALL"), fw::Ref<CPDesc>(desc), origin, destination, split,
                          gapPlacements, accessor);
    _registerRetainedCommand(c);
}

namespace {
// Shared by delete and cut, which differ only in the key of the action name and the method name
// written to the log. Both register an UndoDelete, so a change to that command affects both.
void prepareUndoDeleteNamed(UndoFacade& facade, const char* key, const char* function, const fw::Array& items,
                            AccessorDoc& accessor)
{
    if (items.isEmpty()) {
        fw::logf("%s - %@", function, "[pItems count] == 0");
        return;
    }
    auto c = fw::make<UndoDelete>();
    // A null single makes itemsName look at the array itself: one item is named by its class, four
    // items by the general word.
    c->initWithActionName(UndoFacade::localizedActionName(key, UndoFacade::itemsName(items, nullptr)), items, accessor);
    facade._registerRetainedCommand(c);
}
}  // namespace

void UndoFacade::prepareUndoDelete(const fw::Array& items, AccessorDoc& accessor)
{
    prepareUndoDeleteNamed(*this, "STR_UNDO_DELETE", "-[UndoFacade prepareUndoDelete:accessor:]", items, accessor);
}

void UndoFacade::prepareUndoCut(const fw::Array& items, AccessorDoc& accessor)
{
    prepareUndoDeleteNamed(*this, "STR_UNDO_CUT", "-[UndoFacade prepareUndoCut:accessor:]", items, accessor);
}

namespace {
// The copy-paste manager's delete and cut register their steps on the document's facade.
struct TransactionsCPUndoDelete final : ICPUndoDelete {
    // The facade is looked up from the accessor's document for each request, so one provider can
    // serve several documents. The result may be null, in which case the two methods below
    // register no step.
    static UndoFacade* facadeOf(AccessorDoc& accessor)
    {
        return UndoCommandBase::facadeOfDocument(accessor.document);
    }
    void prepareUndoCut(const fw::Array& items, AccessorDoc& accessor) override
    {
        if (UndoFacade* f = facadeOf(accessor))
            f->prepareUndoCut(items, accessor);
    }
    void prepareUndoDelete(const fw::Array& items, AccessorDoc& accessor) override
    {
        if (UndoFacade* f = facadeOf(accessor))
            f->prepareUndoDelete(items, accessor);
    }
};
}  // namespace

// The provider holds no state. It is created at the first call and lives until the program ends,
// so the returned reference can be kept.
ICPUndoDelete& transactionsCPUndoDelete()
{
    static TransactionsCPUndoDelete provider;
    return provider;
}
