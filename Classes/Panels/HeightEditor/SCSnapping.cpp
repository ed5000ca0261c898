/*
 * Collects the heights a dragged handle can jump to and turns a raw drag height into the nearest
 * of them. makeForCInfo picks a manager by the handle's kind and reads its bounds; beginSnap then
 * opens the list, fills it through the kind's doFindSnapHeights and sorts it, snapHeight looks
 * heights up in it, and endSnap drops it. That open list is the state these calls share, so
 * outside a beginSnap and endSnap pair snapHeight gives its input back. scDragPlaneIntersection
 * stands apart and turns a cursor ray into a point on an upright plane through the handle.
 */
#include "Classes/Panels/HeightEditor/SCSnapping.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Panels/HeightEditor/SCEditingStubs.h"
#include "Classes/Panels/HeightEditor/SCLevel.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(SCConnectInfoSnapManager, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(SCNCInfoSnapManager, SCConnectInfoSnapManager, fw::NotArchivable)
FW_DEFINE_CLASS(SCLCInfoSnapManager, SCConnectInfoSnapManager, fw::NotArchivable)
FW_DEFINE_CLASS(SCCCInfoSnapManager, SCConnectInfoSnapManager, fw::NotArchivable)
FW_DEFINE_CLASS(SCFCInfoSnapManager, SCConnectInfoSnapManager, fw::NotArchivable)
FW_DEFINE_CLASS(SCHCInfoSnapManager, SCConnectInfoSnapManager, fw::NotArchivable)

fw::Ref<SCConnectInfoSnapManager> SCConnectInfoSnapManager::makeForCInfo(ConnectInfo* cinfo, AccessorDoc& accessor)
{
    // A null handle fails each cast and gets the base manager, as does a kind not listed here. For
    // such a kind the base's doFindSnapHeights only logs, which leaves 0 and the handle's own
    // height to snap to.
    fw::Ref<SCConnectInfoSnapManager> m;
    if (dynamic_cast<NCInfo*>(cinfo))
        m = fw::make<SCNCInfoSnapManager>();
    else if (dynamic_cast<LCInfo*>(cinfo))
        m = fw::make<SCLCInfoSnapManager>();
    else if (dynamic_cast<CCInfo*>(cinfo))
        m = fw::make<SCCCInfoSnapManager>();
    else if (dynamic_cast<FCInfo*>(cinfo))
        m = fw::make<SCFCInfoSnapManager>();
    else if (dynamic_cast<HCInfo*>(cinfo))
        m = fw::make<SCHCInfoSnapManager>();
    else
        m = fw::make<SCConnectInfoSnapManager>();
    m->initWithCInfo(cinfo, accessor);
    return m;
}

std::vector<float> SCConnectInfoSnapManager::gridHeights(float min, float max, float unit)
{
    // The list is grouped, not sorted: min -250, max 250 and unit 100 give -250, -100, -200, 0,
    // 100, 200, 250.
    std::vector<float> grid{min};
    // A unit of 0 could keep the loops from ever passing their bounds, so without a positive unit
    // the grid is just min and max.
    if (unit > 0) {
        for (int i = 1; -unit * float(i) >= min; ++i)
            grid.push_back(-unit * float(i));
        if (min < 0 && 0 < max)
            grid.push_back(0);
        for (int i = 1; unit * float(i) <= max; ++i)
            grid.push_back(unit * float(i));
    }
    grid.push_back(max);
    return grid;
}

std::function<bool()>& SCConnectInfoSnapManager::shiftIsHeld()
{
    static std::function<bool()> query = [] { return (fw::Event::modifierFlags() & fw::ShiftKeyMask) != 0; };
    return query;
}

void SCConnectInfoSnapManager::initWithCInfo(ConnectInfo* cinfo, AccessorDoc& accessor)
{
    _cinfo = cinfo;
    // On a new manager without a handle the bounds stay 0 and the grid stays empty.
    if (!cinfo)
        return;
    _min = cinfo->minHeightForCurrentKey(accessor);
    _max = cinfo->maxHeightForCurrentKey(accessor);
    const Metrics* metrics = Metrics::shared();
    _gridHeights = gridHeights(_min, _max, metrics ? metrics->scLargerUnitSize() : 100.0f);
}

void SCConnectInfoSnapManager::addSnapHeight(float height)
{
    // Heights are taken only while a snap is open; at other times they are dropped without a log.
    if (!_snapHeights)
        return;
    // Heights less than 0.01 apart count as one, and the first stays: 250.005 after 250 adds
    // nothing.
    for (float h : *_snapHeights)
        if (std::fabs(h - height) < 0.01f)
            return;
    _snapHeights->push_back(height);
}

void SCConnectInfoSnapManager::beginSnap(AccessorDoc& accessor)
{
    // A second beginSnap without an endSnap is logged and goes on adding to the list already open.
    if (_snapHeights)
        fw::logf("%s - %@ != NULL", "-[SCConnectInfoSnapManager beginSnap:]", "_snapHeights");
    else
        _snapHeights.emplace();
    if (_min <= 0 && 0 <= _max)
        addSnapHeight(0);
    if (!_cinfo)
        return;
    // This entry lets a drag return to its start, so beginSnap has to run before the drag first
    // changes the height.
    addSnapHeight(_cinfo->height(accessor));
    doFindSnapHeights(*this, _cinfo, accessor);
    // Sorted, the list makes a tie in snapHeight depend on the heights and not on the order in
    // which they were collected.
    std::sort(_snapHeights->begin(), _snapHeights->end());
}

void SCConnectInfoSnapManager::endSnap()
{
    if (!_snapHeights)
        fw::logf("%s - %@ == NULL", "-[SCConnectInfoSnapManager endSnap:]", "_snapHeights");
    _snapHeights.reset();
}

float SCConnectInfoSnapManager::snapHeight(float height) const
{
    if (!_snapHeights) {
        fw::logf("%s - %@ == NULL", "-[SCConnectInfoSnapManager snapHeight:]", "_snapHeights");
        return height;
    }
    // The search starts just above the limit, and the limit itself is tested at the end. With 0
    // and 250 in the list, 240 is 10 away and becomes 250, while 234.5 finds 250 at 15.5 and is
    // returned unchanged. On a tie the earlier entry wins: between 240 and 260, a height of 250
    // becomes 240.
    float best = 16, found = height;
    for (float h : *_snapHeights) {
        const float d = std::fabs(h - height);
        if (d < best)
            best = d, found = h;
    }
    return best <= 15 ? found : height;
}

// Shift is read at each call, so pressing it in mid-drag counts from the next call on. snapHeight
// does not look at Shift, so its caller has to ask here first.
bool SCConnectInfoSnapManager::inSnapping() const { return _snapHeights && !shiftIsHeld()(); }

void SCConnectInfoSnapManager::doFindSnapHeights(ISCSnapHeightCollector&, ConnectInfo*, AccessorDoc&)
{
    fw::logf("%s - unimplemented! ('%@')", "-[SCConnectInfoSnapManager doFindSnapHeights:cinfo:accessor:]", className());
}

// ---------------------------------------------------------------------------
// The collectors

void SCNCInfoSnapManager::findBySameNodeInOtherEditingStubs(ISCSnapHeightCollector& collector, ConnectInfo* cinfo,
                                                            const QString& nodeUnique)
{
    SCLevel* level = cinfo ? cinfo->level() : nullptr;
    if (!level || nodeUnique.isEmpty())
        return;
    // The stub that owns the handle is left out, since its height at this node is what the drag
    // changes.
    SCEditingStub* own = cinfo->scEditingStub();
    for (SCEditingStub* stub : level->allEditingStubs())
        if (stub != own && stub->canBeSelectedInEditor() && stub->usesNodeUnique(nodeUnique))
            collector.addSnapHeight(stub->heightForNodeUnique(nodeUnique));
}

void SCNCInfoSnapManager::doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc& accessor)
{
    auto* n = dynamic_cast<NCInfo*>(cinfo);
    if (!n)
        return;
    findBySameNodeInOtherEditingStubs(collector, n, n->nodeUnique());
    // The two other corners of the triangle.
    EditingCeilingStub* stub = n->ceilingStub();
    SCTriangleSelection* triangle = stub ? stub->triangleSelection() : nullptr;
    if (!triangle)
        return;
    QStringList others = triangle->nodeUniques();
    // Dragging corner a of a, b, c leaves b and c. Three left means the handle is not a corner of
    // the chosen triangle, and then no corner height is added.
    others.removeAll(n->nodeUnique());
    if (others.size() != 2) {
        fw::logf("%s - %@ : %i", "+[SCNCInfoSnapManager findByTriangle:ncinfo:accessor:]", "nodeUniqueCount should be 2, but is",
                 int(others.size()));
        return;
    }
    for (const QString& u : others) {
        if (NCInfo* nb = stub->ncinfoForCurrentKeyAndNodeUnique(u))
            collector.addSnapHeight(nb->height(accessor));
        else
            fw::logf("%s - %@ == NULL", "+[SCNCInfoSnapManager findByTriangle:ncinfo:accessor:]", "nb");
    }
}

void SCLCInfoSnapManager::doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc&)
{
    // The edge itself is passed as the handle, so the stub skipped is the edge's own.
    if (auto* l = dynamic_cast<LCInfo*>(cinfo)) {
        if (l->ncinfo1())
            SCNCInfoSnapManager::findBySameNodeInOtherEditingStubs(collector, l, l->ncinfo1()->nodeUnique());
        if (l->ncinfo2())
            SCNCInfoSnapManager::findBySameNodeInOtherEditingStubs(collector, l, l->ncinfo2()->nodeUnique());
    }
}

// A plane snaps to what the rooms and free walls around it have at its corners: a neighbouring
// room's plane where the two share a wall end, a free wall's end standing at a corner.
void SCCCInfoSnapManager::doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc&)
{
    auto* c = dynamic_cast<CCInfo*>(cinfo);
    EditingCeilingStub* stub = c ? c->ceilingStub() : nullptr;
    if (!stub)
        return;
    for (const QString& u : stub->nodeUniques())
        SCNCInfoSnapManager::findBySameNodeInOtherEditingStubs(collector, c, u);
}

void SCFCInfoSnapManager::findByCounterFCInfo(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc& accessor)
{
    // The cast gives null for a null handle too, so a whole wall can pass its two ends on
    // unchecked.
    auto* f = dynamic_cast<FCInfo*>(cinfo);
    if (FCInfo* other = f ? f->counterFCInfo() : nullptr)
        collector.addSnapHeight(other->height(accessor));
}

void SCFCInfoSnapManager::doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc& accessor)
{
    if (auto* f = dynamic_cast<FCInfo*>(cinfo)) {
        SCNCInfoSnapManager::findBySameNodeInOtherEditingStubs(collector, f, f->nodeUnique());
        findByCounterFCInfo(collector, f, accessor);
    }
}

void SCHCInfoSnapManager::doFindSnapHeights(ISCSnapHeightCollector& collector, ConnectInfo* cinfo, AccessorDoc& accessor)
{
    if (auto* h = dynamic_cast<HCInfo*>(cinfo)) {
        SCFCInfoSnapManager::findByCounterFCInfo(collector, h->fcinfo1(), accessor);
        SCFCInfoSnapManager::findByCounterFCInfo(collector, h->fcinfo2(), accessor);
    }
}

// ---------------------------------------------------------------------------
// The drag plane

std::optional<SCDragVec> scDragPlaneIntersection(const SCDragVec& p, const SCDragVec& camera, const SCDragVec& o,
                                                 const SCDragVec& d)
{
    // The plane's normal: from the handle towards the eye, flattened so the plane stands upright.
    SCDragVec n{camera.x - p.x, 0, camera.z - p.z};
    const double len = std::sqrt(n.x * n.x + n.z * n.z);
    // Written as a negated comparison so that a NaN length is turned away as well.
    if (!(len > 1e-9))
        return std::nullopt;  // the eye straight above or below the handle: no upright plane faces it
    n.x /= len, n.z /= len;
    // With n of length 1 pointing at the eye, a ray that heads for the plane from the eye's side
    // gives a negative nd. The limit below is scaled by dlen so that the length of d does not
    // matter.
    const double nd = n.x * d.x + n.z * d.z;
    const double dlen = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Away from the plane, or along it: a parallel ray would give an infinite or undefined height.
    if (!(dlen > 0) || nd > -1e-6 * dlen)
        return std::nullopt;
    // Handle at the origin, eye and ray origin at (0, 100, 400), direction (0, -0.5, -4): n is (0,
    // 0, 1), nd is -4, t is -400 / -4 = 100, and the height is 100 - 50 = 50.
    const double t = (n.x * (p.x - o.x) + n.z * (p.z - o.z)) / nd;
    if (!(t >= 0))
        return std::nullopt;
    SCDragVec x{o.x + t * d.x, o.y + t * d.y, o.z + t * d.z};
    if (!std::isfinite(x.y))
        return std::nullopt;
    return x;
}
