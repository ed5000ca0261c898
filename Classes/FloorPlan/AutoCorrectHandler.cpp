/*
 * Finds walls by their unique on the selected floor and repairs them in the model, recording the
 * change with the document's undo facade. A deletion is announced to the facade while the wall
 * still exists. A crossing is announced afterwards, with descriptions taken before the first
 * change and the pieces that replaced the two walls. Failed lookups and steps are logged and end
 * the correction.
 */
#include "Classes/FloorPlan/AutoCorrectHandler.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/SplitManager.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"

namespace {
// Looks only on the selected floor. The result is null without a building or a selected floor, and
// also when the object found is not a Wall, so callers have to test it.
Wall* acWall(const QString& unique, AccessorDoc& accessor)
{
    Floor* floor = accessor.building ? accessor.building->selectedFloor() : nullptr;
    return floor ? dynamic_cast<Wall*>(WallForUnique(unique, accessor, floor)) : nullptr;
}

UndoFacade* acUndoFacade(AccessorDoc& accessor)
{
    return accessor.document ? dynamic_cast<UndoFacade*>(accessor.document->undoFacade()) : nullptr;
}

bool acAxesCross(Wall* w1, Wall* w2, fw::Point* at)
{
    return LineSectionsDoIntersect(w1->originNodeOrigin(), w1->destinationNodeOrigin(), w2->originNodeOrigin(),
                                   w2->destinationNodeOrigin(), at);
}
}  // namespace

bool AutoCorrectHandler::_hasSingleNodes(AccessorDoc& accessor, const QString& wallUnique)
{
    Wall* w = acWall(wallUnique, accessor);
    if (!w) {
        fw::logf("%s - %@ == NULL", "+[AutoCorrectHandler _hasSingleNodes:u:]", QStringLiteral("w"));
        return false;
    }
    Node* o = w->originNode();
    Node* d = w->destinationNode();
    // A node lists the walls that meet in it, so a count of 1 means this wall alone. With counts
    // of 3 and 1 at its two ends the wall qualifies; with 2 and 2 it does not, because both ends
    // hold other walls.
    return (o && o->walls().size() == 1) || (d && d->walls().size() == 1);
}

bool AutoCorrectHandler::canAutoCorrectZeroLengthWall(AccessorDoc& accessor, const QString& wallUnique)
{
    return _hasSingleNodes(accessor, wallUnique);
}

void AutoCorrectHandler::autoCorrectZeroLengthWall(AccessorFloor& accessor, const QString& wallUnique)
{
    Wall* w = acWall(wallUnique, accessor);
    if (!w) {
        fw::logf("%s - %@ == NULL", "+[AutoCorrectHandler autoCorrectZeroLengthWall:u:]", QStringLiteral("w"));
        return;
    }
    // Repeats the test of canAutoCorrectZeroLengthWall, so a wall joined to others at both ends
    // stays even if the caller did not ask first.
    if (!_hasSingleNodes(accessor, wallUnique))
        return;
    if (UndoFacade* facade = acUndoFacade(accessor))
        facade->prepareUndoDelete(*fw::Array::create({w}), accessor);
    FloorItemFactory::deleteWall(w, accessor);
}

bool AutoCorrectHandler::canAutoCorrectIntersection(AccessorDoc&, const QString&, const QString&) { return true; }

void AutoCorrectHandler::autoCorrectIntersection(AccessorFloor& accessor, const QString& u1, const QString& u2)
{
    static const char* const op = "+[AutoCorrectHandler autoCorrectIntersection:u1:u2:]";
    // The references keep both wall objects alive through the split and the deletion below.
    const fw::Ref<Wall> w1(acWall(u1, accessor)), w2(acWall(u2, accessor));
    Floor* floor = accessor.building ? accessor.building->selectedFloor() : nullptr;
    // The walls come from the selected floor while the edits go through the accessor, so both must
    // mean the same floor.
    if (!w1 || !w2 || !floor || accessor.floor != floor) {
        fw::logf("%s - %@ == NULL", op, !w1 ? QStringLiteral("w1") : !w2 ? QStringLiteral("w2") : QStringLiteral("floor"));
        return;
    }
    fw::Point at;
    if (!acAxesCross(w1.get(), w2.get(), &at)) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("!wallsDoIntersect"));
        return;
    }
    const fw::Ref<fw::Array> descs = fw::make<fw::Array>();
    // Described before anything changes: d2 is the template for the pieces of w2, and undo
    // receives both descriptions.
    const fw::Ref<CPDesc> d1 = fw::ref_cast<CPDesc>(w1->cpdesc(accessor.services.get()));
    const fw::Ref<CPDesc> d2 = fw::ref_cast<CPDesc>(w2->cpdesc(accessor.services.get()));
    if (!d1 || !d2) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("cpdesc"));
        return;
    }
    descs->addObject(fw::Value(d1.get()));
    descs->addObject(fw::Value(d2.get()));
    const fw::Ref<Node> o2(w2->originNode()), e2(w2->destinationNode());
    Node* n = SplitManager::performSplitWall(w1.get(), at, accessor);
    if (!n) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("split"));
        return;
    }
    const fw::Ref<fw::Array> newWalls = fw::make<fw::Array>();
    // Collected before the pieces of w2 are pasted onto n, so this loop takes just what the split
    // left there and no piece is listed twice.
    for (const auto& half : n->walls())
        newWalls->addObject(fw::Value(half.get()));
    ICharacteristicCache* cache = accessor.document ? accessor.document->characteristicCache() : nullptr;
    // A wall w2 from A to B, crossed at N, becomes A–N and N–B, both made from the description of
    // the whole wall. A paste that yields nothing is left out of the list for undo.
    for (auto [from, to] : {std::pair<Node*, Node*>{o2.get(), n}, {n, e2.get()}}) {
        fw::Object* piece = CopyPasteManager::pasteSingleWall(CPDesc::cpdescWithTemplate(d2.get()).get(), from, to,
                                                              false, true, cache, accessor);
        if (piece)
            newWalls->addObject(fw::Value(piece));
    }
    // Comes after the pasting, so that the end nodes of w2 already carry the new pieces when the
    // old wall goes.
    FloorItemFactory::deleteWall(w2.get(), accessor);
    if (UndoFacade* facade = acUndoFacade(accessor))
        facade->prepareAutoCorrectIntersection(*descs, *newWalls, floor->sourceFloorUnique(), accessor);
}
