// A piece of furniture in the 3D scene: its model container, filled from its template, and the
// transform that stands the model (centred in x and z) on the item's box.

#include "Classes/Model/Furniture.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/FurnitureCellsListener.h"
#include "Classes/Model/ModelSeams.h"
#include "Platform/Core/Log.h"

#include <cmath>

void Furniture::constructObjects3D(IDocumentScene*, AccessorServices* accessor)
{
    XMLTemplateDesc desc;
    const bool found = fw::Seam<IXMLTemplates>::get().templateForPath(_incompletePath, document(), desc);
    _initXMLAttributesFromNewInstance(found ? &desc : nullptr);
    void* container = fw::Seam<ITemplateObjectScene>::get().updateContainer(rootContainer(), this, accessor);
    if (!container)
        fw::logf("%s - %@ == NULL ( %@ )", "+[Furniture(SF) updateFurnitureContainer:withFurniture:sceneNode:needsInspectorUpdate:accessor:]",
                 "instance3D", _incompletePath);
    _xmlSelectableRefs->SetRootContainer(container, "FurnitureContainer");
}

void Furniture::deconstructObjects3D(IDocumentScene*, AccessorServices* accessor)
{
    void* root = rootContainer();
    if (!root) {
        fw::logf("%s - %@ == NULL", "-[Furniture(Selectable) deconstructObjects3D:accessor:]", "_xmlSelectableRefs->GetRootContainer()");
        return;
    }
    fw::Seam<ITemplateObjectScene>::get().deleteContainer(root, accessor);
    _xmlSelectableRefs->SetRootContainer(nullptr);
    if (accessor)
        accessor->queueVanishing(this);
}

void* Furniture::sf_updateObjects3D(SFContext* context, bool needsInspectorUpdate)
{
    void* node = fw::Seam<ITemplateObjectScene>::get().updateContainer(rootContainer(), this, servicesOf(context));
    if (!node)
        fw::logf("%s - %@ == NULL ( %@ )", "+[Furniture(SF) updateFurnitureContainer:withFurniture:sceneNode:needsInspectorUpdate:accessor:]",
                 "instance3D", _incompletePath);
    // The cells' models are new: their fields may be others (the inspector's composite field hears it).
    if (needsInspectorUpdate && getComposite())
        FurnitureCells::announce(this);
    return node;
}

Transform3D Furniture::makeTransform3DWithFurniture(Furniture* f, float stackHeightStart)
{
    const double theta = double(f->rotationOrAngle()) * 3.14159265358979323846 / 180.0;
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    const fw::Point o = f->origin();
    const fw::Size size = f->size();
    const float cx = float(o.x + size.width / 2), cz = float(o.y + size.height / 2);
    return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, cx, stackHeightStart + f->baseheight(), cz, 1};
}

Transform3D Furniture::sf_makeTransform3D()
{
    return makeTransform3DWithFurniture(this, fw::Seam<ITemplateObjectFloors>::get().stackHeightStart(floor()));
}

void Furniture::sf_floorStructureDidChange(SFContext* context)
{
    // The floor's heights may have moved: the model stands on its new base.
    if (rootContainer())
        sf_change3DTransform(context);
}

void Furniture::sf_changeCGIDs(SFContext* context)
{
    if (void* root = rootContainer())
        fw::Seam<ITemplateObjectScene>::get().updateRoomId(root, this, servicesOf(context));
}
