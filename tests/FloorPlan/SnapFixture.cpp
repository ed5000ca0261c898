/*
 * Builds a plan of named nodes and walls and swaps in wall tools whose cursor wall and node a test
 * sets by hand. SetUp adds the floor and buildPlan fills it. The view must then be made with
 * makeSnapTestManager before drawFrom, which reaches the tool through that view.
 */
#include "SnapFixture.h"

#include <cstring>

fw::Ref<ToolBase> SnapTestToolManager::_makeTool(int index)
{
    if (index == WallToolIndex)
        return fw::make<SnapTestWallTool<WallTool>>();
    if (index == VirtualWallToolIndex)
        return fw::make<SnapTestWallTool<VirtualWallTool>>();
    return ToolManager::_makeTool(index);
}

fw::Ref<Manager> makeSnapTestManager(int slot)
{
    if (std::strcmp(FloorView::managerClassName(slot), "ToolManager") == 0)
        return fw::make<SnapTestToolManager>();
    return {};
}

void SnapFixture::SetUp()
{
    FloorViewFixture::SetUp();
    floor = addFloor(true);
}

void SnapFixture::buildPlan(const std::map<std::string, fw::Point>& points, const std::vector<WallSpec>& specs,
                            const std::vector<size_t>& nodeOrder, const std::vector<size_t>& wallOrder)
{
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    // The map sorts by name, so nodeOrder indexes the sorted names, not the order written in the
    // test: with E, G0 and R0, index 0 is E. wallOrder follows specs as given.
    std::vector<std::pair<std::string, fw::Point>> list(points.begin(), points.end());
    for (size_t i : nodeOrder)
        nodes[list[i].first] =
            static_cast<Node*>(FloorItemFactory::createNode(list[i].second, nullptr, 250, false, a));
    // Walls come after the nodes because nodes.at throws for a name not yet created.
    for (size_t i : wallOrder) {
        const WallSpec& w = specs[i];
        walls[w.name] = static_cast<Wall*>(FloorItemFactory::createWall(nodes.at(w.from), nodes.at(w.to), nullptr, false, a));
    }
}

void SnapFixture::drawFrom(const std::string& wallName)
{
    Wall* w = walls.at(wallName);
    w->setIsCursorWall(true);
    w->destinationNode()->setIsCursorNode(true);
    wallTool().wall = w;
    wallTool().node = w->destinationNode();
}

SnapTestWallTool<WallTool>& SnapFixture::wallTool()
{
    // The cast succeeds only for tools made by SnapTestToolManager.
    return *dynamic_cast<SnapTestWallTool<WallTool>*>(view->toolManager()->tools().at(ToolManager::WallToolIndex).get());
}

void SnapFixture::setModifiers(unsigned flags)
{
    GVEvent e;
    e.modifierFlags = flags;
    AccessorDoc a(&document, AccessorReason::FlagsChanged, true);
    view->modifierManager()->updateFlagsFromEvent(e, a);
}

std::string SnapFixture::nameOf(const fw::Object* item) const
{
    if (!item)
        return "";
    for (const auto& [name, n] : nodes)
        if (n == item)
            return name;
    for (const auto& [name, w] : walls)
        if (w == item)
            return name;
    // A non-null item outside both maps, so it stays distinct from null's empty name.
    return "?";
}
