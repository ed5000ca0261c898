/*
 * Offers two ways to align a wall being drawn with existing ones, and draws the hint for each. The
 * parallel rule goes through the floor's walls, builds a WPFit for each possible anchor and keeps
 * the winner of isBetterThan. The perpendicular rule looks only at walls sharing the start node
 * and turns the mouse point onto the nearest right angle. Both hand their point to _suggestionAt
 * and record the partner wall on the answer. drawHint later reads that answer, so what suggestion
 * stores there decides what is highlighted.
 */
#include "Classes/FloorPlan/WallParallelRules.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/SnapHintDrawing.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {
bool wppContains(const std::vector<Wall*>& walls, const Wall* w) { return std::find(walls.begin(), walls.end(), w) != walls.end(); }

// Entries that are not walls are skipped and a null list gives an empty vector, so callers need no
// check of their own. The pointers are borrowed from the list.
std::vector<Wall*> wppWallsOf(fw::Array* list)
{
    std::vector<Wall*> out;
    if (list)
        for (const fw::Value& v : *list)
            if (auto* w = dynamic_cast<Wall*>(v.toObject()))
                out.push_back(w);
    return out;
}

std::vector<Wall*> wppWallsOfNode(Node* node)
{
    std::vector<Wall*> out;
    if (node)
        for (const auto& w : node->walls())
            out.push_back(w.get());
    return out;
}

// A fixed order of walls by their ends, for ties between fits.
std::tuple<double, double, double, double> wppWallKey(Wall* w)
{
    if (!w)
        return {0, 0, 0, 0};
    fw::Point a = w->originNodeOrigin(), b = w->destinationNodeOrigin();
    // Puts the smaller end first, by x and then y, so a wall from (100,0) to (0,0) has the same
    // key as one from (0,0) to (100,0).
    if (std::tie(b.x, b.y) < std::tie(a.x, a.y))
        std::swap(a, b);
    return {a.x, a.y, b.x, b.y};
}
}  // namespace

// Takes the difference both ways round and keeps the shorter: 350 against 10 gives 340 and 20, so
// 20. Comparisons across 0 degrees therefore need no special case.
float wppAngleDistance(float x, float y) { return std::min(ReducedAngle(x - y), ReducedAngle(y - x)); }

// Projects the mouse onto the line through the new wall's start that runs parallel to the partner,
// then tries to pull it level with the anchor. With a partner from (0,0) to (100,0), a start at
// (0,50), the mouse at (90,53) and the anchor (100,0), the projection is (90,50). The level line
// x=100 is 10 away, so the fit ends at (100,50) with kind 2. Without a partner or a drawn wall the
// point stays at the mouse.
WPFit::WPFit(int k, fw::Point m, fw::Point a, Wall* partner, Wall* drawn)
    : isEmpty(false), kind(k), anchor(a), cursor(m), newWall(drawn), partnerWall(partner), fittedPoint(m)
{
    if (!partner || !drawn)
        return;
    const MLine centre(partner->originNodeOrigin(), partner->destinationNodeOrigin());
    PerpendicularLineThroughPoint(centre, MLine(a, a), &levelLine);
    parallelLine = ParallelLineThroughPoint(centre, drawn->originNodeOrigin());
    const fw::Point toParallel = vectorFromPointToLine(m, parallelLine);
    fittedPoint = fw::Point(m.x + toParallel.x, m.y + toParallel.y);
    // Left squared, since it is only compared with other anchor distances; the example above gives
    // 100 + 2809 = 2909.
    anchorDistance = float((a.x - m.x) * (a.x - m.x) + (a.y - m.y) * (a.y - m.y));
    if (endlessesDoIntersect(levelLine, parallelLine, &levelPoint)) {
        levelDistance = float(DistanceFromPointToLine(m, levelLine));
        // Under 40 from the level line the crossing point replaces the projection, and the kind
        // passed in is replaced by 2. At 40 or more both stay as they were.
        if (levelDistance < 40.0f) {
            fittedPoint = levelPoint;
            kind = 2;
        }
    } else {
        fw::logf("%s - %@", "WPFit", QStringLiteral("no intersection"));
    }
}

bool WPFit::isBetterThan(const WPFit& best) const
{
    if (best.isEmpty)
        return true;
    if (kind != best.kind)
        return kind > best.kind;
    if (anchorDistance != best.anchorDistance)
        return anchorDistance < best.anchorDistance;
    // The negated flag sorts false before true, so where the points are equal an anchor at a
    // wall's end beats one at a crossing.
    const auto mine = std::make_tuple(fittedPoint.x, fittedPoint.y, anchor.x, anchor.y, !anchorIsNode);
    const auto theirs = std::make_tuple(best.fittedPoint.x, best.fittedPoint.y, best.anchor.x, best.anchor.y, !best.anchorIsNode);
    if (mine != theirs)
        return mine < theirs;
    // A strict comparison: a fit equal in all respects does not replace the one already held.
    return wppWallKey(partnerWall) < wppWallKey(best.partnerWall);
}

fw::Point wppIntersection(Wall* w1, Wall* w2)
{
    fw::Point p;
    // The walls are treated as endless, so the crossing may lie well beyond the ends of either
    // one.
    if (endlessesDoIntersect(w1->originNodeOrigin(), w1->destinationNodeOrigin(), w2->originNodeOrigin(),
                             w2->destinationNodeOrigin(), &p))
        return p;
    fw::logf("%s - %@", "wppIntersection", QStringLiteral("no intersection"));
    fw::logf("%s - %@ : %f", "fpWall1", double(w1->angle()));
    fw::logf("%s - %@ : %f", "fpWall2", double(w2->angle()));
    fw::logf("%s - %@ : %f", "dist", double(std::fabs(wppAngleDistance(w1->angle(), w2->angle()) - 90.0f)));
    return w1->originNodeOrigin();
}

std::vector<Wall*> wppPerpendicularWalls(Wall* w, const std::vector<Wall*>& candidates, const std::vector<Wall*>& excluded)
{
    std::vector<Wall*> out;
    for (Wall* c : candidates) {
        if (wppContains(excluded, c) || !c->longEnough())
            continue;
        // Walls sharing a node with w are left out. This also drops w itself when it is among the
        // candidates.
        if (c->originNode() == w->originNode() || c->originNode() == w->destinationNode() ||
            c->destinationNode() == w->originNode() || c->destinationNode() == w->destinationNode())
            continue;
        // Both orientations: a partner turned either way by a right angle.
        if (wppAngleDistance(c->angle() - 90.0f, w->angle()) <= 5.0f || wppAngleDistance(c->angle() + 90.0f, w->angle()) <= 5.0f)
            out.push_back(c);
    }
    return out;
}

// ---------------------------------------------------------------------------

fw::Ref<WallSnapSuggestion> WallParallelRule::suggestion(AccessorDoc& accessor, Node* preNode, fw::Point m)
{
    Wall* drawn = WSnapDrawnWall(_context);
    if (!_context || !_context->settings || !_context->settings->snapParallelAndPerpendicular || !drawn)
        return {};
    const fw::Point s = drawn->originNodeOrigin();
    const float alpha = float(AngleFromPointToPoint(s, m));
    // The opposite direction is tested too, because a wall may have been drawn either way: with
    // the mouse at 88 degrees, a wall at 270 is 2 away from beta, 268, and passes.
    const float beta = ReducedAngle(alpha + 180.0f);
    // Walls at the start node are no parallel partners here; the perpendicular rule deals with
    // those.
    const std::vector<Wall*> excluded = wppWallsOfNode(drawn->originNode());
    const std::vector<Wall*> candidates = wppWallsOf(accessor.behaviour ? accessor.behaviour->WallsInFloor() : nullptr);
    if (candidates.empty())
        return {};
    Floor* floor = accessor.behaviour ? accessor.behaviour->GetFloor() : nullptr;
    WPFit best;
    AcceptNodeForWSnapFCondition filter(drawn->originNode());
    for (Wall* v : candidates) {
        if (wppContains(excluded, v) || !v->longEnough())
            continue;
        if (wppAngleDistance(v->angle(), alpha) > 5.0f && wppAngleDistance(v->angle(), beta) > 5.0f)
            continue;
        const int k = floor && NodeForPoint(accessor, floor, &filter, m.x, m.y) ? 3 : 1;
        // Either end of the partner can serve as the anchor, so each gets its own fit and the
        // nearer one wins within a kind.
        for (const fw::Point& anchor : {v->originNodeOrigin(), v->destinationNodeOrigin()}) {
            const WPFit fit(k, m, anchor, v, drawn);
            if (fit.isBetterThan(best))
                best = fit;
        }
        for (Wall* p : wppPerpendicularWalls(v, candidates, excluded)) {
            // Crossings with perpendicular walls start at kind 2, so they outrank a plain parallel
            // fit even when the mouse is not near their level line.
            WPFit fit(2, m, wppIntersection(v, p), v, drawn);
            // Must be set before the comparison, which uses it to break ties; drawHint also reads
            // it and draws no alignment line to a crossing.
            fit.anchorIsNode = false;
            if (fit.isBetterThan(best))
                best = fit;
        }
    }
    if (best.isEmpty)
        return {};
    std::vector<fw::Rect> rects;
    // The negative inset grows the box by 10 on each side, leaving room around the line from
    // anchor to fitted point.
    rects.push_back(fw::insetRect(fw::rectFromPoints(best.anchor, best.fittedPoint), -10, -10));
    rects.push_back(best.partnerWall ? best.partnerWall->bounds(accessor.zoomFactor) : fw::Rect());
    auto answer = _suggestionAt(best.fittedPoint, m, preNode, std::move(rects), accessor);
    answer->setFixPartnerWall(best.partnerWall);
    answer->setWPFit(best);
    // Kind 2 alone does not prove the end is level, as crossings get it from the start. One whose
    // level line is 70 away keeps its projected point and its partner.
    if (best.kind == 2 && best.levelDistance < 40.0f) {
        answer->setFixPartnerWall(best.newWall);
        answer->setSnappedPos(best.levelPoint);
    }
    // Comes last so that a node hit overrides both the parallel and the level result: the end goes
    // exactly onto the node and no partner wall is kept.
    if (Node* hit = answer->hitNode()) {
        answer->setFixPartnerWall(nullptr);
        answer->setSnappedPos(hit->origin());
    }
    return answer;
}

void WallParallelRule::drawHint(WallSnapSuggestion* suggestion, AccessorDoc& accessor)
{
    Wall* drawn = WSnapDrawnWall(_context);
    const WPFit* fit = suggestion ? suggestion->wpFit() : nullptr;
    if (!_context->settings->snapParallelAndPerpendicular || !fit || !fit->partnerWall || !drawn || !drawn->isValid())
        return;
    _suRenderWallHighlight(drawn, accessor);
    _suRenderWallHighlight(fit->partnerWall, accessor);
    // Repeats the limit of 40 used when fitting, so the line appears only when the end was really
    // pulled level with a wall's end.
    if (fit->levelDistance < 40.0f && fit->anchorIsNode)
        _suRenderAlignmentLine(suggestion->snappedPos(), fit->anchor, accessor);
}

fw::Ref<WallSnapSuggestion> WallPerpendicularRule::suggestion(AccessorDoc& accessor, Node* preNode, fw::Point m)
{
    Wall* drawn = WSnapDrawnWall(_context);
    Node* start = drawn ? drawn->originNode() : nullptr;
    if (!_context || !_context->settings || !_context->settings->snapParallelAndPerpendicular || !start ||
        start->walls().empty())
        return {};
    const fw::Point s = start->origin();
    const float alpha = float(AngleFromPointToPoint(s, m));
    // Starts above any possible angle difference, so the first direction within 5 degrees is
    // taken.
    float bestDifference = 361.0f, bestAngle = 0.0f;
    Wall* partner = nullptr;
    for (Wall* d : wppWallsOfNode(start)) {
        if (d == drawn || !d->longEnough())
            continue;
        bool took = false;
        const float h = ReducedAngle(d->angle() + 90.0f);
        // Both normals of the wall are tried, this one and the one at minus 90. With a wall at 0
        // and the mouse at 87, this one is 90 and differs by 3, so it is taken. An equal
        // difference later does not displace it.
        if (const float u = wppAngleDistance(h, alpha); u < bestDifference && u <= 5.0f) {
            bestDifference = u;
            bestAngle = h;
            took = true;
        }
        const float w = ReducedAngle(d->angle() - 90.0f);
        if (const float u = wppAngleDistance(w, alpha); u < bestDifference && u <= 5.0f) {
            bestDifference = u;
            bestAngle = w;
            took = true;
        }
        if (took)
            partner = d;
    }
    if (!partner)
        return {};
    const float length = float(std::hypot(m.x - s.x, m.y - s.y));
    const double rad = double(bestAngle) * M_PI / 180.0;
    // Turns the mouse point about the start and keeps its distance, unlike the parallel rule,
    // which projects: an end 100 away at 87 degrees lands 100 away at 90.
    const fw::Point q(s.x + length * std::cos(rad), s.y + length * std::sin(rad));
    auto answer = _suggestionAt(q, m, preNode, {partner->bounds(accessor.zoomFactor)}, accessor);
    // The hint depends on this partner, since no WPFit is stored by this rule.
    answer->setFixPartnerWall(partner);
    return answer;
}

void WallPerpendicularRule::drawHint(WallSnapSuggestion* suggestion, AccessorDoc& accessor)
{
    Wall* drawn = WSnapDrawnWall(_context);
    if (!_context->settings->snapParallelAndPerpendicular || !suggestion || !suggestion->fixPartnerWall() || !drawn ||
        !drawn->isValid())
        return;
    _suRenderWallHighlight(drawn, accessor);
    _suRenderWallHighlight(suggestion->fixPartnerWall(), accessor);
}
