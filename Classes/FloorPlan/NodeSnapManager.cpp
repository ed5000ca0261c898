/*
 * Works out where a dragged node should land, by asking three rules in a fixed order: the merge
 * connectors, a node of the underlying floor, then alignment with the far ends of the node's
 * walls. NodeSnapManager::snapDragOrigin stops at the first rule that answers and keeps that rule
 * together with its suggestion. drawRect reads the pair later, so the hint on screen belongs to
 * the latest snapDragOrigin call. An empty Ref means that nothing snaps. The result is handed back
 * as a suggestion; the node's own position is not written here.
 */
#include "Classes/FloorPlan/NodeSnapManager.h"
#include "Classes/FloorPlan/NodeConnectors.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/FCondition.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/SnapHintDrawing.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(NodeSnapSuggestion, ISnapSuggestion, fw::NotArchivable)

FW_DEFINE_CLASS(NodeSnapManager, Manager, fw::NotArchivable)

NodeSnapSuggestion* NodeSnapSuggestion::init()
{
    // Logs the misuse and still returns the object, which keeps its field defaults: no highlight
    // and no attached wall.
    fw::logf("%s - invalid initializer! ('%@')", "-[NodeSnapSuggestion init]", className());
    return this;
}

NodeSnapSuggestion* NodeSnapSuggestion::initWithOrigin(fw::Point origin) { return initWithOrigin(origin, false, nullptr); }

NodeSnapSuggestion* NodeSnapSuggestion::initWithOrigin(fw::Point origin, bool highlights, Wall* wall)
{
    _origin = origin;
    _highlightsAnchorNode = highlights;
    _attachedAnchorWall = wall;
    return this;
}

namespace {
fw::Ref<NodeSnapSuggestion> nsmSuggestionAt(fw::Point p)
{
    auto s = fw::make<NodeSnapSuggestion>();
    s->initWithOrigin(p);
    return s;
}

// Judges the wall by its two stored node origins, not by the proposed drag point. The grid rule
// then combines the resulting mode with coordinates of the proposed point.
int nsmModeOf(Wall* wall, float* priority)
{
    return NodeGridSnapRule::snapAlignByDistanceFrom(wall->originNodeOrigin(), wall->destinationNodeOrigin(), priority);
}

// Far end of the wall as seen from the node. A wall without a counterpart yields a default-built
// Point, so callers get no sign that the end was absent.
fw::Point nsmCounterpartOrigin(Wall* wall, Node* node)
{
    Node* other = wall->counterPart(node);
    return other ? other->origin() : fw::Point();
}
}  // namespace

// ---------------------------------------------------------------------------

int NodeGridSnapRule::snapAlignByDistanceFrom(fw::Point f, fw::Point t, float* priority)
{
    const float dy = std::fabs(float(f.y) - float(t.y));
    const float dx = std::fabs(float(f.x) - float(t.x));
    // Height is tested first, so a short wall that passes on both axes counts as horizontal: ends
    // (0, 0) and (10, 20) give mode 2 with priority 20, although dx is smaller. The bound is
    // strict, so a difference of exactly 25 does not align.
    if (dy < 25.0f) {
        *priority = dy;
        return 2;
    }
    *priority = dx;
    // The priority is written for mode 0 as well, so a caller must look at the mode before
    // comparing priorities.
    return dx < 25.0f ? 1 : 0;
}

Wall* NodeGridSnapRule::_closestToGrid(const std::vector<Wall*>& walls)
{
    Wall* best = nullptr;
    float bestPriority = 0;
    for (Wall* w : walls) {
        float priority = 0;
        if (nsmModeOf(w, &priority) == 0)
            continue;
        // The strict comparison keeps the earlier wall on a tie, and testing best first lets the
        // first aligned wall in whatever its priority. The result is null for an empty list or
        // when no wall aligns.
        if (!best || priority < bestPriority) {
            best = w;
            bestPriority = priority;
        }
    }
    return best;
}

// Ignores the mouse position and the accessor. One wall can fix one coordinate, two or more can
// fix both, and a coordinate that no wall fixes stays that of o.
fw::Ref<NodeSnapSuggestion> NodeGridSnapRule::suggestionForNode(Node* node, fw::Point o, fw::Point, AccessorDoc&)
{
    if (!node)
        return {};
    std::vector<Wall*> walls;
    for (const auto& w : node->walls())
        walls.push_back(w.get());
    float priority = 0;
    if (walls.empty())
        return {};
    if (walls.size() == 1) {
        const int mode = nsmModeOf(walls[0], &priority);
        const fw::Point c = nsmCounterpartOrigin(walls[0], node);
        // A vertical wall lends its far end's x: with that end at (100, 40) and o at (110, 300)
        // the suggestion is (100, 300).
        if (mode == 1)
            return nsmSuggestionAt(fw::Point(c.x, o.y));
        if (mode == 2)
            return nsmSuggestionAt(fw::Point(o.x, c.y));
        return {};
    }
    if (walls.size() == 2) {
        const int m1 = nsmModeOf(walls[0], &priority), m2 = nsmModeOf(walls[1], &priority);
        if (m1 == 0 && m2 == 0)
            return {};
        const fw::Point c1 = nsmCounterpartOrigin(walls[0], node), c2 = nsmCounterpartOrigin(walls[1], node);
        // Each axis takes the far end of a wall aligned on it, the second wall winning when both
        // qualify. With c1 (0, 100) in mode 2, c2 (300, 0) in mode 1 and o (290, 110), the point
        // becomes (300, 100).
        double x = m2 == 1 ? c2.x : m1 == 1 ? c1.x : o.x;
        double y = m2 == 2 ? c2.y : m1 == 2 ? c1.y : o.y;
        // Never onto a neighbour: step off it diagonally until clear.
        for (size_t i = 0; i < walls.size();) {
            const fw::Point c = nsmCounterpartOrigin(walls[i], node);
            if (std::fabs(float(x) - float(c.x)) <= 0.1f && std::fabs(float(y) - float(c.y)) <= 0.1f) {
                x += 1;
                y += 1;
                // Start over after a step, because the shifted point may now lie on a neighbour
                // that was already checked. With neighbours at (101, 101) and (100, 100), a point
                // at (100, 100) ends at (102, 102).
                i = 0;
                continue;
            }
            ++i;
        }
        return nsmSuggestionAt(fw::Point(x, y));
    }
    // With three or more walls just two are used: the one nearest to alignment and the nearest
    // among the rest. If one is horizontal and the other vertical, they fix y and x between them.
    Wall* r = _closestToGrid(walls);
    std::vector<Wall*> rest;
    for (Wall* w : walls)
        if (w != r)
            rest.push_back(w);
    Wall* q = _closestToGrid(rest);
    fw::Point p = o;
    bool moved = false;
    for (Wall* w : {r, q}) {
        if (!w)
            continue;
        const int mode = nsmModeOf(w, &priority);
        const fw::Point c = nsmCounterpartOrigin(w, node);
        if (mode == 2)
            p.y = c.y;
        else if (mode == 1)
            p.x = c.x;
        moved = moved || mode != 0;
    }
    // When no wall aligns, both picks are null and moved stays false, so the caller gets no
    // suggestion instead of an unchanged point.
    return moved ? nsmSuggestionAt(p) : fw::Ref<NodeSnapSuggestion>();
}

// ---------------------------------------------------------------------------

fw::Ref<NodeSnapSuggestion> NodeMergeDragRule::suggestionForNode(Node* node, fw::Point, fw::Point localCor,
                                                                 AccessorDoc& accessor)
{
    // The connectors are asked with the mouse position; the proposed origin is left unused.
    // Without a floor view or a merge manager the rule has no answer, which lets the next rules
    // try.
    FloorView* view = FloorView::of(accessor.floorView);
    NodeMergeDragManager* merge = view ? view->nodeMergeDragManager() : nullptr;
    return merge ? merge->suggestionForNode(node, localCor, accessor) : fw::Ref<NodeSnapSuggestion>();
}

void NodeMergeDragRule::drawHintForSuggestion(NodeSnapSuggestion* suggestion, AccessorDoc& accessor)
{
    // The circle is drawn round the staged node itself, and just when it is the single staged
    // item. A staged item of another type passes the count but is dropped by the cast below.
    const fw::Array& staged = SnapStagedSelection(accessor);
    if (!suggestion || !suggestion->highlightsAnchorNode() || staged.count() != 1)
        return;
    if (auto* node = dynamic_cast<Node*>(staged.firstObject().toObject()))
        _suRenderNodeCircle(node, node->virtualOrigin(), accessor, 5);
}

fw::Ref<NodeSnapSuggestion> NodeUFRule::suggestionForNode(Node*, fw::Point o, fw::Point, AccessorDoc& accessor)
{
    Floor* below = accessor.building ? accessor.building->selectedUnderlyingFloor() : nullptr;
    if (!below)
        return {};
    // The search uses the proposed origin, not the mouse position, and accepts whatever node the
    // query finds on the lower floor. The suggestion then takes that node's exact origin, so the
    // two nodes line up across floors.
    auto* anchor = dynamic_cast<Node*>(NodeForPoint(accessor, below, AcceptEverythingFCondition::Instance(), o.x, o.y));
    if (!anchor)
        return {};
    auto s = fw::make<NodeSnapSuggestion>();
    s->initWithOrigin(anchor->origin(), true, nullptr);
    return s;
}

// ---------------------------------------------------------------------------

Manager* NodeSnapManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    // Without a floor view or settings manager the pointer stays null, which switches off the
    // underlying-floor and grid rules. Merging does not depend on it.
    if (_floorView && _floorView->settingsManager())
        _settings = _floorView->settingsManager()->settings();
    return this;
}

fw::Ref<NodeSnapSuggestion> NodeSnapManager::snapDragOrigin(fw::Point o, fw::Point m, Node* node, AccessorDoc& accessor)
{
    // Clear the last answer before the early return below, or drawRect would go on drawing an old
    // hint after snapping is turned off.
    _currentRule = nullptr;
    _currentSuggestion = nullptr;
    IModifierManager* modifiers = _floorView ? _floorView->modifierManager() : nullptr;
    // Without a modifier manager snapping counts as active.
    if (modifiers && !modifiers->snappingIsActive())
        return {};
    // Merging goes first and has no settings switch of its own, so a possible connection beats
    // both forms of alignment.
    fw::Ref<NodeSnapSuggestion> answer = _mergeDragRule->suggestionForNode(node, o, m, accessor);
    if (answer)
        _currentRule = _mergeDragRule.get();
    if (!answer && _settings && _settings->snapByUnderlyingFloor) {
        answer = _ufRule->suggestionForNode(node, o, m, accessor);
        if (answer)
            _currentRule = _ufRule.get();
    }
    if (!answer && _settings && _settings->snapToGrid) {
        answer = _gridRule->suggestionForNode(node, o, m, accessor);
        if (answer)
            _currentRule = _gridRule.get();
    }
    // Stored even when empty. A rule is recorded just when it answered, so the current rule and
    // the current suggestion are either both set or both null.
    _currentSuggestion = answer;
    return answer;
}

void NodeSnapManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    if (_currentRule)
        _currentRule->drawHintForSuggestion(_currentSuggestion.get(), accessor);
}
