/*
 * Ties a scene node to the model object it shows and carries queued changes to wall containers.
 * queueLineContainerUpdate hands heap data to the graph under a function name, and
 * LineContainer::InvokeFunction picks the change by that name, applies it and frees the data.
 */
#include "Classes/3D/Containers/SelectableContainer.h"

#include "Classes/3D/Containers/ContainerUpdateData.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Model/Selectable.h"

namespace {
// A model item, or a panel's stand-in of one.
DocumentHandle* documentOfSelectable(fw::Object* selectable)
{
    // Null or an object of another kind gives a null document, so a container can be built for
    // either.
    auto* s = dynamic_cast<InspectorEditable*>(selectable);
    return s ? s->document() : nullptr;
}

QString uniqueOfSelectable(fw::Object* selectable)
{
    auto* s = dynamic_cast<InspectorEditable*>(selectable);
    return s ? s->unique() : QString();
}
}  // namespace

SelectableContainer::SelectableContainer(fw::Object* selectableObject)
    : selectable(selectableObject), document(documentOfSelectable(selectableObject))
{
}

// The model object may be let go of here on the scene's worker; its count is atomic.
SelectableContainer::~SelectableContainer() = default;

LineContainer::LineContainer(fw::Object* wall) : SelectableContainer(wall), unique(uniqueOfSelectable(wall)) {}

LineContainer::~LineContainer() = default;

bool LineContainer::InvokeFunction(const QString& functionName, void* argument)
{
    if (functionName == QLatin1String("UpdateVertices")) {
        auto* data = static_cast<LineContainerUpdateData*>(argument);
        if (data)
            data->Apply(GetSceneNode(), this);
        // The data belongs to this call once it arrives and is freed even when there was nothing
        // to apply.
        delete data;
        return true;
    }
    if (functionName == QLatin1String("ChangeFloorOrder")) {
        auto* data = static_cast<LineContainerUpdateData*>(argument);
        ChangeFloorOrder(data);
        delete data;
        return true;
    }
    if (functionName == QLatin1String("UpdateExteriorMaterials")) {
        // This argument is a model object, not update data, so it is not deleted here.
        UpdateExteriorMaterials(static_cast<fw::Object*>(argument));
        return false;
    }
    return ObjectRootNode::InvokeFunction(functionName, argument);
}

// Takes over data on every path, so the caller must not touch it afterwards.
void queueLineContainerUpdate(SceneNode* graph, ObjectNode* container, const QString& functionName,
                              LineContainerUpdateData* data)
{
    if (!graph) {
        delete data;
        return;
    }
    // The graph sees only an untyped pointer, hence the typed deleter passed along.
    graph->InvokeFunction(container, functionName, static_cast<void*>(data),
                          [](void* p) { delete static_cast<LineContainerUpdateData*>(p); });
}
