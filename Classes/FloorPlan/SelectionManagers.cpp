#include "Classes/FloorPlan/SelectionManagers.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Array.h"

// The building's drags and the update graph's selection updater reach the manager by name.
static void setupDependencyManager(fw::Class& c)
{
    auto self = [](fw::Object* o) { return static_cast<DependencyManager*>(o); };
    c.addMethod("selectionDidChange:", [self](fw::Object* o, const fw::Arguments& a) {
        AccessorServices* services = a.empty() ? nullptr : AccessorServices::unwrap(a[0]);
        if (AccessorDoc* accessor = services ? services->transaction() : nullptr)
            self(o)->selectionDidChange(*accessor);
        return fw::Value();
    });
    c.addMethod("draggingDependenciesForSelectables:accessor:", [](fw::Object*, const fw::Arguments& a) {
        AccessorServices* services = a.size() < 2 ? nullptr : AccessorServices::unwrap(a[1]);
        AccessorDoc* accessor = services ? services->transaction() : nullptr;
        fw::Array* items = a.empty() ? nullptr : a[0].toArray();
        if (!accessor || !items)
            return fw::Value(fw::make<fw::Array>());
        auto set = DependencyManager::draggingDependenciesForSelectables(*items, *accessor);
        return fw::Value(fw::make<fw::Array>(std::vector<fw::Value>(set->begin(), set->end())));
    });
    c.addMethod("dependenciesForDragging", [self](fw::Object* o, const fw::Arguments&) {
        fw::Set* set = self(o)->dependenciesForDragging();
        return fw::Value(fw::make<fw::Array>(std::vector<fw::Value>(set->begin(), set->end())));
    });
    c.addMethod("dependentGaps", [self](fw::Object* o, const fw::Arguments&) {
        fw::Set* set = self(o)->dependentGaps();
        return fw::Value(fw::make<fw::Array>(std::vector<fw::Value>(set->begin(), set->end())));
    });
}
FW_DEFINE_CLASS_WITH(DependencyManager, Manager, fw::NotArchivable, setupDependencyManager)
FW_DEFINE_CLASS(FlipManager, Manager, fw::NotArchivable)

namespace {
void addWallGaps(fw::Set& into, const Wall* wall)
{
    if (fw::Array* gaps = wall->gaps())
        for (const fw::Value& g : *gaps)
            into.addObject(g);
}
}  // namespace

Manager* DependencyManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    selectionDidChange(accessor);
    return this;
}

void DependencyManager::selectionDidChange(AccessorDoc& accessor)
{
    const fw::Array empty;
    _dependenciesForDragging =
        draggingDependenciesForSelectables(accessor.newSelection ? *accessor.newSelection : empty, accessor);
    _dependentGaps = dependentGapsForDraggingDependencies(*_dependenciesForDragging, accessor);
}

void DependencyManager::itemWillBeDeleted(fw::Object* item, AccessorDoc&)
{
    _dependenciesForDragging->removeObject(fw::Value(item));
    _dependentGaps->removeObject(fw::Value(item));
}

fw::Ref<fw::Set> DependencyManager::draggingDependenciesForSelectable(fw::Object* item, AccessorDoc& accessor)
{
    auto one = fw::make<fw::Array>();
    one->addObject(fw::Value(item));
    return draggingDependenciesForSelectables(*one, accessor);
}

fw::Ref<fw::Set> DependencyManager::draggingDependenciesForSelectables(const fw::Array& items, AccessorDoc& accessor)
{
    auto result = fw::make<fw::Set>();
    for (const fw::Value& v : items)
        if (auto* s = dynamic_cast<Selectable*>(v.toObject()))
            for (const auto& d : s->dependenciesForDragging())
                result->addObject(fw::Value(static_cast<fw::Object*>(d.get())));
    // The doors and windows of walls whose both ends move go along.
    if (fw::Array* walls = accessor.behaviour ? accessor.behaviour->WallsInFloor() : nullptr)
        for (const fw::Value& w : *walls)
            if (auto* wall = dynamic_cast<Wall*>(w.toObject()))
                if (wall->originNode() && wall->destinationNode() &&
                    result->containsObject(fw::Value(static_cast<fw::Object*>(wall->originNode()))) &&
                    result->containsObject(fw::Value(static_cast<fw::Object*>(wall->destinationNode()))))
                    addWallGaps(*result, wall);
    return result;
}

fw::Ref<fw::Set> DependencyManager::dependentGapsForDraggingDependencies(const fw::Set& dependencies, AccessorDoc&)
{
    auto result = fw::make<fw::Set>();
    for (const fw::Value& v : dependencies)
        if (auto* node = dynamic_cast<Node*>(v.toObject()))
            for (const auto& wall : node->walls())
                addWallGaps(*result, wall.get());
    return result;
}

// ---------------------------------------------------------------------------

bool FlipManager::canFlip(AccessorDoc& accessor)
{
    if (!accessor.newSelection)
        return false;
    for (const fw::Value& v : *accessor.newSelection)
        if (dynamic_cast<Wall*>(v.toObject()) || dynamic_cast<Ceiling*>(v.toObject()))
            return true;
    return false;
}

void FlipManager::flip(AccessorDoc& accessor)
{
    if (!accessor.newSelection)
        return;
    const std::vector<fw::Value> items(accessor.newSelection->begin(), accessor.newSelection->end());
    for (const fw::Value& v : items)
        if (auto* wall = dynamic_cast<Wall*>(v.toObject()))
            wall->flipDelta();
        else if (auto* ceiling = dynamic_cast<Ceiling*>(v.toObject()))
            ceiling->flipDelta();
}
