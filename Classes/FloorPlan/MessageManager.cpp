/*
 * Keeps the plan's warnings in two stores: wall messages in a list that is thrown away and rebuilt
 * as a whole, and gap messages in a hash keyed by the gap's unique, added and removed one at a
 * time. A rebuild turns the kept findings about zero lengths, crossings and fold-backs into
 * messages, and invalidates the cached redraw areas of the walls concerned both before and after.
 * Drawing and the redraw-area queries read the two stores. The free functions and the two static
 * adapters at the end lead from a gap, an accessor or a view to the message manager, and do
 * nothing when a link is absent.
 */
#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/Model/ModelSeams.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UpdateGraphSeams.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <unordered_set>

// The building tells of another floor by name (it lies below the floor view).
static void setupMessageManager(fw::Class& c)
{
    auto self = [](fw::Object* o) { return static_cast<MessageManager*>(o); };
    // Reached by selector name, so the string must match what the sender uses. The first argument
    // carries the wrapped services; without an argument, services or an open transaction the call
    // is ignored.
    c.addMethod("selectedFloorDidChange:", [self](fw::Object* o, const fw::Arguments& a) {
        AccessorServices* services = a.empty() ? nullptr : AccessorServices::unwrap(a[0]);
        if (AccessorDoc* accessor = services ? services->transaction() : nullptr)
            self(o)->selectedFloorDidChange(*accessor);
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(MessageManager, PendingMouseManager, fw::NotArchivable, setupMessageManager)

namespace {
QString mmLocalized(const char* key)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString());
}

// The three-way text choices: note that the two kinds order their keys differently.
const char* mmIntersectionKey(const Wall* w1, const Wall* w2)
{
    // Counts the virtual walls of the pair, so the order of the two does not matter: a wall with a
    // partition gives 1 and the mixed text, two partitions give 2.
    const int partitions = int(w1->isVirtualWall()) + int(w2->isVirtualWall());
    return partitions == 0 ? "STR_WALLS_DO_INTERSECT" : partitions == 1 ? "STR_WALLS_PARTITIONS_DO_INTERSECT" : "STR_PARTITIONS_DO_INTERSECT";
}

const char* mmFoldBackKey(const Wall* w1, const Wall* w2)
{
    const int partitions = int(w1->isVirtualWall()) + int(w2->isVirtualWall());
    return partitions == 0   ? "STR_WALLS_ARE_INVERSE_PARALLEL"
           : partitions == 2 ? "STR_WALLS_PARTITIONS_ARE_INVERSE_PARALLEL"
                             : "STR_PARTITIONS_ARE_INVERSE_PARALLEL";
}

void mmUnite(ViewRegion& region, const ViewRegion& other)
{
    // Empty regions are left out on both sides. Uniting with the rect of an empty region would
    // stretch the result to wherever that rect happens to lie.
    if (other.isEmpty)
        return;
    region = region.isEmpty ? other : ViewRegion{false, fw::unionRect(region.rect, other.rect)};
}

// Follows gap, floor, document and view in turn; a gap that is not on a floor, or whose document
// has no view, gives null.
FloorView* mmFloorViewOfGap(Gap* gap)
{
    Floor* floor = gap ? gap->floor() : nullptr;
    IModelDocument* document = floor ? floor->document() : nullptr;
    return document ? FloorView::of(document->floorView()) : nullptr;
}
}  // namespace

Manager* MessageManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    return this;
}

// ---- mouse: every wall message hears of it, none takes it

void MessageManager::_sendMouse(void (MessageBase::*operation)(MessageEvt*), fw::Point p, AccessorDoc& accessor)
{
    if (_wallMsgs.empty())
        return;
    // The copied references keep each message alive and the loop valid even if a handler causes
    // the wall messages to be rebuilt. All of them receive the same event object.
    const std::vector<fw::Ref<MessageBase>> alive = _wallMsgs;
    MessageEvt event;
    event.initWithLocalCor(&p, &accessor);
    for (const fw::Ref<MessageBase>& m : alive)
        (m.get()->*operation)(&event);
}

void MessageManager::mouseDownWithLocalCor(fw::Point p, AccessorFloor& a) { _sendMouse(&MessageBase::doMouseDown, p, a); }
void MessageManager::mouseUpWithLocalCor(fw::Point p, AccessorFloor& a) { _sendMouse(&MessageBase::doMouseUp, p, a); }
void MessageManager::mouseDraggedWithLocalCor(fw::Point p, AccessorFloor& a) { _sendMouse(&MessageBase::doMouseDragged, p, a); }
void MessageManager::mouseMovedWithLocalCor(fw::Point p, AccessorDoc& a) { _sendMouse(&MessageBase::doMouseMoved, p, a); }

// ---- wall messages

void MessageManager::_collectAffectedWalls(AccessorDoc& accessor, std::vector<Wall*>& into)
{
    for (const fw::Ref<MessageBase>& m : _wallMsgs)
        m->affectedWalls(accessor, into);
}

// Rebuilds from scratch, in a fixed order: note the walls the old messages concern, drop those
// messages, update the findings, create the new messages, then invalidate old and new walls
// together.
void MessageManager::wncsDidChange(AccessorDoc& accessor)
{
    Floor* floor = accessor.building ? accessor.building->selectedFloor() : nullptr;
    fw::Array* list = floor ? floor->getWalls(accessor) : nullptr;
    std::vector<Wall*> walls;
    if (list) {
        walls.reserve(size_t(list->count()));
        for (const fw::Value& v : *list)
            if (auto* w = dynamic_cast<Wall*>(v.toObject()))
                walls.push_back(w);
    }
    // The messages find their walls by unique: through an index of the floor's walls while there are any.
    const bool messagesBefore = !_wallMsgs.empty();
    // The scope has to outlive both collecting passes, so it is held at function level and filled
    // only when there are messages that need to look up walls.
    std::optional<PlanWarnings::WallIndexScope> index;
    if (messagesBefore)
        index.emplace(walls);
    // The walls must be collected before the list is cleared, because only the old messages know
    // which walls they concerned.
    std::vector<Wall*> concerned;
    _collectAffectedWalls(accessor, concerned);
    std::unordered_set<Wall*> invalidated;
    // Several messages can name the same wall; the set lets each wall be invalidated once per
    // pass.
    for (Wall* w : concerned)
        if (invalidated.insert(w).second)
            w->invalidateWNCInvalRect();
    _wallMsgs.clear();

    // Without a selected floor or a wall list the messages stay cleared, and the walls that had
    // them are already invalidated.
    if (!list)
        return;
    const QString floorUnique = floor->unique();
    fw::Object* dockingNode = floor->dockingNode();

    // Searched again only for the walls that changed since the last rebuild of this floor.
    _findings.update(walls, dockingNode, floor != _findingsFloor);
    // Stored only after the update, which compares the new floor with the previous one to learn
    // whether the kept findings belong to another floor.
    _findingsFloor = floor;
    // The findings hold indices into the vector just passed to the update, so the walls must not
    // be reordered or filtered before the three loops are done.
    for (size_t i : _findings.zeroLength()) {
        Wall* w = walls[i];
        const char* key = w->isVirtualWall() ? "STR_PARTITION_HAS_ZERO_LENGTH" : "STR_WALL_HAS_ZERO_LENGTH";
        auto m = fw::make<ZeroLengthWarning>();
        m->initWithText(mmLocalized(key), floorUnique, _floorView, w->unique());
        _wallMsgs.push_back(m);
    }
    for (const PlanWarnings::Crossing& c : _findings.crossings()) {
        auto m = fw::make<WallIntersectionWarning>();
        m->initWithText(mmLocalized(mmIntersectionKey(walls[c.i], walls[c.j])), c.at, floorUnique, _floorView,
                        walls[c.i]->unique(), walls[c.j]->unique());
        _wallMsgs.push_back(m);
    }
    // A fold-back is remembered by the node where the walls meet, unlike a crossing, which is
    // remembered by its two walls.
    for (const PlanWarnings::FoldBack& f : _findings.foldBacks()) {
        auto m = fw::make<InverseParallelWarning>();
        m->initWithText(mmLocalized(mmFoldBackKey(walls[f.i], walls[f.j])), floorUnique, _floorView,
                        static_cast<Node*>(f.node)->unique());
        _wallMsgs.push_back(m);
    }

    // Reached without an index when no messages existed before. The new ones need it for the
    // collecting pass below; with no new messages either, it is never built.
    if (!index && !_wallMsgs.empty())
        index.emplace(walls);
    std::vector<Wall*> now;
    _collectAffectedWalls(accessor, now);
    // The old walls are invalidated again along with the new ones: a wall that lost its warning
    // has a changed redraw area just as one that gained a warning does.
    concerned.insert(concerned.end(), now.begin(), now.end());
    invalidated.clear();
    for (Wall* w : concerned)
        if (invalidated.insert(w).second)
            w->invalidateWNCInvalRect();
}

// ---- gap messages

void MessageManager::_addGapWarning(Gap* gap, const char* textKey)
{
    // A gap that may not create warnings is passed over silently, so callers need not ask first.
    if (!gap || !gap->canCreateWarnings())
        return;
    auto m = fw::make<GapWarning>();
    m->initWithGap(gap, mmLocalized(textKey), gap->floorUnique(), _floorView);
    // Keyed by unique, so adding a warning for the same gap again replaces the earlier one and a
    // gap never has two.
    _gapMsgs.insert(gap->unique(), m);
}

void MessageManager::addDoorMsg(Gap* door) { _addGapWarning(door, "STR_DOOR_IS_UNDOCKED"); }
void MessageManager::addWindowMsg(Gap* window) { _addGapWarning(window, "STR_WINDOW_IS_UNDOCKED"); }

// Picks the text by the gap's class. Anything that is neither door nor window, null included, is
// logged and gets no message.
void MessageManager::addGapMsg(Gap* gap)
{
    if (dynamic_cast<Door*>(gap))
        addDoorMsg(gap);
    else if (dynamic_cast<Window*>(gap))
        addWindowMsg(gap);
    else
        fw::logf("%s - %@ : %@", "-[MessageManager addGapMsg:]", QStringLiteral("unhandled class"),
                 gap ? gap->className() : QStringLiteral("(null)"));
}

void MessageManager::removeGapMsg(Gap* gap)
{
    if (gap)
        _gapMsgs.remove(gap->unique());
}

// ---- deletion, drawing, areas

void MessageManager::itemWillBeDeleted(fw::Object* item, AccessorDoc&)
{
    if (auto* gap = dynamic_cast<Gap*>(item)) {
        removeGapMsg(gap);
        return;
    }
    if (!dynamic_cast<Wall*>(item))
        return;
    // Only the first message of the wall goes now; the next rebuild removes the others.
    for (auto it = _wallMsgs.begin(); it != _wallMsgs.end(); ++it)
        if ((*it)->isAffectedByDeletion(item)) {
            _wallMsgs.erase(it);
            return;
        }
}

// Draws the messages that touch the given rect. Gap messages are kept for all floors, so each
// message is also asked whether it belongs to the selected one.
void MessageManager::drawRect(fw::Rect rect, AccessorDoc& accessor)
{
    Floor* floor = accessor.building ? accessor.building->selectedFloor() : nullptr;
    fw::GraphicsContext* context = fw::GraphicsContext::currentContext();
    if (!floor || !context || (_wallMsgs.empty() && _gapMsgs.isEmpty()))
        return;
    const float z = _floorView ? _floorView->zoomFactor() : 1.0f;
    const QString floorUnique = floor->unique();
    context->setFillColor(fw::Color::blackColor());
    context->setStrokeColor(fw::Color::blackColor());
    // Dividing by the zoom keeps lines equally thin on screen: at zoom 2 the width is 0.5 in plan
    // units.
    fw::BezierPath::setDefaultLineWidth(1.0 / z);
    auto drawIfDue = [&](MessageBase* m) {
        const ViewRegion b = m->bounds();
        // The negative inset grows the bounds by 10 on each side, so a message spanning x 100 to
        // 150 is tested as 90 to 160 and strokes just outside its bounds are not cut off.
        if (!b.isEmpty && fw::intersectsRect(fw::insetRect(b.rect, -10, -10), rect) && m->belongsToFloorWithUnique(floorUnique))
            m->draw(accessor);
    };
    for (const fw::Ref<MessageBase>& m : _wallMsgs)
        drawIfDue(m.get());
    for (const fw::Ref<GapWarning>& m : _gapMsgs)
        drawIfDue(m.get());
    // The default line width is shared by all paths, so it is put back for whatever draws next.
    fw::BezierPath::setDefaultLineWidth(1.0);
}

// Unites the bounds of every wall message that concerns this wall, matched by unique; no value
// means the wall's own redraw area is enough.
std::optional<fw::Rect> MessageManager::invalRectForWall(Wall* wall)
{
    if (_wallMsgs.empty() || !wall)
        return std::nullopt;
    const QString unique = wall->unique();
    ViewRegion region;
    for (const fw::Ref<MessageBase>& m : _wallMsgs)
        if (m->isAffectedByWallUnique(unique))
            mmUnite(region, m->bounds());
    if (region.isEmpty)
        return std::nullopt;
    return region.rect;
}

std::optional<fw::Rect> MessageManager::invalRectForGap(Gap* gap)
{
    if (!gap || !_gapMsgs.contains(gap->unique()))
        return std::nullopt;
    // The area extends right from the gap's origin and towards smaller y, with a size that shrinks
    // as the zoom grows: at zoom 2 it is 175 wide and 35 high, from y - 35 to y.
    const double z = _floorView ? _floorView->zoomFactor() : 1.0;
    const fw::Point o = gap->origin();
    return fw::Rect(o.x, o.y - 70.0 / z, 350.0 / z, 70.0 / z);
}

// Unites the frame-check bounds, which the messages report separately from their drawing bounds;
// the region stays empty when there are no messages.
ViewRegion MessageManager::optimalRectForMessages()
{
    ViewRegion region;
    for (const fw::Ref<GapWarning>& m : _gapMsgs)
        mmUnite(region, m->boundsForViewFrameCheck());
    for (const fw::Ref<MessageBase>& m : _wallMsgs)
        mmUnite(region, m->boundsForViewFrameCheck());
    return region;
}

// ---- the gaps' and the update graph's way in

void planAddUndockedWarning(Gap* gap)
{
    if (FloorView* view = mmFloorViewOfGap(gap))
        if (MessageManager* m = view->messageManager())
            m->addGapMsg(gap);
}

void planRemoveUndockedWarning(Gap* gap)
{
    if (FloorView* view = mmFloorViewOfGap(gap))
        if (MessageManager* m = view->messageManager())
            m->removeGapMsg(gap);
}

std::optional<fw::Rect> planUndockedWarningRect(Gap* gap)
{
    FloorView* view = mmFloorViewOfGap(gap);
    MessageManager* m = view ? view->messageManager() : nullptr;
    return m ? m->invalRectForGap(gap) : std::nullopt;
}

namespace {
// Holds no state of its own: the manager is looked up from the accessor's view on each call, so
// one instance serves every document.
struct PlanWallMessagesUpdater final : IWallMessagesUpdater {
    void rebuildWallMessages(AccessorDoc& accessor, QueueContext*) override
    {
        auto* view = FloorView::of(accessor.floorView);
        if (MessageManager* m = view ? view->messageManager() : nullptr)
            m->wncsDidChange(accessor);
    }
};
}  // namespace

IWallMessagesUpdater& planWallMessagesUpdater()
{
    // Created on first use and kept until the program ends, so callers may hold on to the
    // reference.
    static PlanWallMessagesUpdater updater;
    return updater;
}

namespace {
struct PlanWallMessageRects final : IWallMessageRects {
    // The view arrives as a plain object and is cast here; anything other than a floor view gives
    // no rect, as does a null wall.
    std::optional<fw::Rect> messagesRectForWall(fw::Object* floorView, Wall* wall) override
    {
        auto* view = dynamic_cast<FloorView*>(floorView);
        MessageManager* m = view ? view->messageManager() : nullptr;
        return m && wall ? m->invalRectForWall(wall) : std::nullopt;
    }
};
}  // namespace

IWallMessageRects& planWallMessageRects()
{
    static PlanWallMessageRects rects;
    return rects;
}
