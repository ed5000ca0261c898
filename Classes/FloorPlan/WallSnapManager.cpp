#include "Classes/FloorPlan/WallSnapManager.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/NodeSnapManager.h"
#include "Classes/FloorPlan/SnapHintDrawing.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/FloorPlan/WallParallelRules.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/StringDrawing.h"

#include <cmath>

FW_DEFINE_CLASS(WallSnapSuggestion, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(WallSnapManager, Manager, fw::NotArchivable)

Wall* WSnapDrawnWall(const WSnapContext* context)
{
    return context && context->wallTool ? context->wallTool->cursorWall() : nullptr;
}

namespace {
Floor* wsmCurrentFloor(AccessorDoc& accessor) { return accessor.behaviour ? accessor.behaviour->GetFloor() : nullptr; }

bool wsmDockingIsOn(const WSnapContext* context)
{
    return context && context->settings && context->settings->snapByDocking &&
           (!context->modifierManager || context->modifierManager->snappingIsActive());
}
}  // namespace

// ---------------------------------------------------------------------------
// Filters

AcceptNodeForWSnapFCondition::AcceptNodeForWSnapFCondition(Node* node)
{
    if (!node)
        return;
    _excluded->addObject(fw::Value(static_cast<fw::Object*>(node)));
    for (const auto& w : node->walls())
        if (Node* other = w->counterPart(node))
            _excluded->addObject(fw::Value(static_cast<fw::Object*>(other)));
}

bool AcceptNodeForWSnapFCondition::AcceptSelectable(fw::Object* item) { return !_excluded->containsObject(fw::Value(item)); }

AcceptWallForWSnapFCondition::AcceptWallForWSnapFCondition(Node* node) : _node(node) {}

bool AcceptWallForWSnapFCondition::AcceptSelectable(fw::Object* item)
{
    auto* wall = dynamic_cast<Wall*>(item);
    if (!wall || !wall->longEnough())
        return false;
    if (!_node)
        return true;
    for (const auto& w : _node->walls())
        if (w.get() == wall)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Suggestion

WallSnapSuggestion::WallSnapSuggestion() = default;
WallSnapSuggestion::~WallSnapSuggestion() = default;

WallSnapSuggestion* WallSnapSuggestion::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[WallSnapSuggestion init]", className());
    return this;
}

WallSnapSuggestion* WallSnapSuggestion::initWithPreSnappedPos(fw::Point q, fw::Point m, Node* preNode,
                                                              std::vector<fw::Rect> rects, const WSnapContext* context,
                                                              AccessorDoc& accessor)
{
    _snappedPos = q;
    _invalRects = std::move(rects);
    if (!tryFetchNodeWithPreSnappedPos(q, m, &_hitNode, &_snappedPos, context, accessor) &&
        tryFetchWallWithPreSnappedPos(q, m, &_hitWall, &_snappedPos, context, accessor) && preNode)
        _snappedPos = snapPoint(_snappedPos, preNode->origin(), _hitWall);
    if (_hitNode)
        _hitNode->invalidateBounds();
    if (_hitWall)
        _hitWall->invalidateBounds();
    return this;
}

fw::Point WallSnapSuggestion::snapPoint(fw::Point p, fw::Point s, Wall* wall)
{
    fw::Point crossing;
    if (wall && endlessesDoIntersect(wall->originNodeOrigin(), wall->destinationNodeOrigin(), s, p, &crossing))
        return crossing;
    float priority = 0;
    switch (NodeGridSnapRule::snapAlignByDistanceFrom(s, p, &priority)) {
    case 2: return fw::Point(p.x, s.y);
    case 1: return fw::Point(s.x, p.y);
    default: return p;
    }
}

bool WallSnapSuggestion::tryFetchNodeWithPreSnappedPos(fw::Point q, fw::Point m, Node** outNode, fw::Point* outPoint,
                                                       const WSnapContext* context, AccessorDoc& accessor)
{
    Floor* floor = wsmCurrentFloor(accessor);
    if (!wsmDockingIsOn(context) || !floor)
        return false;
    Wall* drawn = WSnapDrawnWall(context);
    AcceptNodeForWSnapFCondition filter(drawn ? drawn->originNode() : nullptr);
    auto* node = dynamic_cast<Node*>(NodeForPoint(accessor, floor, &filter, q.x, q.y));
    if (!node)
        node = dynamic_cast<Node*>(NodeForPoint(accessor, floor, &filter, m.x, m.y));
    if (!node)
        return false;
    *outNode = node;
    *outPoint = node->origin();
    return true;
}

bool WallSnapSuggestion::tryFetchWallWithPreSnappedPos(fw::Point q, fw::Point m, Wall** outWall, fw::Point* outPoint,
                                                       const WSnapContext* context, AccessorDoc& accessor)
{
    Floor* floor = wsmCurrentFloor(accessor);
    if (!wsmDockingIsOn(context) || !floor)
        return false;
    Wall* drawn = WSnapDrawnWall(context);
    AcceptWallForWSnapFCondition filter(drawn ? drawn->originNode() : nullptr);
    auto* wall = dynamic_cast<Wall*>(WallForPoint(1, accessor, floor, &filter, q.x, q.y));
    if (!wall)
        wall = dynamic_cast<Wall*>(WallForPoint(1, accessor, floor, &filter, m.x, m.y));
    if (!wall)
        return false;
    *outWall = wall;
    *outPoint = m;
    if (!drawn)
        return true;
    const fw::Point s = drawn->originNodeOrigin();
    const MLine centre(wall->originNodeOrigin(), wall->destinationNodeOrigin());
    fw::Point c;
    if (!LineSectionsDoIntersect(centre.start, centre.end, s, m, &c))
        return true;
    *outPoint = c;
    if (LinesArePerpendicularWithTolerance(centre, MLine(s, c), 5.0f))
        *outPoint = PointProjectedOntoLine(s, centre);
    else if (std::fabs(float(c.x) - float(s.x)) < 25.0f)
        outPoint->x = s.x;
    else if (std::fabs(float(c.y) - float(s.y)) < 25.0f)
        outPoint->y = s.y;
    return true;
}

void WallSnapSuggestion::setHitNode(Node* node)
{
    _hitNode = node;
    if (node)
        node->invalidateBounds();
}

void WallSnapSuggestion::setFixPartnerWall(Wall* wall)
{
    _fixPartnerWall = wall;
    if (wall)
        wall->invalidateBounds();
}

void WallSnapSuggestion::setWPFit(const WPFit& fit) { _wpFit = std::make_unique<WPFit>(fit); }

bool WallSnapSuggestion::intersection(fw::Point* outPoint) const
{
    if (!_wpFit || !(_wpFit->levelDistance < 40.0f) || _wpFit->isEmpty)
        return false;
    *outPoint = _wpFit->levelPoint;
    return true;
}

// ---------------------------------------------------------------------------
// Rules

WallNewSnapRule* WallNewSnapRule::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[WallNewSnapRule init]", QString::fromLatin1(ruleName()));
    return this;
}

WallNewSnapRule* WallNewSnapRule::initWithWSnapContext(const WSnapContext* context)
{
    _context = context;
    return this;
}

fw::Ref<WallSnapSuggestion> WallNewSnapRule::suggestion(AccessorDoc&, Node*, fw::Point)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[WallNewSnapRule suggestion:preNode:localCor:]",
             QString::fromLatin1(ruleName()));
    return {};
}

void WallNewSnapRule::drawHint(WallSnapSuggestion*, AccessorDoc&)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[WallNewSnapRule drawHint:accessor:]",
             QString::fromLatin1(ruleName()));
}

void WallNewSnapRule::drawHitNode(WallSnapSuggestion* suggestion, AccessorDoc& accessor)
{
    if (Node* node = suggestion ? suggestion->hitNode() : nullptr)
        _suRenderNodeCircle(node, node->origin(), accessor, 0);
}

void WallNewSnapRule::drawIntersection(fw::Point point, AccessorDoc& accessor)
{
    _suRenderIntersection(point, accessor, 36.0 / accessor.zoomFactor);
}

fw::Ref<WallSnapSuggestion> WallNewSnapRule::_suggestionAt(fw::Point q, fw::Point m, Node* preNode,
                                                           std::vector<fw::Rect> rects, AccessorDoc& accessor) const
{
    auto s = fw::make<WallSnapSuggestion>();
    s->initWithPreSnappedPos(q, m, preNode, std::move(rects), _context, accessor);
    return s;
}

fw::Ref<WallSnapSuggestion> WallAngleRule::suggestion(AccessorDoc& accessor, Node* preNode, fw::Point m)
{
    Wall* drawn = WSnapDrawnWall(_context);
    if (!_context->settings->snapByModifiers || !_context->modifierManager || !_context->modifierManager->rotateModifier() ||
        !drawn)
        return {};
    const fw::Point s = drawn->originNodeOrigin();
    const float a = float(AngleFromPointToPoint(s, m));
    const float snapped = std::round(a * 0.2f) * 5.0f;
    const float length = float(std::hypot(m.x - s.x, m.y - s.y));
    const double rad = double(snapped) * M_PI / 180.0;
    return _suggestionAt(fw::Point(s.x + length * std::cos(rad), s.y + length * std::sin(rad)), m, preNode, {}, accessor);
}

QString WallAngleRule::angleLabel(float snappedAngle)
{
    const int degrees = int(std::lround(snappedAngle)) % 360;
    const QString sign = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_CHAR_DEGR"), QString(""), QString());
    return QString::number(degrees) + sign;
}

void WallAngleRule::drawHint(WallSnapSuggestion* suggestion, AccessorDoc& accessor)
{
    Wall* drawn = WSnapDrawnWall(_context);
    if (!suggestion || !drawn || !_context->settings->snapByAngles || !_context->settings->snapByModifiers)
        return;
    const float z = accessor.zoomFactor;
    const double r = 35.0 / z;
    const fw::Point s = drawn->originNodeOrigin();
    auto align = [z](double v) { return suPixelAligned(v, z); };
    auto circle = fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(align(s.x - r), align(s.y - r), align(2 * r), align(2 * r)));
    circle->setLineWidth(2.0 / z);
    suHintBlue(0.36).setFill();
    circle->fill();
    suHintBlue(0.9).setStroke();
    circle->stroke();
    const float angle = std::round(float(AngleFromPointToPoint(s, suggestion->snappedPos())) * 0.2f) * 5.0f;
    const double rad = double(angle) * M_PI / 180.0;
    fw::BezierPath::setDefaultLineWidth(4.0 / z);
    fw::BezierPath::strokeLineFromPoint(s, fw::Point(s.x + r * std::cos(rad), s.y + r * std::sin(rad)));
    fw::BezierPath::setDefaultLineWidth(1.0);

    const QString label = angleLabel(angle);
    const fw::TextAttributes attributes = fw::TextAttributes::withFont(FontUtils::editorFontWithZoomFactor(z));
    const fw::Size size = fw::StringDrawing::sizeWithAttributes(label, attributes);
    const double pad = 5.0 / z;
    const fw::Rect box(align(s.x - size.width / 2 - pad), align(s.y - size.height / 2 - pad), align(size.width + 2 * pad),
                       align(size.height + 2 * pad));
    auto frame = fw::BezierPath::bezierPathWithRect(box);
    frame->setLineWidth(2.0 / z);
    fw::Color::calibratedRGB(0.8, 0.8, 1.0, 1.0).setFill();
    frame->fill();
    fw::Color::calibratedRGB(0.2, 0.4, 0.9, 1.0).setStroke();
    frame->stroke();
    fw::StringDrawing::drawAtPoint(label, fw::Point(s.x - size.width / 2, s.y - size.height / 2), attributes);
}

fw::Ref<WallSnapSuggestion> WallUFRule::suggestion(AccessorDoc& accessor, Node* preNode, fw::Point m)
{
    Floor* below = accessor.building ? accessor.building->selectedUnderlyingFloor() : nullptr;
    if (!_context->settings->snapByUnderlyingFloor || !below)
        return {};
    auto* anchor = dynamic_cast<Node*>(NodeForPoint(accessor, below, AcceptEverythingFCondition::Instance(), m.x, m.y));
    return anchor ? _suggestionAt(anchor->origin(), m, preNode, {}, accessor) : fw::Ref<WallSnapSuggestion>();
}

fw::Ref<WallSnapSuggestion> WallRoundRule::suggestion(AccessorDoc& accessor, Node* preNode, fw::Point m)
{
    Wall* drawn = WSnapDrawnWall(_context);
    if (!drawn)
        return {};
    const fw::Point s = drawn->originNodeOrigin();
    const float dx = std::fabs(float(m.x) - float(s.x)), dy = std::fabs(float(m.y) - float(s.y));
    if (dx > 25.0f && dy > 25.0f)
        return {};
    return _suggestionAt(dx >= dy ? fw::Point(m.x, s.y) : fw::Point(s.x, m.y), m, preNode, {}, accessor);
}

fw::Ref<WallSnapSuggestion> WallDefaultRule::suggestion(AccessorDoc& accessor, Node* preNode, fw::Point m)
{
    return _suggestionAt(m, m, preNode, {}, accessor);
}

// ---------------------------------------------------------------------------
// Manager

WallSnapManager::WallSnapManager() = default;
WallSnapManager::~WallSnapManager() = default;

IWallToolDrawing* WallSnapManager::_currentWallTool() const
{
    ToolManager* tools = _floorView ? _floorView->toolManager() : nullptr;
    return tools ? dynamic_cast<IWallToolDrawing*>(tools->currentWallTool()) : nullptr;
}

void WallSnapManager::documentDidLoad(AccessorDoc&)
{
    // A reload makes the rules anew: nothing may point at the old ones.
    stopShowingHints();
    IModifierManager* modifiers = _floorView ? _floorView->modifierManager() : nullptr;
    SettingsManager* settings = _floorView ? _floorView->settingsManager() : nullptr;
    if (!modifiers) {
        fw::logf("%s - %@", "-[WallSnapManager documentDidLoad:]", QStringLiteral("modifierManager"));
        return;
    }
    if (!settings) {
        fw::logf("%s - %@", "-[WallSnapManager documentDidLoad:]", QStringLiteral("settings"));
        return;
    }
    _context = std::make_unique<WSnapContext>();
    _context->settings = settings->settings();
    _context->modifierManager = modifiers;
    _angleRule = std::make_unique<WallAngleRule>();
    _ufRule = std::make_unique<WallUFRule>();
    _perpendicularRule = std::make_unique<WallPerpendicularRule>();
    _parallelRule = std::make_unique<WallParallelRule>();
    _roundRule = std::make_unique<WallRoundRule>();
    _defaultRule = std::make_unique<WallDefaultRule>();
    for (WallNewSnapRule* rule : std::initializer_list<WallNewSnapRule*>{_angleRule.get(), _ufRule.get(), _perpendicularRule.get(),
                                                                         _parallelRule.get(), _roundRule.get(), _defaultRule.get()})
        rule->initWithWSnapContext(_context.get());
}

fw::Ref<WallSnapSuggestion> WallSnapManager::snapForLocalCor(fw::Point m, Node* preNode, Wall*, AccessorDoc& accessor)
{
    _lastLocalCor = m;
    _hasLastLocalCor = true;
    if (_floorView)
        for (const fw::Rect& r : _invalRects)
            _floorView->invalidateModelBounds(r);
    _currentRule = nullptr;
    _currentSuggestion = nullptr;
    if (_context) {
        _context->wallTool = _currentWallTool();
        if (_context->modifierManager && !_context->modifierManager->snappingIsActive()) {
            _currentSuggestion = fw::make<WallSnapSuggestion>();
            // Docking is off while snapping is: the mouse point as it is.
            _currentSuggestion->initWithPreSnappedPos(m, m, preNode, {}, _context.get(), accessor);
        } else {
            for (WallNewSnapRule* rule : std::initializer_list<WallNewSnapRule*>{
                     _angleRule.get(), _ufRule.get(), _parallelRule.get(), _perpendicularRule.get(), _roundRule.get()}) {
                if (auto s = rule->suggestion(accessor, preNode, m)) {
                    _currentRule = rule;
                    _currentSuggestion = s;
                    break;
                }
            }
            if (!_currentSuggestion) {
                _currentRule = _defaultRule.get();
                _currentSuggestion = _defaultRule->suggestion(accessor, preNode, m);
            }
        }
    }
    _invalRects = _currentSuggestion ? _currentSuggestion->invalRects() : std::vector<fw::Rect>();
    if (_floorView)
        for (const fw::Rect& r : _invalRects)
            _floorView->invalidateModelBounds(r);
    if (!_currentSuggestion)
        fw::logf("%s - %@ == NULL", "-[WallSnapManager snapForLocalCor:preNode:wall:accessor:]",
                 QStringLiteral("_currentSuggestion"));
    return _currentSuggestion;
}

void WallSnapManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    if (!_currentSuggestion || !_currentRule)
        return;
    _currentRule->drawHitNode(_currentSuggestion.get(), accessor);
    _currentRule->drawHitWall(_currentSuggestion.get(), accessor);
    if (_currentSuggestion->hitWall())
        _currentRule->drawIntersection(_currentSuggestion->snappedPos(), accessor);
    _currentRule->drawHint(_currentSuggestion.get(), accessor);
}

void WallSnapManager::stopShowingHints()
{
    _currentRule = nullptr;
    _currentSuggestion = nullptr;
}

void WallSnapManager::flagsChangedWithEvent(const GVEvent&, AccessorDoc& accessor) { flagsChanged(accessor); }

void WallSnapManager::flagsChanged(AccessorDoc& accessor)
{
    if (!_context)
        return;
    _context->wallTool = _currentWallTool();
    Wall* drawn = WSnapDrawnWall(_context.get());
    if (!drawn || !_hasLastLocalCor)
        return;
    // The mouse point the last snap was given, not the pointer on screen.
    auto answer = snapForLocalCor(_lastLocalCor, drawn->originNode(), drawn, accessor);
    if (Node* end = drawn->destinationNode()) {
        end->setOrigin(answer ? answer->snappedPos() : _lastLocalCor);
        end->triggerWNCChange();
    }
}
