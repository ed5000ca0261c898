// Room surfaces in the 3D scene: a ceiling's floor and ceiling containers and a ceiling group's
// two nodes, made with the surface, fed by the scene feed, deleted through the scene.

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"

#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/SFMarker.h"
#include "Platform/Core/Log.h"

namespace {
// Gives the marker only while the accessor resolves to a document accessor that has an update map.
// A null result means there is no feed to queue on, and callers then skip their updates.
SFMarker* markerOf(AccessorServices* accessor)
{
    AccessorDoc* doc = WNCAccessorScope::docOf(accessor);
    return doc && doc->updateMap ? doc->GetSFMarker() : nullptr;
}

// Leaves out null containers, so the list holds between zero and two entries, the floor's before
// the ceiling's.
std::vector<void*> objectsOf(const RoomSurfaceSceneRefs& refs)
{
    std::vector<void*> all;
    for (void* c : {refs.floorContainer, refs.ceilingContainer})
        if (c)
            all.push_back(c);
    return all;
}
}  // namespace

// ---------------------------------------------------------------------------
// Ceiling

void Ceiling::constructObjects3D(IDocumentScene*, AccessorServices* accessor)
{
    // Creation has to fill the references before the check below, because hasObjects3D decides
    // whether updates are queued.
    fw::Seam<ICeilingScene>::get().createContainers(this, _sceneRefs, accessor);
    // The first geometry is in; the feed places the containers under their group's nodes.
    if (SFMarker* marker = markerOf(accessor); marker && hasObjects3D())
        rq_invokeAllSceneUpdates(marker);
}

void Ceiling::deconstructObjects3D(IDocumentScene*, AccessorServices* accessor)
{
    // A ceiling without containers is only logged; the delete call, the reset and the queueing
    // below still run.
    if (!hasObjects3D())
        fw::logf("%s - %@ == NULL", "-[Ceiling(Selectable) deconstructObjects3D:accessor:]", "_ceilingRefs->ceilingContainer_Floor");
    // The scene needs the references to know what to delete, so they are reset only afterwards.
    // The reset keeps allObjects3D from handing out deleted containers.
    fw::Seam<ICeilingScene>::get().deleteContainers(_sceneRefs, accessor);
    _sceneRefs = RoomSurfaceSceneRefs();
    // What the feed still holds for the ceiling goes with it.
    if (accessor)
        accessor->queueVanishing(this);
}

std::vector<void*> Ceiling::allObjects3D() { return objectsOf(_sceneRefs); }

void Ceiling::sf_updateVertices(SFContext* context) { fw::Seam<ICeilingScene>::get().updateVertices(this, context); }

// The second argument picks the surface: true for the floor, false for the ceiling. The visibility
// updates further down use it the same way.
void Ceiling::sf_updateFloorMaterial(SFContext* context)
{
    fw::Seam<ICeilingScene>::get().updateMaterial(this, true, context);
}

void Ceiling::sf_updateCeilingMaterial(SFContext* context)
{
    fw::Seam<ICeilingScene>::get().updateMaterial(this, false, context);
}

void Ceiling::sf_floorStructureDidChange(SFContext* context)
{
    fw::Seam<ICeilingScene>::get().floorStructureDidChange(this, context);
}

void Ceiling::sf_updateExtWallForcedOpacity(SFContext* context)
{
    fw::Seam<ICeilingScene>::get().updateExteriorMaterials(this, context);
}

// Queues the vertices and both materials, but not the visibility of the two parts. A null marker
// is accepted and does nothing.
void Ceiling::rq_invokeAllSceneUpdates(ISFQueue* marker)
{
    if (!marker)
        return;
    marker->AddToList(SFMarker::cmdsUpdateVertices, this);
    marker->AddToList(SFMarker::cmdsUpdateFloorMaterial, this);
    marker->AddToList(SFMarker::cmdsUpdateCeilingMaterial, this);
}

// Picks the scene update that fits the changed property. setValueForKeyPath calls it last, once
// the new value is stored. Textures and planes are queued on the marker, while the visibility
// switches go straight to the scene seam. Without a live accessor, an update map or containers
// nothing happens, and other key paths are ignored.
void Ceiling::_queueSceneUpdateForKeyPath(const QString& keyPath)
{
    AccessorDoc* doc = GetCurrentAccessor();
    SFMarker* marker = doc && doc->updateMap ? doc->GetSFMarker() : nullptr;
    if (!marker || !hasObjects3D())
        return;
    if (keyPath == QLatin1String("properties.mconfig_id_floorTexture"))
        marker->AddToList(SFMarker::cmdsUpdateFloorMaterial, this);
    else if (keyPath == QLatin1String("properties.mconfig_id_ceilingTexture"))
        marker->AddToList(SFMarker::cmdsUpdateCeilingMaterial, this);
    else if (keyPath == QLatin1String("properties.floorPlaneDescStr") || keyPath == QLatin1String("properties.ceilingPlaneDescStr"))
        marker->AddToList(SFMarker::cmdsUpdateVertices, this);
    else if (keyPath == QLatin1String("properties.floorPartIsVisibleInScene"))
        fw::Seam<ICeilingScene>::get().updatePartIsVisible(this, true, marker);
    else if (keyPath == QLatin1String("properties.ceilingPartIsVisibleInScene"))
        fw::Seam<ICeilingScene>::get().updatePartIsVisible(this, false, marker);
}

// ---------------------------------------------------------------------------
// Ceiling group

void CeilingGroup::constructObjects3D(IDocumentScene*, AccessorServices* accessor)
{
    if (_sceneRefs.floorContainer)
        fw::logf("%s - %@ != NULL", "-[CeilingGroup(Selectable) constructObjects3D:accessor:]", "_ceilingGroupRefs->ceilingGroupContainer_Floor");
    if (_sceneRefs.ceilingContainer)
        fw::logf("%s - %@ != NULL", "-[CeilingGroup(Selectable) constructObjects3D:accessor:]", "_ceilingGroupRefs->ceilingGroupContainer_Ceiling");
    fw::Seam<ICeilingScene>::get().createGroupContainers(this, _sceneRefs, accessor);
}

void CeilingGroup::deconstructObjects3D(IDocumentScene*, AccessorServices* accessor)
{
    // The group itself is passed along with its references, which are cleared only once the scene
    // has used them.
    fw::Seam<ICeilingScene>::get().deleteGroupContainers(this, _sceneRefs, accessor);
    _sceneRefs = RoomSurfaceSceneRefs();
    if (accessor)
        accessor->queueVanishing(this);
}

std::vector<void*> CeilingGroup::allObjects3D() { return objectsOf(_sceneRefs); }
