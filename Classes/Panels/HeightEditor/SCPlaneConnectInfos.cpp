/*
 * Turns handle positions into heights and edited heights back into planes. A handle is bound at
 * init to the plane its ceiling stub holds for a key, and its height is that plane evaluated at
 * the handle's origin, so the subclasses differ mainly in where the origin lies and in how a new
 * value moves the plane. A corner or an edge rebuilds the plane from three points and needs an
 * editable triangle selection, while the handle for the whole plane shifts it by a difference.
 * Animated changes prepare undo first, then go through the animator or, without one, are written
 * at once.
 */
#include "Classes/Panels/HeightEditor/SCConnectInfos.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingShape.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Model/Node.h"
#include "Classes/Panels/HeightEditor/SCAnimator.h"
#include "Classes/Panels/HeightEditor/SCEditingStubs.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Panels/HeightEditor/SCLevel.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace {
// The update bracket of the editor around one write of a plane.
struct ScreenBracket {
    ScreenBracket(SCEditorController* c, AccessorDoc& a) : controller(c), accessor(a)
    {
        if (controller)
            controller->beginUpdateScreen(GLPanelController::UpdateVertices);
    }
    // Runs on scope exit, so the callers put the bracket in an inner block to end the screen
    // update before they refresh the text fields. Without a controller both ends do nothing and
    // the plane is still written.
    ~ScreenBracket()
    {
        if (controller)
            controller->endUpdateScreen(accessor, false);
    }
    SCEditorController* controller;
    AccessorDoc& accessor;
};
}  // namespace

// ---------------------------------------------------------------------------
// PCInfo

void PCInfo::initWithKey(const QString& key, SCLevel* level, EditingCeilingStub* stub)
{
    // A null stub also leaves the controller null, which is why later code tests both before use.
    ConnectInfo::initWithKey(key, level, stub ? stub->scEditorController() : nullptr);
    _ceilingStub = stub;
    if (stub) {
        // Filled by the lookup below as a second result: the plane paired with this key's plane,
        // which heightOfCounterPart reads. It stays null if the lookup sets nothing.
        PlaneDesc* other = nullptr;
        _planeDesc = fw::Ref<PlaneDesc>(stub->planeDescForKey(key, &other));
        _planeDescOfCounterPart = fw::Ref<PlaneDesc>(other);
    }
}

SCEditingStub* PCInfo::scEditingStub() const { return _ceilingStub; }

// Evaluates a plane at this handle's origin. The name serves only the log. A missing plane gives
// 0, which a caller cannot tell from a real height of 0, and a NaN is logged together with the
// plane but still returned.
float PCInfo::_planeHeight(const PlaneDesc* plane, const char* name, AccessorDoc& accessor)
{
    if (!plane) {
        fw::logf("%s - %@ == NULL", "-[PCInfo height:]", name);
        return 0;
    }
    const fw::Point at = origin(accessor);
    const float h = PlaneHeightAt(plane->plane(), at.x, at.y);
    if (std::isnan(h)) {
        fw::logf("%s - %@ : %f, %f", "-[PCInfo height:]", "nan-height for origin", at.x, at.y);
        fw::logf("%s - %@ : %@", "-[PCInfo height:]", "plane", plane->encodeString());
        fw::logf(" ");
    }
    return h;
}

float PCInfo::_height(AccessorDoc& accessor) { return _planeHeight(_planeDesc.get(), "_planeDesc", accessor); }

float PCInfo::heightOfCounterPart(AccessorDoc& accessor)
{
    // Uses the same origin as _height, so the two heights are taken at one point and their
    // difference is the vertical distance there.
    return _planeHeight(_planeDescOfCounterPart.get(), "_planeDescOfCounterPart", accessor);
}

// ---------------------------------------------------------------------------
// NCInfo

void NCInfo::initWithKey(const QString& key, SCLevel* level, EditingCeilingStub* stub, const QString& nodeUnique)
{
    PCInfo::initWithKey(key, level, stub);
    _nodeUnique = nodeUnique;
}

// The key is part of the string, so handles of one node under different keys stay distinct.
QString NCInfo::_unique() const { return fw::format("%@+%@+%@", className(), key(), _nodeUnique); }

Node* NCInfo::node(AccessorDoc& accessor) const
{
    // The node is looked up by its unique string on each call and not kept as a pointer. The
    // result is null, with a log line, if nothing is found or the object is not a Node.
    auto* n = dynamic_cast<Node*>(NodeForUnique(_nodeUnique, accessor, level() ? level()->representedFloor() : nullptr));
    if (!n)
        fw::logf("%s - %@ == NULL", "-[NCInfo node:]", "result");
    return n;
}

fw::Color NCInfo::getColorForHeight(float height)
{
    // Heights from 0 to 400 map linearly from black to white and are clamped outside that range:
    // 100 gives 0.25, while 500 gives 1.
    return fw::Color::calibratedWhite(std::clamp(height / 400.0f, 0.0f, 1.0f), 1);
}

std::vector<Node*> NCInfo::representedNodes(AccessorDoc& accessor)
{
    // Same lookup as node(), but a missing node gives an empty list without a log line.
    if (auto* n = dynamic_cast<Node*>(NodeForUnique(_nodeUnique, accessor, level() ? level()->representedFloor() : nullptr)))
        return {n};
    return {};
}

fw::Point NCInfo::origin(AccessorDoc&)
{
    return _ceilingStub ? _ceilingStub->innerPointOriginForNodeUnique(_nodeUnique) : fw::Point();
}

void NCInfo::doClickSCListItemButton(AccessorDoc& accessor)
{
    if (SCTriangleSelection* s = _ceilingStub ? _ceilingStub->triangleSelection() : nullptr)
        s->removeNodeUniqueFromSelection(_nodeUnique, accessor);
}

void NCInfo::getTriSliderRGB(float rgb[3]) const
{
    // Without a selection the array is left untouched, so callers must initialise it, as LCInfo
    // does.
    if (SCTriangleSelection* s = _ceilingStub ? _ceilingStub->triangleSelection() : nullptr)
        s->getRGB(rgb, _nodeUnique);
}

std::vector<ConnectInfo*> NCInfo::dependentCInfos()
{
    // Moving a corner tilts the plane and so can change the height shown at the plane's own mark.
    if (CCInfo* c = _ceilingStub ? _ceilingStub->ccinfoForCurrentKey() : nullptr)
        return {c};
    return {};
}

// Three points fix a plane, so one corner can be set only when exactly two others are known. The
// new plane passes through this corner at the new value and through the others at their old
// heights.
void NCInfo::_setValue(float value, AccessorDoc& accessor)
{
    static const char* const function = "-[NCInfo _setValue:forKeyPath:accessor:]";
    SCTriangleSelection* selection = _ceilingStub ? _ceilingStub->triangleSelection() : nullptr;
    if (!selection) {
        fw::logf("%s - %@ == NULL", function, "selection");
        return;
    }
    if (!selection->canEdit()) {
        fw::logf("%s - %@ : %@", function, "![selection canEdit]", keyPath());
        return;
    }
    std::vector<ConnectInfo*> others = selection->cinfos();
    // If this handle is not part of a full selection of three, nothing is erased, three entries
    // remain and the count test below refuses the write.
    std::erase(others, static_cast<ConnectInfo*>(this));
    if (others.size() != 2) {
        fw::logf("%s - %@ : %i", function, "cinfo count != 2", int(others.size()));
        return;
    }
    // The other two corners keep their present heights.
    const fw::Point p2 = others[0]->origin(accessor), p3 = others[1]->origin(accessor);
    // Both heights must be read before updateWithPt1 changes the plane.
    const float h2 = others[0]->height(accessor), h3 = others[1]->height(accessor);
    if (_planeDesc)
        _planeDesc->updateWithPt1(origin(accessor), value, p2, h2, p3, h3);
}

void NCInfo::_didTriggerTextFieldUpdate(AccessorDoc& accessor)
{
    if (SCMsgManager* m = controller() ? controller()->msgManager() : nullptr) {
        // The messages are updated for this corner first, so that showWarnings displays the new
        // state.
        m->updateForNCInfoEditing(this, accessor);
        controller()->showWarnings();
    }
}

// ---------------------------------------------------------------------------
// LCInfo

void LCInfo::initWithNCInfo1(NCInfo* ncinfo1, NCInfo* ncinfo2, SCLevel* level)
{
    // Key, stub and therefore the plane come from the first corner alone, so both corners must
    // belong to the same ceiling stub and key. A null first corner leaves the handle without a
    // plane.
    PCInfo::initWithKey(ncinfo1 ? ncinfo1->key() : QString(), level, ncinfo1 ? ncinfo1->ceilingStub() : nullptr);
    _ncinfo1 = ncinfo1;
    _ncinfo2 = ncinfo2;
}

QString LCInfo::_unique() const
{
    // The order of the corners counts: the same edge given the other way round yields a different
    // string.
    return fw::format("%@+%@+%@,%@", className(), key(), _ncinfo1 ? _ncinfo1->nodeUnique() : QString(),
                      _ncinfo2 ? _ncinfo2->nodeUnique() : QString());
}

std::vector<Node*> LCInfo::representedNodes(AccessorDoc& accessor)
{
    std::vector<Node*> nodes;
    for (NCInfo* n : {_ncinfo1, _ncinfo2})
        if (n)
            for (Node* node : n->representedNodes(accessor))
                nodes.push_back(node);
    return nodes;
}

fw::Point LCInfo::origin(AccessorDoc& accessor)
{
    if (!_ncinfo1 || !_ncinfo2)
        return fw::Point();
    const fw::Point a = _ncinfo1->origin(accessor), b = _ncinfo2->origin(accessor);
    fw::Point m((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
    // Looked up by this handle's own key, not the current key that dependentCInfos uses.
    CCInfo* c = _ceilingStub ? _ceilingStub->ccinfoForKey(key()) : nullptr;
    if (!c) {
        fw::logf("%s - %@ == NULL", "-[LCInfo origin:]", "ccinfo");
        return m;
    }
    // Off the plane's own mark, so that the two do not overlap.
    const fw::Point cc = c->origin(accessor);
    const double dx = cc.x - m.x, dy = cc.y - m.y;
    // 1600 is 40 squared, which avoids a square root. With the plane's mark at (100, 100) and a
    // midpoint of (110, 120) the squared distance is 100 + 400 = 500, so the handle moves to (150,
    // 160). The height of the edge is also read at this shifted point, as _planeHeight asks for
    // the origin.
    if (dx * dx + dy * dy < 1600)
        m = fw::Point(m.x + 40, m.y + 40);
    return m;
}

void LCInfo::getTriSliderRGB(float rgb[3]) const
{
    // Zeroed because a corner without a selection writes nothing, and so counts as black.
    float a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    if (_ncinfo1)
        _ncinfo1->getTriSliderRGB(a);
    if (_ncinfo2)
        _ncinfo2->getTriSliderRGB(b);
    for (int i = 0; i < 3; ++i)
        rgb[i] = (a[i] + b[i]) * 0.25f;
}

std::vector<ConnectInfo*> LCInfo::dependentCInfos()
{
    std::vector<ConnectInfo*> list;
    for (NCInfo* n : {_ncinfo1, _ncinfo2})
        if (n)
            list.push_back(n);
    if (CCInfo* c = _ceilingStub ? _ceilingStub->ccinfoForCurrentKey() : nullptr)
        list.push_back(c);
    return list;
}

void LCInfo::_setValue(float value, AccessorDoc& accessor)
{
    static const char* const function = "-[LCInfo _setValue:forKeyPath:accessor:]";
    SCTriangleSelection* selection = _ceilingStub ? _ceilingStub->triangleSelection() : nullptr;
    if (!selection || !selection->canEdit()) {
        fw::logf("%s - %@ : %@", function, "![selection canEdit]", keyPath());
        return;
    }
    // Taking both ends of the edge out of the selection must leave just the corner opposite, which
    // serves as the fixed point of the new plane.
    std::vector<ConnectInfo*> others = selection->cinfos();
    std::erase(others, static_cast<ConnectInfo*>(_ncinfo1));
    std::erase(others, static_cast<ConnectInfo*>(_ncinfo2));
    if (others.size() != 1) {
        fw::logf("%s - %@", function, "cinfo count != 1");
        return;
    }
    if (!others[0] || !_ncinfo1 || !_ncinfo2 || !_planeDesc) {
        fw::logf("%s - %@", function, "case not supported");
        return;
    }
    // Both ends get the same difference, so the slope along the edge is kept while the plane turns
    // about the opposite corner. With a present height of 250 and a value of 260, ends at 240 and
    // 265 go to 250 and 275.
    const float delta = value - _height(accessor);
    const fw::Point p3 = others[0]->origin(accessor), p1 = _ncinfo1->origin(accessor), p2 = _ncinfo2->origin(accessor);
    const float h3 = others[0]->height(accessor), h1 = _ncinfo1->height(accessor) + delta,
                h2 = _ncinfo2->height(accessor) + delta;
    _planeDesc->updateWithPt1(p3, h3, p1, h1, p2, h2);
}

// ---------------------------------------------------------------------------
// CCInfo

void CCInfo::initWithKey(const QString& key, SCLevel* level, EditingCeilingStub* stub)
{
    PCInfo::initWithKey(key, level, stub);
}

QString CCInfo::_unique() const
{
    return fw::format("%@+%@+%@", className(), key(), _ceilingStub ? _ceilingStub->unique() : QString());
}

std::vector<Node*> CCInfo::representedNodes(AccessorDoc& accessor)
{
    std::vector<Node*> nodes;
    if (!_ceilingStub)
        return nodes;
    Floor* floor = level() ? level()->representedFloor() : nullptr;
    // Uniques that no longer resolve to a Node are skipped, so the list can be shorter than the
    // stub's.
    for (const QString& u : _ceilingStub->nodeUniques())
        if (auto* n = dynamic_cast<Node*>(NodeForUnique(u, accessor, floor)))
            nodes.push_back(n);
    return nodes;
}

fw::Point CCInfo::origin(AccessorDoc&)
{
    if (!_ceilingStub)
        return fw::Point();
    const fw::Rect r = _ceilingStub->closeBounds();
    // Centre of the bounds: an origin of (100, 50) with a size of 200 by 80 gives (200, 90).
    return fw::Point(r.origin.x + r.size.width * 0.5, r.origin.y + r.size.height * 0.5);
}

// The target is the height the plane already has at this mark, so the height there is the one that
// is kept.
void CCInfo::doClickSCListItemButton(AccessorDoc& accessor) { triggerAnimatePlaneToHeight(height(accessor), accessor); }

void CCInfo::getTriSliderRGB(float rgb[3]) const { rgb[0] = rgb[1] = rgb[2] = 0.85f; }

std::vector<ConnectInfo*> CCInfo::dependentCInfos()
{
    std::vector<ConnectInfo*> list;
    if (_ceilingStub)
        for (NCInfo* n : _ceilingStub->ncinfosForCurrentKey())
            list.push_back(n);
    return list;
}

// Finds the handles on the level above that go along when this ceiling's height is dragged. Only
// HeightKey yields any, and only for ceilings of identical shape, since a partly overlapping one
// has no single plane that matches.
std::vector<ISCHeightHandle*> CCInfo::cinfosForSharedDrag()
{
    SCLevel* other = nullptr;
    SCEditorController* c = controller();
    if (key() == HeightKey)
        other = c ? c->overlyingLevelForLevel(level()) : nullptr;
    else if (key() == OffsetToFloorKey)
        return {};  // a dragged floor moves no ceiling below, and undo records only what moved
    else
        fw::logf("%s - %@ : %@", "-[CCInfo cinfosForSharedDrag]", "unhandled key", key());
    if (!other || !_ceilingStub || !_ceilingStub->ceiling())
        return {};
    std::vector<fw::Ref<Ceiling>> ceilings;
    // Stubs without a ceiling are left out, as there is no shape to compare.
    for (const auto& s : other->editingCeilingStubs())
        if (s->ceiling())
            ceilings.emplace_back(s->ceiling());
    std::vector<ISCHeightHandle*> list;
    for (const fw::Ref<Ceiling>& same : CeilingShape::ceilingsWithIdenticalShapes(_ceilingStub->ceiling(), ceilings)) {
        auto* stub = dynamic_cast<EditingCeilingStub*>(other->editingStubForUnique(same->unique()));
        // The partner is asked for under the opposite key, because the upper side of this level
        // meets the lower side of the one above.
        CCInfo* cc = stub ? stub->ccinfoForKey(counterPartKey(key())) : nullptr;
        if (!cc)
            fw::logf("%s - %@ == NULL", "-[CCInfo cinfosForSharedDrag]", "c");
        else
            list.push_back(cc);
    }
    return list;
}

void CCInfo::_setValue(float value, AccessorDoc& accessor)
{
    if (!_planeDesc || !_ceilingStub)
        return;
    // A difference is passed, not the height itself: 270 over a present 250 moves the plane by 20.
    // No triangle selection is needed here, unlike for corners and edges.
    _planeDesc->moveAboutDelta(value - _height(accessor), _ceilingStub->innerPoints());
}

void CCInfo::immediatelySetPlaneToHeight(float height, AccessorDoc& accessor)
{
    {
        ScreenBracket bracket(controller(), accessor);
        if (_planeDesc)
            _planeDesc->updateWithHeight(height);
    }
    // Runs after the bracket has closed, and also when there was no plane to write.
    triggerTextFieldUpdate_IncludingDependencies(accessor);
}

void CCInfo::immediatelySetPlaneToTemplate(const PlaneDesc* plane, AccessorDoc& accessor)
{
    {
        ScreenBracket bracket(controller(), accessor);
        if (_planeDesc && plane)
            _planeDesc->updateWithTemplate(plane);
    }
    triggerTextFieldUpdate_IncludingDependencies(accessor);
}

void CCInfo::immediatelySetPlaneToTemplate(fw::Object* plane, AccessorDoc& accessor)
{
    // An object of another type becomes null, and the overload above then writes no plane but
    // still refreshes the text fields.
    immediatelySetPlaneToTemplate(dynamic_cast<const PlaneDesc*>(plane), accessor);
}

fw::Ref<fw::Object> CCInfo::copyOfPlaneDesc()
{
    if (!_planeDesc)
        return nullptr;
    // A new object is filled from the live plane, so the caller never holds the one this handle
    // writes to. Without a plane the result is null.
    auto copy = fw::make<PlaneDesc>();
    copy->initWithTemplate(_planeDesc.get());
    return copy;
}

void CCInfo::triggerAnimatePlaneToHeight(float height, AccessorDoc& accessor)
{
    if (!_planeDesc) {
        fw::logf("%s - %@ == NULL", "-[CCInfo triggerAnimatePlaneToHeight:accessor:]", "_planeDesc");
        return;
    }
    // Undo has to be prepared while the plane still has its old state, since both branches below
    // go on to change it.
    if (UndoFacade* facade = controller() ? controller()->undoFacade() : nullptr)
        facade->prepareUndoSCModifyPlane(this, accessor);
    if (CInfoAnimator* animator = controller() ? controller()->cinfoAnimator() : nullptr)
        animator->startPlaneAnimation(this, std::make_shared<PlaneAnimationDesc>(_planeDesc.get(), height), accessor);
    else
        immediatelySetPlaneToHeight(height, accessor);
}

void CCInfo::triggerAnimatePlaneToTemplate(const PlaneDesc* plane, AccessorDoc& accessor)
{
    if (!_planeDesc) {
        fw::logf("%s - %@ == NULL", "-[CCInfo triggerAnimatePlaneToTemplate:accessor:]", "_planeDesc");
        return;
    }
    if (UndoFacade* facade = controller() ? controller()->undoFacade() : nullptr)
        facade->prepareUndoSCModifyPlane(this, accessor);
    // A null template also takes the immediate branch, where it is tested again and leaves the
    // plane as it is.
    if (CInfoAnimator* animator = controller() ? controller()->cinfoAnimator() : nullptr; animator && plane)
        animator->startPlaneAnimation(this, std::make_shared<PlaneAnimationDesc>(_planeDesc.get(), plane), accessor);
    else
        immediatelySetPlaneToTemplate(plane, accessor);
}

// PCInfo is registered as abstract: its heights need an origin, which the three classes below
// supply.
FW_DEFINE_CLASS(PCInfo, ConnectInfo, fw::Abstract)
FW_DEFINE_CLASS(NCInfo, PCInfo, fw::NotArchivable)
FW_DEFINE_CLASS(LCInfo, PCInfo, fw::NotArchivable)
FW_DEFINE_CLASS(CCInfo, PCInfo, fw::NotArchivable)
