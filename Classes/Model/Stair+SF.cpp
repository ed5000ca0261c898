// A stair in the 3D scene: its container (the stair's own model as a room connector), the
// flights of every storey it climbs, and the openings it cuts into the ceilings it passes.

#include "Classes/Model/Stair.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/StairSceneSeams.h"
#include "Platform/Core/Log.h"

namespace {
constexpr const char* kUpdateStairContainer = "+[Stair(SF) updateStairContainer:withStair:sceneNode:accessor:]";
}

void Stair::constructObjects3D(IDocumentScene*, AccessorServices* accessor)
{
    XMLTemplateDesc desc;
    const bool found = fw::Seam<IXMLTemplates>::get().templateForPath(incompletePath(), document(), desc);
    _initXMLAttributesFromNewInstance(found ? &desc : nullptr);
    void* container = fw::Seam<IStairScene>::get().updateStairContainer(rootContainer(), this, accessor);
    if (!container)
        fw::logf("%s - %@ == NULL ( %@ )", kUpdateStairContainer, "instance3D", incompletePath());
    _xmlSelectableRefs->SetRootContainer(container, "StairContainer");
}

void Stair::deconstructObjects3D(IDocumentScene* scene, AccessorServices* accessor)
{
    // The container lets go of its openings and room links before the scene deletes it.
    if (void* root = rootContainer())
        fw::Seam<IStairScene>::get().releaseStair(root, accessor);
    Furniture::deconstructObjects3D(scene, accessor);
}

void* Stair::sf_updateObjects3D(SFContext* context, bool)
{
    void* node = fw::Seam<IStairScene>::get().updateStairContainer(rootContainer(), this, servicesOf(context));
    if (!node)
        fw::logf("%s - %@ == NULL ( %@ )", kUpdateStairContainer, "instance3D", incompletePath());
    return node;
}

void Stair::sf_reload3DModel(SFContext* context)
{
    Furniture::sf_reload3DModel(context);
    AccessorServices* accessor = servicesOf(context);
    fw::Seam<IStairScene>::get().updateStencils(rootContainer(), this, accessor);
    // The new flights take their rooms in this same flush: queued through the accessor, the
    // request met an accessor whose update graph had already run (a reload is sent after it).
    sf_changeCGIDs(context);
}

void Stair::sf_change3DTransform(SFContext* context)
{
    Furniture::sf_change3DTransform(context);
    if (void* root = rootContainer())
        fw::Seam<IStairScene>::get().updatePanelTransforms(root, this, servicesOf(context));
}

void Stair::sf_changeCGIDs(SFContext* context)
{
    if (void* root = rootContainer())
        fw::Seam<IStairScene>::get().changeRoomIds(root, this, servicesOf(context));
}

void Stair::sf_floorStructureDidChange(SFContext* context)
{
    // The storeys' heights moved: every flight and opening is built again.
    if (AccessorServices* accessor = servicesOf(context))
        accessor->queueReloadModel(this, false);
}
