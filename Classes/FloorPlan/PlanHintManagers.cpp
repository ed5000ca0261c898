/*
 * Draws two overlays on the plan. The wall hint follows the mouse while a wall tool is chosen and
 * has no cursor node: over a wall it labels the distances to the wall's ends, over a node it draws
 * a ring. The angle bubbles show the angles between neighbouring walls at up to two drag nodes.
 * Mouse moves only store a cursor and mark an area for repainting; drawRect later works from what
 * was stored. Drawing sizes are divided by the zoom factor, so they stay about the same on screen.
 */
#include "Classes/FloorPlan/PlanHintManagers.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Building/FCondition.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/FloorPlan/WallSnapManager.h"
#include "Classes/Model/GraphicsUtilities.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Gradient.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/Graphics/StringDrawing.h"

#include <cmath>

FW_DEFINE_CLASS(HintManager, PendingMouseManager, fw::NotArchivable)

FW_DEFINE_CLASS(NodeDragHighlightManager, PendingManager, fw::NotArchivable)

namespace {
// Shared by both overlays: the label frames and connectors, the node ring, and the bubbles of
// right angles.
const fw::Color kHintLilac = fw::Color::calibratedRGB(0.5, 0.5, 1.0, 1.0);

float hmDistance(fw::Point p, fw::Point q) { return float(std::hypot(p.x - q.x, p.y - q.y)); }

// Null stands for no view, an index outside the tool list, or a tool that does not implement
// IWallToolDrawing. The negative test must precede the cast to size_t, which would turn -1 into a
// huge index.
IWallToolDrawing* hmWallToolAt(FloorView* view, int index)
{
    ToolManager* tools = view ? view->toolManager() : nullptr;
    if (!tools || index < 0 || size_t(index) >= tools->tools().size())
        return nullptr;
    return dynamic_cast<IWallToolDrawing*>(tools->tools()[size_t(index)].get());
}

// A rounded label box turned by theta about its centre, with its text centred in it.
void hmDrawRotatedLabel(fw::Point center, fw::Size box, float theta, const QString& text, const fw::TextAttributes& attributes,
                        float z)
{
    // The translation and turn below are concatenated onto the current transform, so the state has
    // to be saved here and restored at the end, or the next label would be placed relative to this
    // one.
    fw::GraphicsContext::saveGraphicsState();
    fw::AffineTransform t = fw::AffineTransform::translation(center.x, center.y);
    if (theta != 0)
        t.rotateByDegrees(theta);
    t.concat();
    // The origin now lies at the label's centre, so the box and the text are both placed by minus
    // half their size, and the turn leaves the centre where it is.
    const fw::Rect r(-box.width / 2, -box.height / 2, box.width, box.height);
    auto path = fw::BezierPath::bezierPathWithRoundedRect(r, 5.0 / z, 5.0 / z);
    fw::Gradient::gradientWithStartingColor(fw::Color::calibratedRGB(0.92, 0.92, 1.0, 1.0), fw::Color::whiteColor())
        ->drawInBezierPath(*path, 90);
    path->setLineWidth(1.0 / z);
    kHintLilac.setStroke();
    path->stroke();
    const fw::Size size = fw::StringDrawing::sizeWithAttributes(text, attributes);
    fw::StringDrawing::drawAtPoint(text, fw::Point(-size.width / 2, -size.height / 2), attributes);
    fw::GraphicsContext::restoreGraphicsState();
}
}  // namespace

// ---------------------------------------------------------------------------
// The wall hint

Manager* HintManager::initWithAccessor(AccessorDoc& accessor)
{
    PendingMouseManager::initWithAccessor(accessor);
    // (-1, -1) marks that there is no cursor; isActive treats a -1 in either coordinate as that
    // mark.
    _cursor = fw::Point(-1, -1);
    return this;
}

bool HintManager::isActive() const
{
    ToolManager* tools = _floorView ? _floorView->toolManager() : nullptr;
    if (!tools || _cursor.x == -1 || _cursor.y == -1)
        return false;
    const int index = tools->toolIndex();
    if (index != ToolManager::WallToolIndex && index != ToolManager::VirtualWallToolIndex)
        return false;
    IWallToolDrawing* tool = hmWallToolAt(_floorView, index);
    // A wall tool that already has a cursor node suppresses the hint. A tool without the drawing
    // interface has no such node to ask for, so the hint stays on.
    return !tool || !tool->cursorNode();
}

// With the plain wall tool the hint sticks to the tool's cursor node, when there is one, instead
// of the raw mouse point.
fw::Point HintManager::_getCursor(fw::Point m) const
{
    ToolManager* tools = _floorView ? _floorView->toolManager() : nullptr;
    auto* selected = tools ? dynamic_cast<ToolBase*>(tools->selectedTool()) : nullptr;
    // The plain wall tool only: the virtual-wall tool keeps the mouse point.
    if (selected && !dynamic_cast<VirtualWallTool*>(selected) && dynamic_cast<WallTool*>(selected))
        if (auto* drawing = dynamic_cast<IWallToolDrawing*>(selected); drawing && drawing->cursorNode())
            return drawing->cursorNode()->origin();
    return m;
}

void HintManager::_setInvalRectForLastCursor(fw::Point old, float z)
{
    if (!isActive() || !_floorView)
        return;
    // The square is centred on the cursor: at zoom 2 its side is 104, which reaches 52 units each
    // way. The union of the old and new squares lets one repaint erase the previous hint and draw
    // the next.
    const double side = 208.0 / z;
    const fw::Rect a(old.x - side / 2, old.y - side / 2, side, side), b(_cursor.x - side / 2, _cursor.y - side / 2, side, side);
    _floorView->invalidateModelBounds(fw::unionRect(a, b));
}

void HintManager::mouseMovedWithLocalCor(fw::Point m, AccessorDoc& accessor)
{
    // The old position must be saved before _cursor is overwritten, since the area to erase is
    // built from it.
    const fw::Point old = _cursor;
    _cursor = _getCursor(m);
    _setInvalRectForLastCursor(old, accessor.zoomFactor);
}

void HintManager::itemMustStopBeingHighlighted()
{
    _cursor = fw::Point(-1, -1);
    // The whole view is redrawn because the cursor has just been reset: isActive is now false, and
    // _setInvalRectForLastCursor would return without marking anything.
    if (_floorView)
        _floorView->setNeedsDisplay(true);
}

void HintManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    if (!isActive())
        return;
    Floor* floor = accessor.behaviour ? accessor.behaviour->GetFloor() : nullptr;
    if (!floor)
        return;
    // A wall under the cursor takes precedence; a node is looked up only when no wall is found
    // there.
    if (auto* wall = dynamic_cast<Wall*>(WallForPoint(0, accessor, floor, AcceptEverythingFCondition::Instance(), _cursor.x, _cursor.y)))
        _drawRect(wall, accessor.zoomFactor);
    else if (auto* node = dynamic_cast<Node*>(NodeForPoint(accessor, floor, AcceptEverythingFCondition::Instance(), _cursor.x, _cursor.y)))
        _drawRect(node, accessor.zoomFactor);
}

// Projects the cursor onto both side lines of the wall and measures from there to the ends of each
// line. Slots 0 and 1 belong to the right line, 2 and 3 to the left, with the start before the end
// in each pair. A label left empty means that its side is not shown, which is what _drawRect
// tests.
HintManager::WallMeasure HintManager::_measureWall(Wall* wall, float z) const
{
    WallMeasure out;
    const MLine left = wall->leftLine(), right = wall->rightLine();
    out.leftPoint = PointProjectedOntoLine(_cursor, left);
    out.rightPoint = PointProjectedOntoLine(_cursor, right);
    const fw::Point mid((out.leftPoint.x + out.rightPoint.x) / 2, (out.leftPoint.y + out.rightPoint.y) / 2);
    // The line between the projected points runs across the wall, so 90 degrees are added to turn
    // the labels along it. A virtual wall uses its own angle and so does not depend on those two
    // points being apart.
    out.theta = wall->isVirtualWall() ? wall->angle() : ReducedAngle(float(AngleFromPointToPoint(out.leftPoint, out.rightPoint)) + 90.0f);
    const float dR0 = hmDistance(out.rightPoint, right.start), dR1 = hmDistance(out.rightPoint, right.end);
    const float dL0 = hmDistance(out.leftPoint, left.start), dL1 = hmDistance(out.leftPoint, left.end);
    bool showRight = true, showLeft = true;
    // When both sides would show about the same lengths, one pair is enough. Distances are
    // compared as whole units, so 120.4 and 119.8 count as equal. A theta of 290 then keeps the
    // right pair, a theta of 90 the left.
    if (std::round(dL0) == std::round(dR0) && std::round(dL1) == std::round(dR1)) {
        showRight = out.theta >= 270.0f;
        showLeft = !showRight;
    }
    const fw::Point offsets[4] = {{-36, -21}, {36, -21}, {-36, 21}, {36, 21}};
    const float distances[4] = {dR0, dR1, dL0, dL1};
    for (int i = 0; i < 4; ++i) {
        // The offsets are laid out for an unturned wall around mid and then rotated by theta, so
        // the labels keep their places relative to the wall at any angle.
        fw::Point p(mid.x + offsets[i].x / z, mid.y + offsets[i].y / z);
        if (out.theta != 0)
            p = GraphicsUtilities::rotatePoint(p, mid, out.theta);
        out.labelPoints[i] = p;
        if ((i < 2 && showRight) || (i >= 2 && showLeft))
            out.labels[i] = Metrics::shared()->lineStringFromValue(distances[i]);
    }
    return out;
}

void HintManager::_drawRect(Wall* wall, float z)
{
    const WallMeasure measure = _measureWall(wall, z);
    const fw::Point mid((measure.leftPoint.x + measure.rightPoint.x) / 2, (measure.leftPoint.y + measure.rightPoint.y) / 2);
    fw::BezierPath::setDefaultLineWidth(1.0 / z);
    kHintLilac.set();
    const fw::TextAttributes attributes = FontUtils::editorAttributesWithZoomFactor(z, fw::Color::calibratedRGB(0.5, 0.5, 1.0));
    double widest = 0;
    for (int i = 0; i < 4; ++i) {
        if (measure.labels[i].isEmpty())
            continue;
        // The connectors are drawn in this first pass so that the label boxes of the second pass
        // cover their ends.
        fw::BezierPath::strokeLineFromPoint(mid, measure.labelPoints[i]);
        widest = std::max(widest, fw::StringDrawing::widthWithAttributes(measure.labels[i], attributes));
    }
    // All boxes share the width of the widest shown label. With a widest text of 40 at zoom 2 the
    // box is 40 + 10 = 50 wide and 11 high.
    const fw::Size box(widest + 20.0 / z, 22.0 / z);
    for (int i = 0; i < 4; ++i)
        if (!measure.labels[i].isEmpty())
            hmDrawRotatedLabel(measure.labelPoints[i], box, measure.theta, measure.labels[i], attributes, z);
    fw::Color::systemBlueColor().set();
    fw::BezierPath::strokeLineFromPoint(measure.leftPoint, measure.rightPoint);
    // The default line width outlasts this call, so it is put back to 1.0 for later drawing.
    fw::BezierPath::setDefaultLineWidth(1.0);
}

void HintManager::_drawRect(Node* node, float z)
{
    const fw::Point c = node->virtualOrigin();
    const double r = node->zoomedNodeRadius(z);
    auto circle = fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(c.x - r, c.y - r, 2 * r, 2 * r));
    circle->setLineWidth(1.0 / z);
    fw::Color::calibratedWhite(1.0, 0.25).setFill();
    circle->fill();
    kHintLilac.setStroke();
    circle->stroke();
}

// ---------------------------------------------------------------------------
// The angle bubbles

Node* NodeDragHighlightManager::shownNode(Node* node)
{
    // A node with a single wall has no angle to show, so the node at the wall's other end stands
    // in for it. If there is no such node, the given one is kept.
    if (node && node->walls().size() == 1)
        if (Node* other = node->walls().front()->counterPart(node))
            return other;
    return node;
}

bool NodeDragHighlightManager::invalRect(fw::Rect* outRect) const
{
    const float z = _floorView ? _floorView->zoomFactor() : 1.0f;
    // Half the side is 80 / z. The bubble centres lie 50 / z from the node, which leaves 30 / z
    // for a bubble's radius and its shadow. Adjust this together with the distance in
    // bubblesForNode.
    const double side = 160.0 / z;
    bool any = false;
    for (Node* drag : {_dragNode1, _dragNode2}) {
        Node* shown = shownNode(drag);
        if (!shown)
            continue;
        const fw::Point o = shown->origin();
        const fw::Rect square(o.x - side / 2, o.y - side / 2, side, side);
        *outRect = any ? fw::unionRect(*outRect, square) : square;
        // The first square replaces whatever the caller's rectangle held, and a second one is
        // merged into it. When no node is shown, the rectangle stays untouched and the result is
        // false.
        any = true;
    }
    return any;
}

void NodeDragHighlightManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    for (Node* drag : {_dragNode1, _dragNode2})
        if (Node* shown = shownNode(drag))
            _drawForDragNode(shown, accessor);
}

void NodeDragHighlightManager::itemWillBeDeleted(fw::Object* item, AccessorDoc&)
{
    // Both slots are tested independently because they may hold the same node. A deleted node left
    // in either would be reached by the next drawRect or invalRect.
    if (item == _dragNode1)
        _dragNode1 = nullptr;
    if (item == _dragNode2)
        _dragNode2 = nullptr;
}

QString NodeDragHighlightManager::angleText(float degrees)
{
    const QString sign = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_CHAR_DEGR"), QString(""), QString());
    const QString format = fw::Bundle::mainBundle().localizedString(QStringLiteral("%1.1f %@"), QString(""), QString());
    return fillAngleFormat(format, degrees, sign);
}

QString NodeDragHighlightManager::fillAngleFormat(QString format, float degrees, const QString& sign)
{
    // The translation's placeholders are only replaced, never handed to a formatting function.
    if (format.count(QStringLiteral("%1.1f")) != 1 || format.count(QStringLiteral("%@")) != 1 ||
        format.count(QLatin1Char('%')) != 2)
        format = QStringLiteral("%1.1f %@");
    // At this point the format holds exactly one of each placeholder and no other percent sign.
    // For "%@ %1.1f" the number is at 3 and the sign at 0, so the number goes first; the default
    // order takes the other branch. The lengths 5 and 2 are those of the placeholders.
    const qsizetype number = format.indexOf(QStringLiteral("%1.1f"));
    const qsizetype text = format.indexOf(QStringLiteral("%@"));
    QString out = format;
    // Replace the later placeholder first so the earlier one's position stays valid.
    if (number > text) {
        out.replace(number, 5, QString::number(double(degrees), 'f', 1));
        out.replace(text, 2, sign);
    } else {
        out.replace(text, 2, sign);
        out.replace(number, 5, QString::number(double(degrees), 'f', 1));
    }
    return out;
}

std::vector<NodeDragHighlightManager::Bubble> NodeDragHighlightManager::bubblesForNode(Node* node, float z)
{
    std::vector<Bubble> out;
    if (!node || node->walls().size() < 2)
        return out;
    // Walls that are not long enough are dropped before the pairing, so their neighbours are
    // measured against each other. The count is then checked again, as fewer than two may be left.
    WallList walls;
    for (const auto& w : node->walls())
        if (w->longEnough())
            walls.push_back(w);
    if (walls.size() < 2)
        return out;
    Wall::sortStarByAngle(walls, node);
    const fw::Point n = node->origin();
    for (size_t i = 0; i < walls.size(); ++i) {
        Wall* w = walls[i].get();
        // The last wall pairs with the first, so the bubbles go all the way round the node. Walls
        // sorted at 200, 90 and 0 degrees give 110, 90 and 160, which add up to 360.
        Wall* next = walls[(i + 1) % walls.size()].get();
        Node* wOther = w->counterPart(node);
        Node* nextOther = next->counterPart(node);
        if (!wOther || !nextOther)
            continue;
        const float a = float(AngleFromPointToPoint(n, nextOther->origin()));
        const float b = float(AngleFromPointToPoint(n, wOther->origin()));
        Bubble bubble;
        // The angle runs from the next wall up to this one and may pass zero: with a = 350 and b =
        // 20 it is 20 + 360 - 350 = 30. Half of that added to a gives 365, which is reduced below
        // to 5 for the direction of the bubble.
        bubble.degrees = b >= a ? b - a : b + 360.0f - a;
        bubble.text = angleText(bubble.degrees);
        const double f = double(ReducedAngle(a + bubble.degrees / 2)) * M_PI / 180.0;
        bubble.center = fw::Point(n.x + 50.0 / z * std::cos(f), n.y + 50.0 / z * std::sin(f));
        // A right angle to a tenth of a degree (90, 180, 270): 900 tenths.
        bubble.rightAngle = int(std::lround(bubble.degrees * 10.0f)) % 900 == 0;
        out.push_back(bubble);
    }
    return out;
}

void NodeDragHighlightManager::_drawForDragNode(Node* node, AccessorDoc& accessor)
{
    const float z = accessor.zoomFactor;
    const std::vector<Bubble> bubbles = bubblesForNode(node, z);
    if (bubbles.empty())
        return;
    fw::BezierPath::setDefaultLineWidth(1.0 / z);
    const fw::TextAttributes measuring = FontUtils::editorAttributesWithZoomFactor(z);
    const fw::Point n = node->origin();
    fw::GraphicsContext* gc = fw::GraphicsContext::currentContext();
    for (const Bubble& bubble : bubbles) {
        const fw::Size own = fw::StringDrawing::sizeWithAttributes(bubble.text, measuring);
        // The text for 360.0 sets a minimum size, so bubbles with short texts come out as large as
        // those with long ones.
        const fw::Size reference = fw::StringDrawing::sizeWithAttributes(angleText(360.0f), measuring);
        const double g = std::max({own.width, own.height, reference.width, reference.height});
        const double r = std::round(g / 2 + 2.0 / z);
        auto circle = fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(bubble.center.x - r, bubble.center.y - r, 2 * r, 2 * r));
        circle->setLineWidth(1.0 / z);
        auto pointer = ndhmTriangle(n, bubble.center, z);
        pointer->setLineWidth(1.0 / z);
        // The comparison works on rounded tenths: 89.96 degrees counts as a right angle and is
        // lilac, 89.9 is grey.
        const fw::Color u = bubble.rightAngle ? kHintLilac : fw::Color::systemGrayColor();
        fw::GraphicsContext::saveGraphicsState();
        if (gc)
            gc->setShadow(fw::Shadow::shadowWithOffset(fw::Size(0, 0), 3.0 / z, u).get());
        u.setStroke();
        pointer->stroke();
        circle->stroke();
        fw::GraphicsContext::restoreGraphicsState();
        // The fills come after the strokes and cover the lines inside the joined shape, so circle
        // and pointer read as one outline. The restored state has also removed the shadow, which
        // would otherwise fall from the fills too.
        fw::Color::whiteColor().setFill();
        pointer->fill();
        circle->fill();
        const fw::TextAttributes attributes = FontUtils::editorAttributesWithZoomFactor(z, u);
        const fw::Size size = fw::StringDrawing::sizeWithAttributes(bubble.text, attributes);
        fw::StringDrawing::drawAtPoint(bubble.text,
                                       fw::Point(std::round(bubble.center.x - size.width / 2), std::round(bubble.center.y - size.height / 2)),
                                       attributes);
    }
    fw::BezierPath::setDefaultLineWidth(1.0);
}

// Builds the pointer from a node at a to a bubble centred at c, with a base 10 / z wide at right
// angles to that line. For a = (0, 0), c = (50, 0) and zoom 1, s is 0.1 and the base points are
// (50, -5) and (50, 5).
fw::Ref<fw::BezierPath> ndhmTriangle(fw::Point a, fw::Point c, float z)
{
    double d = std::hypot(c.x - a.x, c.y - a.y);
    if (d == 0) {
        fw::logf("%s - %@", "scalePointToSize", QStringLiteral("attempt to divide by zero!"));
        // Any non-zero value works here, because both differences are zero and the three points
        // coincide anyway; it only keeps the division below defined.
        d = 1;
    }
    const double s = 5.0 / z / d;
    const double g = (c.y - a.y) * s, h = -(c.x - a.x) * s;
    const fw::Point points[3] = {a, fw::Point(c.x + g, c.y + h), fw::Point(c.x - g, c.y - h)};
    return vbpAlloc(points, 3, QStringLiteral("ndhmTriangle"));
}
