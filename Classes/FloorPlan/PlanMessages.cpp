/*
 * Shows warning bubbles at places in the plan and finds the wall problems behind them. A message
 * keeps its text and, for walls and nodes, their unique strings; hasPos looks these up on each
 * call, and bounds, drawing and invalidation all start from its answer. PlanWarnings searches a
 * wall list for crossings and for walls folding back on each other, and KeptFindings repeats the
 * search only for walls that changed. While a WallIndexScope lives, wall lookups go through its
 * hash instead of the floor.
 */
#include "Classes/FloorPlan/PlanMessages.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/AutoCorrectHandler.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <QtCore/QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {
// The button's text from the string tables, its key the message's own words.
QString buttonTitle(const char* key)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString());
}
}  // namespace

FW_DEFINE_CLASS(MessageBase, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(GapWarning, MessageBase, fw::NotArchivable)
FW_DEFINE_CLASS(ZeroLengthWarning, MessageBase, fw::NotArchivable)
FW_DEFINE_CLASS(WallIntersectionWarning, MessageBase, fw::NotArchivable)
FW_DEFINE_CLASS(InverseParallelWarning, MessageBase, fw::NotArchivable)

MessageEvt* MessageEvt::initWithLocalCor(const fw::Point* localCor, AccessorDoc* accessor)
{
    _accessor = accessor;
    // A null pointer becomes a default point, so a missing position can't be told from a given one
    // afterwards.
    _localCor = localCor ? *localCor : fw::Point();
    return this;
}

// ---- MessageBase

void MessageBase::_logInvalidInitializer() const
{
    fw::logf("%s - invalid initializer! ('%@')", "-[MessageBase init]", className());
}

MessageBase* MessageBase::init()
{
    // A message can't exist without its text and place: this initializer logs the class and
    // answers null.
    _logInvalidInitializer();
    return nullptr;
}

// The part common to the kinds. It doesn't invalidate the view, because hasPos needs the fields
// that the kinds set after this call.
MessageBase* MessageBase::initWithText(const QString& text, const QString& floorUnique, FloorView* floorView)
{
    _floorView = floorView;
    _document = floorView ? floorView->floorViewDocument() : nullptr;
    _floorUnique = floorUnique;
    _text = text;
    _textAttributes = fw::TextAttributes::withFont(FontUtils::editorFont());
    _icon = fw::Image::imageNamed(QStringLiteral("Warning"));
    if (_icon) {
        _icon->setFlipped(true);
        _iconSize = _icon->size();
    } else {
        fw::logOnce("PlanMessages.Warning", QStringLiteral("-[MessageBase initWithText:floorUnique:floorView:] - image \"Warning\" == NULL"));
        // Without the image the usual size still stands in, so that the text keeps its height
        // above the anchor.
        _iconSize = fw::Size(120, 35);
    }
    // In screen pixels: a text 80 wide reserves 150. _bounds divides by the zoom later, so the
    // value needs no update when the zoom changes.
    _widthTextDepending = float(fw::StringDrawing::sizeWithAttributes(_text, _textAttributes).width + 70.0);
    return this;
}

std::optional<fw::Point> MessageBase::hasPos(AccessorDoc&)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[MessageBase hasPos:accessor:]", className());
    // No value means no place at present: _bounds then gives a default region and draw leaves
    // without drawing.
    return std::nullopt;
}

QString MessageBase::doGetTitleForAutoCorrectButton(AccessorDoc&)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[MessageBase doGetTitleForAutoCorrectButton:]",
             className());
    return QString();
}

void MessageBase::doAutoCorrect(AccessorFloor&)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[MessageBase doAutoCorrect:]", className());
}

void GapWarning::doAutoCorrect(AccessorFloor&)
{
    // A gap can't be corrected automatically, so a call only logs and leaves the floor as it is.
    fw::logf("%s - call forbidden! '%@'", "-[GapWarning doAutoCorrect:]", QStringLiteral("not supported"));
}

void InverseParallelWarning::doAutoCorrect(AccessorFloor&)
{
    fw::logf("%s - call forbidden! '%@'", "-[InverseParallelWarning doAutoCorrect:]", QStringLiteral("not supported"));
}

QString ZeroLengthWarning::doGetTitleForAutoCorrectButton(AccessorDoc& accessor)
{
    // The handler is asked with the same wall that doAutoCorrect later passes on. When it
    // declines, the title is an empty string.
    return AutoCorrectHandler::canAutoCorrectZeroLengthWall(accessor, _wallUnique) ? buttonTitle("DELETE WALL")
                                                                                   : QString();
}

void ZeroLengthWarning::doAutoCorrect(AccessorFloor& accessor)
{
    AutoCorrectHandler::autoCorrectZeroLengthWall(accessor, _wallUnique);
}

QString WallIntersectionWarning::doGetTitleForAutoCorrectButton(AccessorDoc& accessor)
{
    return AutoCorrectHandler::canAutoCorrectIntersection(accessor, _u1, _u2)
               ? buttonTitle("SPLIT INTO SEPARATE WALLS")
               : QString();
}

void WallIntersectionWarning::doAutoCorrect(AccessorFloor& accessor)
{
    AutoCorrectHandler::autoCorrectIntersection(accessor, _u1, _u2);
}

float MessageBase::_zoomFactor(AccessorDoc* accessor) const
{
    // The view's zoom goes first. The accessor's counts only above zero, as callers divide by the
    // result, and 1 is the last resort.
    if (_floorView)
        return _floorView->zoomFactor();
    return accessor && accessor->zoomFactor > 0 ? accessor->zoomFactor : 1.0f;
}

ViewRegion MessageBase::_bounds(AccessorDoc& accessor)
{
    const std::optional<fw::Point> p = hasPos(accessor);
    if (!p)
        return ViewRegion();
    const double z = _zoomFactor(&accessor);
    // The anchor is the lower left corner and the size is constant on screen. At (100, 200) with
    // zoom 2 and a width of 150 this gives x 100, y 182.5, width 75, height 17.5.
    return ViewRegion{false, fw::Rect(p->x, p->y - 35.0 / z, _widthTextDepending / z, 35.0 / z)};
}

ViewRegion MessageBase::bounds()
{
    // An accessor already open is used as it is. Otherwise a short-lived one is opened on the
    // document and ends with this call.
    if (AccessorDoc* live = GetCurrentAccessor())
        return _bounds(*live);
    IModelDocument* document = _document ? _document->modelDocument() : nullptr;
    if (!document)
        return ViewRegion();
    AccessorDoc a(document, AccessorReason::AdHocRead, false);
    return _bounds(a);
}

ViewRegion MessageBase::boundsForViewFrameCheck()
{
    ViewRegion r = bounds();
    // The 15 are plan units, not divided by the zoom, so this room grows on screen as the view
    // zooms in.
    if (!r.isEmpty)
        r.rect = fw::insetRect(r.rect, -15, -15);
    return r;
}

void MessageBase::invalidateInView()
{
    // The place comes from hasPos, so the initializers call this last, once the gap, wall or node
    // is stored; earlier the lookup would fail and nothing would be redrawn.
    const ViewRegion r = bounds();
    if (r.isEmpty) {
        fw::logf("%s - %@", "-[MessageBase invalidateInView]", QStringLiteral("!bounds.IsEmpty()"));
        return;
    }
    if (_floorView)
        _floorView->invalidateModelBounds(r.rect);
}

void MessageBase::draw(AccessorDoc& accessor)
{
    const std::optional<fw::Point> p = hasPos(accessor);
    fw::GraphicsContext* context = fw::GraphicsContext::currentContext();
    if (!p || !context)
        return;
    const float z = _zoomFactor(&accessor);
    const float iw = float(_iconSize.width), ih = float(_iconSize.height);
    const fw::Size textSize = fw::StringDrawing::sizeWithAttributes(_text, _textAttributes);
    const float tw = float(textSize.width), th = float(textSize.height);
    // Snapped to whole pixels; the anchor first to whole plan units.
    const float px = std::round(float(p->x)), py = std::round(float(p->y));
    // With zoom 2, an image height of 35 and an anchor at (100.4, 200), px is 100, X is 100 and Y
    // is 365 / 2 - 0.5 = 182. The final half is a plan unit, not a pixel.
    const float X = std::round(px * z) / z;
    const float Y = std::round((py - ih / z) * z) / z - 0.5f;
    const float H = std::round(ih) / z;
    if (_icon) {
        // The image is drawn in three pieces: 50 pixels on the left and 4 on the right keep their
        // width, and only the middle stretches. A text of 80 gives 50 + 76 + 4 = 130 pixels,
        // within the 150 that _bounds reserves.
        const float bodyX = X + 50.0f / z, bodyW = tw / z - 4.0f / z;
        context->drawImage(*_icon, fw::Rect(X, Y, 50.0f / z, H), fw::Rect(0, 0, 50, ih), fw::CompositingOperation::SourceOver, 1.0);
        context->drawImage(*_icon, fw::Rect(bodyX, Y, bodyW, H), fw::Rect(50, 0, iw - 54.0f, ih),
                           fw::CompositingOperation::SourceOver, 1.0);
        context->drawImage(*_icon, fw::Rect(bodyX + bodyW, Y, 4.0f / z, H), fw::Rect(iw - 4.0f, 0, 4, ih),
                           fw::CompositingOperation::SourceOver, 1.0);
    }
    // The text at screen size: ih + 9 pixels right of the bubble's edge, centred, raised by 3.
    const float textX = X + ih / z + 9.0f / z;
    const float textY = Y + (ih / z - th / z) / 2.0f - 3.0f / z;
    context->saveState();
    // Moving comes before scaling because textX and textY are plan units. The scale then cancels
    // the zoom, so the text appears at the size it was measured in.
    context->translateCTM(textX, textY);
    context->scaleCTM(1.0 / z, 1.0 / z);
    fw::StringDrawing::drawAtPoint(_text, fw::Point(0, 0), _textAttributes);
    context->restoreState();
}

// ---- the kinds

namespace {
Floor* pmSelectedFloor(AccessorDoc& accessor)
{
    return accessor.building ? accessor.building->selectedFloor() : nullptr;
}

// Set by WallIndexScope for its lifetime and null otherwise. It is one pointer for the whole
// process and doesn't own the hash.
const QHash<QString, Wall*>* pmCurrentWallIndex = nullptr;

Wall* pmWallOnSelectedFloor(const QString& unique, AccessorDoc& accessor)
{
    // With an index in place the accessor isn't consulted: a wall absent from the index counts as
    // not found, even if the floor has it. The index must therefore cover the selected floor's
    // walls.
    if (pmCurrentWallIndex)
        return pmCurrentWallIndex->value(unique, nullptr);
    Floor* floor = pmSelectedFloor(accessor);
    return floor ? dynamic_cast<Wall*>(WallForUnique(unique, accessor, floor)) : nullptr;
}
}  // namespace

GapWarning* GapWarning::initWithGap(Gap* gap, const QString& text, const QString& floorUnique, FloorView* floorView)
{
    MessageBase::initWithText(text, floorUnique, floorView);
    _source = gap;
    invalidateInView();
    return this;
}

// A gap warning needs its gap, so this inherited form is refused like init.
GapWarning* GapWarning::initWithText(const QString&, const QString&, FloorView*)
{
    _logInvalidInitializer();
    return nullptr;
}

std::optional<fw::Point> GapWarning::hasPos(AccessorDoc&)
{
    if (!_source)
        return std::nullopt;
    return _source->north();
}

ZeroLengthWarning* ZeroLengthWarning::initWithText(const QString& text, const QString& floorUnique, FloorView* floorView,
                                                   const QString& wallUnique)
{
    MessageBase::initWithText(text, floorUnique, floorView);
    // The unique string is kept rather than a pointer, so a wall deleted later leads to a failed
    // lookup in hasPos and not to a dangling address.
    _wallUnique = wallUnique;
    invalidateInView();
    return this;
}

std::optional<fw::Point> ZeroLengthWarning::hasPos(AccessorDoc& accessor)
{
    Wall* wall = pmWallOnSelectedFloor(_wallUnique, accessor);
    if (!wall) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[ZeroLengthWarning hasPos:accessor:]", QStringLiteral("w"), _wallUnique);
        return std::nullopt;
    }
    return wall->centralPoint();
}

// The point passed in isn't used: hasPos computes the crossing from the walls' present ends, so
// the bubble follows when they move.
WallIntersectionWarning* WallIntersectionWarning::initWithText(const QString& text, fw::Point, const QString& floorUnique,
                                                               FloorView* floorView, const QString& u1, const QString& u2)
{
    MessageBase::initWithText(text, floorUnique, floorView);
    _u1 = u1;
    _u2 = u2;
    invalidateInView();
    return this;
}

WallIntersectionWarning* WallIntersectionWarning::initWithText(const QString&, const QString&, FloorView*)
{
    _logInvalidInitializer();
    return nullptr;
}

std::optional<fw::Point> WallIntersectionWarning::hasPos(AccessorDoc& accessor)
{
    static const char* const function = "-[WallIntersectionWarning hasPos:accessor:]";
    Wall* w1 = pmWallOnSelectedFloor(_u1, accessor);
    if (!w1) {
        fw::logf("%s - %@ == NULL ( %@ )", function, QStringLiteral("w1"), _u1);
        return std::nullopt;
    }
    Wall* w2 = pmWallOnSelectedFloor(_u2, accessor);
    if (!w2) {
        fw::logf("%s - %@ == NULL ( %@ )", function, QStringLiteral("w2"), _u2);
        return std::nullopt;
    }
    fw::Point at;
    // Walls that no longer cross give no position. Unlike a missing wall this isn't logged, since
    // both walls are still there.
    if (!LineSectionsDoIntersect(w1->originNodeOrigin(), w1->destinationNodeOrigin(), w2->originNodeOrigin(),
                                 w2->destinationNodeOrigin(), &at))
        return std::nullopt;
    return at;
}

bool WallIntersectionWarning::isAffectedByWallUnique(const QString& wallUnique) const
{
    return wallUnique == _u1 || wallUnique == _u2;
}

bool WallIntersectionWarning::isAffectedByDeletion(fw::Object* item) const
{
    // A null item or one that is no wall fails the cast and affects nothing.
    auto* wall = dynamic_cast<Wall*>(item);
    return wall && isAffectedByWallUnique(wall->unique());
}

void WallIntersectionWarning::affectedWalls(AccessorDoc& accessor, std::vector<Wall*>& into)
{
    // Appends to what the caller already has, and leaves out a wall that can't be found, so zero
    // to two walls are added.
    for (const QString& u : {_u1, _u2})
        if (Wall* w = pmWallOnSelectedFloor(u, accessor))
            into.push_back(w);
}

InverseParallelWarning* InverseParallelWarning::initWithText(const QString& text, const QString& floorUnique,
                                                             FloorView* floorView, const QString& nodeUnique)
{
    MessageBase::initWithText(text, floorUnique, floorView);
    _nodeUnique = nodeUnique;
    invalidateInView();
    return this;
}

std::optional<fw::Point> InverseParallelWarning::hasPos(AccessorDoc& accessor)
{
    Floor* floor = pmSelectedFloor(accessor);
    // Nodes are looked up on the selected floor itself; the wall index plays no part here.
    auto* node = floor ? dynamic_cast<Node*>(NodeForUnique(_nodeUnique, accessor, floor)) : nullptr;
    if (!node) {
        fw::logf("%s - %@ == NULL", "-[InverseParallelWarning hasPos:accessor:]", QStringLiteral("node"));
        return std::nullopt;
    }
    return node->origin();
}

// ---- the finders

PlanWarnings::WallIndexScope::WallIndexScope(const std::vector<Wall*>& walls) : _previous(pmCurrentWallIndex)
{
    _index.reserve(qsizetype(walls.size()));
    // Later walls win, as in the floor's own lookup.
    for (Wall* w : walls)
        _index.insert(w->unique(), w);
    // Published once it is full. The hash holds plain wall pointers and lives in the scope object,
    // so the walls have to outlast the scope.
    pmCurrentWallIndex = &_index;
}

// Putting back the previous index lets scopes nest, provided they end in the reverse order of
// their start.
PlanWarnings::WallIndexScope::~WallIndexScope() { pmCurrentWallIndex = _previous; }

const QHash<QString, Wall*>* PlanWarnings::WallIndexScope::current() { return pmCurrentWallIndex; }

float PlanWarnings::directionFromNode(fw::Point node, fw::Point otherEnd)
{
    // Degrees from 0 to 360. A tiny dx is pushed to 1e-5 with its sign, zero counting as negative:
    // a wall 10 long along y reads as about 90.00006, and two equal points give 180 rather than an
    // error.
    double dx = otherEnd.x - node.x;
    const double dy = otherEnd.y - node.y;
    if (dx > 0 && dx < 1e-5)
        dx = 1e-5;
    else if (dx <= 0 && dx > -1e-5)
        dx = -1e-5;
    double degrees = std::atan2(dy, dx) * 180.0 / M_PI;
    if (degrees < 0)
        degrees += 360.0;
    if (degrees >= 360.0)
        degrees -= 360.0;
    return float(degrees);
}

bool PlanWarnings::directionsFoldBack(float a, float b)
{
    // The second test covers the step at 360: directions of 359.8 and 0.1 differ by 359.7 as
    // numbers but by only 0.3 degrees.
    const float d = std::fabs(a - b);
    return d < 0.5f || d > 359.5f;
}

namespace {
struct PMCell {
    qint64 x, y;
    bool operator==(const PMCell& o) const { return x == o.x && y == o.y; }
};
struct PMCellHash {
    size_t operator()(const PMCell& c) const { return std::hash<qint64>()(c.x * 73856093LL ^ c.y * 19349663LL); }
};
// (i, j) and (j, i) are different keys, so the users of this hash put the smaller position first.
struct PMPairHash {
    size_t operator()(const std::pair<size_t, size_t>& p) const { return std::hash<size_t>()(p.first * 1000003u ^ p.second); }
};
}  // namespace

// Only walls that share a grid cell are tested against each other, which spares most pairs on a
// large plan. Fewer than two walls give an empty result.
std::vector<PlanWarnings::Crossing> PlanWarnings::crossingPairs(const std::vector<Wall*>& walls)
{
    std::vector<Crossing> out;
    const size_t n = walls.size();
    if (n < 2)
        return out;
    std::vector<fw::Point> a(n), b(n);
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL, extentSum = 0;
    for (size_t i = 0; i < n; ++i) {
        a[i] = walls[i]->originNodeOrigin();
        b[i] = walls[i]->destinationNodeOrigin();
        minX = std::min({minX, a[i].x, b[i].x});
        minY = std::min({minY, a[i].y, b[i].y});
        maxX = std::max({maxX, a[i].x, b[i].x});
        maxY = std::max({maxY, a[i].y, b[i].y});
        extentSum += std::max(std::fabs(a[i].x - b[i].x), std::fabs(a[i].y - b[i].y));
    }
    // Cells about as large as a wall, at most 256 along the plan's longer side.
    const double planExtent = std::max(maxX - minX, maxY - minY);
    // The lower limit of 1 also keeps the divisions below valid when the walls all sit on one
    // point.
    const double cell = std::max({extentSum / double(n), planExtent / 256.0, 1.0});
    std::unordered_map<PMCell, std::vector<size_t>, PMCellHash> grid;
    const double margin = 0.2;  // end points within 0.1 count as shared
    for (size_t i = 0; i < n; ++i) {
        // The margin lets walls that nearly touch across a cell border still share a cell. It can
        // push the first cell to -1, hence signed cell numbers.
        const qint64 x0 = qint64(std::floor((std::min(a[i].x, b[i].x) - margin - minX) / cell));
        const qint64 x1 = qint64(std::floor((std::max(a[i].x, b[i].x) + margin - minX) / cell));
        const qint64 y0 = qint64(std::floor((std::min(a[i].y, b[i].y) - margin - minY) / cell));
        const qint64 y1 = qint64(std::floor((std::max(a[i].y, b[i].y) + margin - minY) / cell));
        for (qint64 x = x0; x <= x1; ++x)
            for (qint64 y = y0; y <= y1; ++y)
                grid[PMCell{x, y}].push_back(i);
    }
    std::unordered_set<std::pair<size_t, size_t>, PMPairHash> tested;
    for (const auto& [key, members] : grid)
        for (size_t p = 0; p < members.size(); ++p)
            for (size_t q = p + 1; q < members.size(); ++q) {
                const size_t i = std::min(members[p], members[q]), j = std::max(members[p], members[q]);
                // Two long walls may share many cells; the pair is tested at the first and skipped
                // at the rest, so it is reported once.
                if (!tested.insert({i, j}).second)
                    continue;
                fw::Point at;
                if (LineSectionsDoIntersect(a[i], b[i], a[j], b[j], &at))
                    out.push_back(Crossing{i, j, at});
            }
    // The hash map gives its cells in no fixed order, so sorting makes the result depend on the
    // list alone.
    std::sort(out.begin(), out.end(), [](const Crossing& l, const Crossing& r) { return l.i != r.i ? l.i < r.i : l.j < r.j; });
    return out;
}

namespace {
// The shared node of walls i and j (i before j in the list) when they leave it in the same
// direction: the origin of wall i when it is an end of wall j, else its destination.
Node* pmFoldBackNode(Wall* wi, Wall* wj)
{
    Node* shared = nullptr;
    if (wi->originNode() == wj->originNode() || wi->originNode() == wj->destinationNode())
        shared = wi->originNode();
    else if (wi->destinationNode() == wj->originNode() || wi->destinationNode() == wj->destinationNode())
        shared = wi->destinationNode();
    // The direction of a wall that isn't long enough says little, so such a wall never counts as
    // folding back.
    if (!shared || !wi->longEnough() || !wj->longEnough())
        return nullptr;
    const fw::Point at = shared->origin();
    const Node* otherI = wi->counterPart(shared);
    const Node* otherJ = wj->counterPart(shared);
    if (!otherI || !otherJ)
        return nullptr;
    return PlanWarnings::directionsFoldBack(PlanWarnings::directionFromNode(at, otherI->origin()),
                                            PlanWarnings::directionFromNode(at, otherJ->origin()))
               ? shared
               : nullptr;
}
}  // namespace

std::vector<PlanWarnings::FoldBack> PlanWarnings::foldBackPairs(const std::vector<Wall*>& walls)
{
    std::vector<FoldBack> out;
    // Partners are found through the walls at each end node, not by trying all pairs. The index
    // gives a partner's list position and leaves out walls that weren't passed in.
    QHash<const Wall*, size_t> index;
    index.reserve(qsizetype(walls.size()));
    for (size_t i = 0; i < walls.size(); ++i)
        index.insert(walls[i], i);
    std::unordered_set<std::pair<size_t, size_t>, PMPairHash> seen;
    for (size_t i = 0; i < walls.size(); ++i) {
        Wall* wi = walls[i];
        if (wi->isCursorWall())
            continue;
        for (Node* end : {wi->originNode(), wi->destinationNode()}) {
            if (!end)
                continue;
            for (const fw::Ref<Wall>& ref : end->walls()) {
                Wall* wj = ref.get();
                const auto found = index.constFind(wj);
                // Taking only partners later in the list reports a pair from its earlier wall.
                // Cursor walls are left out on both sides.
                if (found == index.constEnd() || *found <= i || wj->isCursorWall())
                    continue;
                const size_t j = *found;
                // Two walls sharing both end nodes meet here twice.
                if (!seen.insert({i, j}).second)
                    continue;
                if (Node* shared = pmFoldBackNode(wi, wj))
                    out.push_back(FoldBack{i, j, shared});
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const FoldBack& l, const FoldBack& r) { return l.i != r.i ? l.i < r.i : l.j < r.j; });
    return out;
}

// ---- the kept answers

// Named, not anonymous: the kept findings of PlanWarnings hold these types.
namespace plan_warning_reads {
// What a wall's answers read of it.
struct PMWallRead {
    // Nodes are compared by address and their places through a and b, so moving a node shows up in
    // the walls that end there, although their pointers stay the same.
    const Node* origin = nullptr;
    const Node* destination = nullptr;
    fw::Point a, b;
    bool longEnough = false, cursor = false;
    bool operator==(const PMWallRead&) const = default;
};

PMWallRead pmRead(Wall* w)
{
    return PMWallRead{w->originNode(), w->destinationNode(), w->originNodeOrigin(), w->destinationNodeOrigin(), w->longEnough(),
                      w->isCursorWall()};
}

using PMWallPair = std::pair<const Wall*, const Wall*>;  // in list order
struct PMWallPairHash {
    size_t operator()(const PMWallPair& p) const { return std::hash<const void*>()(p.first) * 1000003u ^ std::hash<const void*>()(p.second); }
};
}  // namespace plan_warning_reads
using namespace plan_warning_reads;

// What the last update knew. Answers are keyed by wall and not by position, so adding or removing
// a wall elsewhere in the list leaves them valid.
struct PlanWarnings::KeptFindings::State {
    bool made = false;
    const fw::Object* dockingNode = nullptr;
    std::vector<Wall*> walls;
    std::vector<PMWallRead> reads;  // by position in walls
    std::unordered_map<const Wall*, size_t> index;  // position in walls
    std::unordered_set<const Wall*> zeroLength;
    std::unordered_map<PMWallPair, fw::Point, PMWallPairHash> crossings;
    std::unordered_map<PMWallPair, Node*, PMWallPairHash> foldBacks;
};

PlanWarnings::KeptFindings::KeptFindings() : _state(std::make_unique<State>()) {}
// Defaulted here because destroying the unique_ptr needs the complete State, which only this point
// can see.
PlanWarnings::KeptFindings::~KeptFindings() = default;

bool& PlanWarnings::KeptFindings::searchesEverything()
{
    // One switch for the process: while it is true, each update searches the whole list.
    static bool everything = false;
    return everything;
}

// Compares each wall with what was read last time and searches again only for the differences,
// falling back to a full search when those are too many or can't be trusted. Both ways leave
// crossings, fold-backs and zero lengths sorted by list position.
void PlanWarnings::KeptFindings::update(const std::vector<Wall*>& walls, const fw::Object* dockingNode, bool whole)
{
    State& s = *_state;
    const size_t n = walls.size();
    std::vector<PMWallRead> reads(n);
    for (size_t i = 0; i < n; ++i)
        reads[i] = pmRead(walls[i]);
    // The walls that changed or came, and those that went; the others must keep their order.
    std::vector<size_t> changed;
    std::vector<const Wall*> gone;
    bool inOrder = true;
    // With the same walls in the same places, old and new reads line up by position and no map is
    // needed.
    if (walls == s.walls) {
        for (size_t i = 0; i < n; ++i)
            if (!(reads[i] == s.reads[i]))
                changed.push_back(i);
    } else {
        std::unordered_map<const Wall*, size_t> before;
        before.reserve(s.walls.size());
        for (size_t i = 0; i < s.walls.size(); ++i)
            before.emplace(s.walls[i], i);
        std::unordered_set<const Wall*> staying;
        size_t last = 0;
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            const auto it = before.find(walls[i]);
            if (it == before.end()) {
                changed.push_back(i);
                continue;
            }
            // Old positions must keep rising. A, B, C turning into A, C is in order (0, 2), but C,
            // A is not (2, 0): the kept pairs name the earlier wall first, and a swap would turn
            // their keys round.
            inOrder = inOrder && (!any || it->second > last);
            last = it->second, any = true;
            staying.insert(walls[i]);
            if (!(reads[i] == s.reads[it->second]))
                changed.push_back(i);
        }
        // Walls that went are used only as addresses from here on, never read.
        for (Wall* w : s.walls)
            if (!staying.count(w))
                gone.push_back(w);
    }
    // A changed wall is tested against all others, so many changes cost more than the grid. With
    // 100 walls the limit is 164: 20 changes are searched singly, 21 make 168 and start over.
    // Another docking node alters the zero-length answers of walls that didn't change themselves.
    const bool everything = whole || searchesEverything() || !s.made || !inOrder || dockingNode != s.dockingNode ||
                            (changed.size() + gone.size()) * 8 > n + 64;
    s.made = true;
    s.dockingNode = dockingNode;
    if (walls != s.walls) {
        s.walls = walls;
        s.index.clear();
        s.index.reserve(n);
        for (size_t i = 0; i < n; ++i)
            s.index.emplace(walls[i], i);
    }
    // The old reads are no longer needed once the changes are known; the boxes below have to use
    // the new ones.
    s.reads = std::move(reads);
    if (everything) {
        _searched = n;
        s.zeroLength.clear(), s.crossings.clear(), s.foldBacks.clear();
        for (Wall* w : walls)
            if (!w->longEnough() && w->originNode() != dockingNode)
                s.zeroLength.insert(w);
        _crossings = crossingPairs(walls);
        for (const Crossing& c : _crossings)
            s.crossings.emplace(PMWallPair{walls[c.i], walls[c.j]}, c.at);
        _foldBacks = foldBackPairs(walls);
        for (const FoldBack& f : _foldBacks)
            s.foldBacks.emplace(PMWallPair{walls[f.i], walls[f.j]}, static_cast<Node*>(f.node));
    } else {
        _searched = changed.size();
        // Any answer naming a changed or departed wall is dropped first. The changed ones are then
        // worked out again, so a crossing that no longer exists simply doesn't return.
        std::unordered_set<const Wall*> redo(gone.begin(), gone.end());
        for (size_t i : changed)
            redo.insert(walls[i]);
        for (const Wall* w : redo)
            s.zeroLength.erase(w);
        std::erase_if(s.crossings, [&](const auto& p) { return redo.count(p.first.first) || redo.count(p.first.second); });
        std::erase_if(s.foldBacks, [&](const auto& p) { return redo.count(p.first.first) || redo.count(p.first.second); });
        const std::unordered_map<const Wall*, size_t>& index = s.index;
        // Every pair the crossing test can answer yes to: its sections' rectangles (at least 1 wide) meet.
        const double margin = 0.2;
        // A wall at x 100 from y 0 to 300 gets the box 99.8, -0.2, 101.2, 300.2: one unit of least
        // width plus the margin on both sides.
        auto box = [&](size_t i) {
            const PMWallRead& r = s.reads[i];
            const double x0 = std::min(r.a.x, r.b.x), y0 = std::min(r.a.y, r.b.y);
            return std::array<double, 4>{x0 - margin, y0 - margin, std::max(std::max(r.a.x, r.b.x), x0 + 1.0) + margin,
                                         std::max(std::max(r.a.y, r.b.y), y0 + 1.0) + margin};
        };
        std::vector<bool> isChanged(n, false);
        for (size_t i : changed)
            isChanged[i] = true;
        for (size_t d : changed) {
            Wall* w = walls[d];
            if (!w->longEnough() && w->originNode() != dockingNode)
                s.zeroLength.insert(w);
            const auto bd = box(d);
            for (size_t k = 0; k < n; ++k) {
                if (k == d || (isChanged[k] && k < d))
                    continue;  // a pair of two changed walls once
                const auto bk = box(k);
                if (bk[0] > bd[2] || bd[0] > bk[2] || bk[1] > bd[3] || bd[1] > bk[3])
                    continue;
                // Same order as in crossingPairs, so the key and the arguments of the test match
                // those of a full search.
                const size_t i = std::min(d, k), j = std::max(d, k);
                fw::Point at;
                if (LineSectionsDoIntersect(s.reads[i].a, s.reads[i].b, s.reads[j].a, s.reads[j].b, &at))
                    s.crossings.emplace(PMWallPair{walls[i], walls[j]}, at);
            }
            // Cursor walls are left out of the fold-backs only; their crossings were tested above,
            // as crossingPairs does.
            if (w->isCursorWall())
                continue;
            for (Node* end : {w->originNode(), w->destinationNode()}) {
                if (!end)
                    continue;
                for (const fw::Ref<Wall>& ref : end->walls()) {
                    const auto found = index.find(ref.get());
                    if (found == index.end() || found->second == d || ref->isCursorWall())
                        continue;
                    // The partner may stand earlier or later in the list, because an unchanged
                    // wall doesn't get a turn of its own. When two changed walls find each other,
                    // emplace keeps the first answer.
                    const size_t i = std::min(d, found->second), j = std::max(d, found->second);
                    if (Node* shared = pmFoldBackNode(walls[i], walls[j]))
                        s.foldBacks.emplace(PMWallPair{walls[i], walls[j]}, shared);
                }
            }
        }
        // at is sure to find the wall: answers about departed walls were erased above, and the
        // index covers the whole present list.
        auto position = [&](const Wall* w) { return index.at(w); };
        // Rebuilt in full from the kept pairs, since an added or removed wall shifts the positions
        // of those behind it.
        _crossings.clear();
        for (const auto& [pair, point] : s.crossings)
            _crossings.push_back(Crossing{position(pair.first), position(pair.second), point});
        std::sort(_crossings.begin(), _crossings.end(), [](const Crossing& l, const Crossing& r) { return l.i != r.i ? l.i < r.i : l.j < r.j; });
        _foldBacks.clear();
        for (const auto& [pair, node] : s.foldBacks)
            _foldBacks.push_back(FoldBack{position(pair.first), position(pair.second), node});
        std::sort(_foldBacks.begin(), _foldBacks.end(), [](const FoldBack& l, const FoldBack& r) { return l.i != r.i ? l.i < r.i : l.j < r.j; });
        _zeroLength.clear();
        for (const Wall* w : s.zeroLength)
            _zeroLength.push_back(position(w));
        std::sort(_zeroLength.begin(), _zeroLength.end());
        return;
    }
    // After a full search the other two results are already in place. Walking the list in order
    // gives sorted positions without a sort.
    _zeroLength.clear();
    for (size_t i = 0; i < n; ++i)
        if (s.zeroLength.count(walls[i]))
            _zeroLength.push_back(i);
}
