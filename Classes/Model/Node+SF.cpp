// The node's scene objects and scene feed, and the operations other subsystems send by name.
#include "Classes/Model/Node.h"

#include "Classes/Model/WNCFloorSeams.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Model/WallSceneSeams.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

// The scene argument is not used: the container is made from the node and the accessor. A floor
// without a document is logged, but the container is still made.
void Node::constructObjects3D(IDocumentScene*, AccessorServices* services)
{
    static const char* const function = "-[Node(Selectable) constructObjects3D:accessor:]";
    if (!fw::Seam<IWNCFloors>::get().modelDocument(floor()))
        fw::logf("%s - %@ == NULL", function, "_document");
    if (_nodeRefs->nodeContainer) {
        // A second call keeps the first container. Overwriting the pointer would leave the first
        // one with nobody here to delete it.
        fw::logf("%s - %@ != NULL", function, "_nodeRefs->nodeContainer");
        return;
    }
    _nodeRefs->nodeContainer = fw::Seam<IWallScene>::get().createContainer(this, services);
}

// Undoes constructObjects3D. A node that has no container is logged, and the rest still runs, so
// the node is reported as vanishing either way.
void Node::deconstructObjects3D(IDocumentScene*, AccessorServices* services)
{
    if (_nodeRefs->nodeContainer)
        fw::Seam<IWallScene>::get().deleteContainer(_nodeRefs->nodeContainer, services);
    else
        fw::logf("%s - %@ == NULL", "-[Node(Selectable) deconstructObjects3D:accessor:]", "_nodeRefs->nodeContainer");
    // Cleared so that a later constructObjects3D makes a new container and the sf_ operations skip
    // the node instead of reaching a deleted one.
    _nodeRefs->nodeContainer = nullptr;
    // The marker is used only when the accessor carries an update map; without one nothing is
    // queued.
    if (services && services->hasUpdateMap())
        services->sceneFeedMarker()->AddVanishingItem(this);
}

// Holds one entry at most, and is empty before constructObjects3D and after deconstructObjects3D.
std::vector<void*> Node::allObjects3D()
{
    if (!_nodeRefs->nodeContainer)
        return {};
    return {_nodeRefs->nodeContainer};
}

namespace {
// Guard shared by the three sf_ operations. The caller passes its own name, so the log tells which
// update met a node without a container.
bool hasContainer(const Node* n, const char* function)
{
    if (n->nodeContainer())
        return true;
    fw::logf("%s - %@ == NULL", function, "_nodeRefs->nodeContainer");
    return false;
}
}  // namespace

void Node::sf_updateVertices(SFContext* context)
{
    if (hasContainer(this, "-[Node(SF) sf_updateVertices:]"))
        fw::Seam<IWallScene>::get().updateVertices(this, context, false);
}

void Node::sf_floorStructureDidChange(SFContext* context)
{
    // The same vertex update as sf_updateVertices, but with the last argument true.
    if (hasContainer(this, "-[Node(SF) sf_floorStructureDidChange:]"))
        fw::Seam<IWallScene>::get().updateVertices(this, context, true);
}

void Node::sf_updateExtWallForcedOpacity(SFContext* context)
{
    if (hasContainer(this, "-[Node(SF) sf_updateExtWallForcedOpacity:]"))
        fw::Seam<IWallScene>::get().updateForcedOpacities(this, context);
}

void Node::collectInspectorObjects(const fw::Value& set)
{
    // The loop runs over a copy of the list, so it stays valid even if a call changes the node's
    // walls.
    for (const auto& w : WallList(_walls))
        w->collectInspectorObjects(set);
    // With fewer than three corners there is no junction polygon, and the node adds nothing of its
    // own after its walls.
    if (!hasIntersectionPath())
        return;
    if (!_nodeRefs->nodeContainer)
        fw::logf("%s - %@", "-[Node(Node_InspectorObjects) collectInspectorObjects:]", "attempt to insert null pointer");
    else
        fw::Seam<IWallScene>::get().addInspectorNode(_nodeRefs->nodeContainer, set);
}

// ---------------------------------------------------------------------------
// Operations by name

void registerNodeOperations(fw::Class& c)
{
    using A = fw::Arguments;
    // The cast is unchecked: these operations must be sent to a Node.
    auto self = [](fw::Object* o) { return static_cast<Node*>(o); };
    // A missing argument becomes an empty value instead of a read past the end, so an operation
    // sent with too few arguments still runs.
    auto arg = [](const A& a, size_t i) { return i < a.size() ? a[i] : fw::Value(); };
    auto wall = [arg](const A& a) { return arg(a, 0).as<Wall>(); };
    // In these names each colon stands for one argument, in order: "setUnique:accessor:" reads the
    // id at index 0 and the wrapped accessor at index 1. A changed name breaks the callers that
    // send it as text, and the compiler does not notice.
    c.addMethod("initWithAccessor:properties:origin:height:unique:", [=](fw::Object* o, const A& a) {
        Node* n = self(o)->initWithAccessor(AccessorServices::unwrap(arg(a, 0)), arg(a, 1).toDictionary(), arg(a, 2).toPoint(),
                                            arg(a, 3).toFloat(), arg(a, 4).toString());
        // A failed creation answers an empty value. The cast to fw::Object* comes first so that
        // the value holds the object base and not a Node pointer of another type.
        return n ? fw::Value(static_cast<fw::Object*>(n)) : fw::Value();
    });
    // Hands out the array that _syncWallsArray keeps in step with the wall list.
    c.addProperty("walls", [=](fw::Object* o) { return fw::Value(self(o)->wallsArray()); });
    c.addMethod("removeWall:", [=](fw::Object* o, const A& a) { self(o)->removeWall(wall(a)); return fw::Value(); });
    c.addProperty("nodeLocked", [=](fw::Object* o) { return fw::Value(self(o)->nodeLocked()); });
    c.addMethod("lockNode:", [=](fw::Object* o, const A& a) {
        self(o)->lockNode(AccessorServices::unwrap(arg(a, 0)));
        return fw::Value();
    });
    c.addMethod("unlockNode:", [=](fw::Object* o, const A& a) {
        self(o)->unlockNode(AccessorServices::unwrap(arg(a, 0)));
        return fw::Value();
    });
    c.addProperty("isDockingNode", [=](fw::Object* o) { return fw::Value(self(o)->isDockingNode()); });
    c.addProperty("height", [=](fw::Object* o) { return fw::Value(self(o)->height()); });
    c.addProperty("offsetToFloor", [=](fw::Object* o) { return fw::Value(self(o)->offsetToFloor()); });
    c.addProperty("virtualOrigin", [=](fw::Object* o) { return fw::Value(self(o)->virtualOrigin()); });
    c.addProperty("hasIntersectionPath", [=](fw::Object* o) { return fw::Value(self(o)->hasIntersectionPath()); });
    // The container travels as a bare pointer, without ownership; it is null while the node has no
    // scene objects.
    c.addProperty("nodeContainer", [=](fw::Object* o) { return fw::Value::pointer(self(o)->nodeContainer()); });
    c.addMethod("setOrigin:", [=](fw::Object* o, const A& a) { self(o)->setOrigin(arg(a, 0).toPoint()); return fw::Value(); });
    c.addMethod("translateAbout:", [=](fw::Object* o, const A& a) {
        self(o)->translateAbout(arg(a, 0).toPoint());
        return fw::Value();
    });
    c.addMethod("setUnique:accessor:", [=](fw::Object* o, const A& a) {
        self(o)->setUnique(arg(a, 0).toString(), AccessorServices::unwrap(arg(a, 1)));
        return fw::Value();
    });
    // Drops this node's derived geometry and queues its vertices, but does not reach the far nodes
    // or the rooms as triggerWNCChange does.
    c.addMethod("_handleWNCChange", [=](fw::Object* o, const A&) { self(o)->_handleWNCChange(); return fw::Value(); });
    c.addMethod("rq_invokeAllSceneUpdates:", [=](fw::Object* o, const A& a) {
        // The queue and the scene feed contexts below arrive as bare pointers and must outlive the
        // call.
        self(o)->rq_invokeAllSceneUpdates(arg(a, 0).pointerAs<ISFQueue>());
        return fw::Value();
    });
    c.addMethod("sf_updateVertices:", [=](fw::Object* o, const A& a) {
        self(o)->sf_updateVertices(arg(a, 0).pointerAs<SFContext>());
        return fw::Value();
    });
    c.addMethod("sf_floorStructureDidChange:", [=](fw::Object* o, const A& a) {
        self(o)->sf_floorStructureDidChange(arg(a, 0).pointerAs<SFContext>());
        return fw::Value();
    });
    c.addMethod("sf_updateExtWallForcedOpacity:", [=](fw::Object* o, const A& a) {
        self(o)->sf_updateExtWallForcedOpacity(arg(a, 0).pointerAs<SFContext>());
        return fw::Value();
    });
    c.addMethod("dependenciesForDragging", [=](fw::Object* o, const A&) {
        // The typed list is repacked into an array, since a caller by name can take only a single
        // value.
        auto list = fw::make<fw::Array>();
        for (const auto& d : self(o)->dependenciesForDragging())
            list->addObject(fw::Value(static_cast<fw::Object*>(d.get())));
        return fw::Value(list);
    });
    c.addMethod("showSCEditorPanel", [=](fw::Object* o, const A&) { self(o)->showSCEditorPanel(); return fw::Value(); });
    c.addMethod("merge", [=](fw::Object* o, const A&) { self(o)->merge(); return fw::Value(); });
    c.addMethod("canMerge:accessor:", [=](fw::Object* o, const A& a) {
        // The first argument tells whether two walls are selected, which lets canMerge accept a
        // selection of two.
        return fw::Value(self(o)->canMerge(arg(a, 0).toBool(), AccessorServices::unwrap(arg(a, 1))));
    });
    c.addMethod("collectInspectorObjects:", [=](fw::Object* o, const A& a) {
        self(o)->collectInspectorObjects(arg(a, 0));
        return fw::Value();
    });
}
