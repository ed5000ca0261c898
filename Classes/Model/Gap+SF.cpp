// A gap in the 3D scene: its model container, the transform that puts the model on the plan,
// its place as a stencil in its wall's container, the materials of the opening's reveal, its
// room ids and the window light.

#include "Classes/Model/Gap.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/IRoomMaps.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Wall.h"

#include "Classes/Base/ObjectExt.h"
#include "Platform/Core/Log.h"

#include <cmath>

// ---------------------------------------------------------------------------
// Container and transform

void Gap::constructObjects3D(IDocumentScene*, AccessorServices* accessor)
{
    // The template's attributes come first: they set templateEmitsDaylight, which
    // sf_rebuildWindowLightSourceNode later consults through isLightEmitter. A template that is
    // not found passes null, and Gap's reader then returns before it touches that flag.
    XMLTemplateDesc desc;
    const bool found = fw::Seam<IXMLTemplates>::get().templateForPath(_incompletePath, document(), desc);
    _initXMLAttributesFromNewInstance(found ? &desc : nullptr);
    ITemplateObjectScene& scene = fw::Seam<ITemplateObjectScene>::get();
    _xmlSelectableRefs->SetRootContainer(scene.updateContainer(rootContainer(), this, accessor), "GapContainer");
    if (rootContainer() && accessor) {
        scene.setIntProperty(rootContainer(), "lightMappingPriority", 400, accessor);
        // The light is just queued here; without an accessor there is no queue and no light is
        // asked for.
        accessor->queueSceneFeed(AccessorServices::SceneFeedList::rebuildWindowLight, this);
    }
}

void Gap::deconstructObjects3D(IDocumentScene*, AccessorServices* accessor)
{
    if (void* root = rootContainer()) {
        fw::Seam<ITemplateObjectScene>::get().deleteContainer(root, accessor);
        _xmlSelectableRefs->SetRootContainer(nullptr);
    } else {
        fw::logf("%s - %@ == NULL", "-[Gap(Selectable) deconstructObjects3D:accessor:]", "_xmlSelectableRefs->GetRootContainer()");
    }
    // A light still set (also one never put into the scene) goes with the gap.
    if (void* light = _gapRefs->lightSourceNode) {
        fw::Seam<ITemplateObjectScene>::get().deleteWindowLight(light, _gapRefs->lightSourceNodeInScene, accessor);
        _gapRefs->lightSourceNode = nullptr;
        _gapRefs->lightSourceNodeInScene = false;
    }
    if (accessor) {
        accessor->queueSceneFeed(AccessorServices::SceneFeedList::removeWindowLight, this);
        accessor->queueVanishing(this);
    }
}

// The node is returned without being stored in _xmlSelectableRefs; a null result has been logged
// and reaches the caller.
void* Gap::sf_updateObjects3D(SFContext* context, bool)
{
    void* node = fw::Seam<ITemplateObjectScene>::get().updateContainer(rootContainer(), this, servicesOf(context));
    if (!node)
        fw::logf("%s - %@ == NULL", "+[Gap(SF) updateGapContainer:withGap:sceneNode:accessor:]", "instance3D");
    return node;
}

// Plan x and y become scene x and z, and b is the height. Each of the first three groups of four
// is the image of one model axis, and the last is the position. At 90 degrees c is 0 and s is 1,
// so the model's x axis goes to (0, 0, 1), which is plan y.
Transform3D Gap::makeTransform3DWithGap(Gap* g, float b)
{
    const double theta = double(g->angle()) * 3.14159265358979323846 / 180.0;
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    // Door and window models stand centred in x and z: their centre goes onto the gap's origin.
    const fw::Point o = g->origin();
    return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, float(o.x), b, float(o.y), 1};
}

// The height here is the floor's start alone; the base height that calculateAABB adds is not part
// of this transform.
Transform3D Gap::sf_makeTransform3D()
{
    return makeTransform3DWithGap(this, fw::Seam<ITemplateObjectFloors>::get().stackHeightStart(floor()));
}

void Gap::sf_reload3DModel(SFContext* context)
{
    // The light goes before the reload and is rebuilt after it, so its size and direction are read
    // afresh.
    sf_removeWindowLightSourceNode(context);
    XMLSelectable::sf_reload3DModel(context);
    sf_rebuildWindowLightSourceNode(context);
    invalidateFlapProperties();
}

void Gap::sf_changeCGIDs(SFContext* context)
{
    int positive = 0, negative = 0;
    const auto* map = dynamic_cast<IGapRoomIds*>(fw::Seam<ITemplateObjectFloors>::get().roomMap(floor(), ITemplateObjectFloors::RoomMap::itemToCGID));
    // Both ids are written or neither is: a map of another kind, a gap the map does not know or a
    // missing container ends it here.
    if (!map || !map->gapRoomIds(_unique, &positive, &negative) || !rootContainer())
        return;
    ITemplateObjectScene& scene = fw::Seam<ITemplateObjectScene>::get();
    scene.setIntProperty(rootContainer(), "roomIdInPositiveZDirection", positive, servicesOf(context));
    scene.setIntProperty(rootContainer(), "roomIdInNegativeZDirection", negative, servicesOf(context));
}

// ---------------------------------------------------------------------------
// Docking the model into its wall's container

void Gap::sf_dockModelToWall(fw::Object* wallObject, ISFQueue* marker)
{
    auto* w = dynamic_cast<Wall*>(wallObject);
    if (!isValid() || !w)
        return;
    SFContext* context = marker ? marker->context() : nullptr;
    if (w != _gapRefs->wallSetBySF) {
        // Moving between walls is a full undock followed by a dock, so the model is reloaded
        // twice: once on leaving the old wall and once in the new one.
        if (_gapRefs->wallSetBySF)
            sf_undockModelFromWall(_gapRefs->wallSetBySF, marker);
        ITemplateObjectScene& scene = fw::Seam<ITemplateObjectScene>::get();
        AccessorServices* a = servicesOf(context);
        if (void* root = rootContainer())
            scene.insertAsStencil(root, w->lineContainer(), a);
        sf_reload3DModel(context);
        scene.invalidateMeshOctrees(a);
        // The root is fetched again rather than kept from before the reload, so the transform goes
        // onto whichever container is current.
        if (void* root = rootContainer()) {
            const Transform3D t = makeTransform3D();
            scene.setTransform(root, t.data(), a);
        }
    }
    // Recorded even when there was no container to insert, because sf_undockModelFromWall does
    // nothing while this is null.
    _gapRefs->wallSetBySF = w;
}

// The wall argument is not used: wallSetBySF decides whether there is a docking to undo. It is
// cleared last, and a second call then returns at once.
void Gap::sf_undockModelFromWall(fw::Object*, ISFQueue* marker)
{
    if (!isValid() || !_gapRefs->wallSetBySF)
        return;
    SFContext* context = marker ? marker->context() : nullptr;
    ITemplateObjectScene& scene = fw::Seam<ITemplateObjectScene>::get();
    AccessorServices* a = servicesOf(context);
    sf_reload3DModel(context);
    if (void* root = rootContainer())
        scene.insertUnderRoot(root, a);
    scene.invalidateMeshOctrees(a);
    _gapRefs->wallSetBySF = nullptr;
}

// ---------------------------------------------------------------------------
// Reveal materials

namespace {
// The order is back, then front, each as sides, top, bottom. The values in sf_updateWallMaterials
// are matched to it by index, so both must change together.
const char* const kRevealKeys[6] = {
    "properties.mconfig_id_*innerframe_back_sides",  "properties.mconfig_id_*innerframe_back_top",
    "properties.mconfig_id_*innerframe_back_bottom", "properties.mconfig_id_*innerframe_front_sides",
    "properties.mconfig_id_*innerframe_front_top",   "properties.mconfig_id_*innerframe_front_bottom"};
}  // namespace

// Each face of the opening takes the look of the room on its side: the wall's texture on the
// sides, and the ceiling or floor where the opening reaches them. A face without a room gets
// brick, with the "-1" material as its floor.
void Gap::sf_updateWallMaterials(SFContext* context)
{
    static const char* const function = "-[Gap(SF) sf_updateWallMaterials:]";
    AccessorServices* a = servicesOf(context);
    ITemplateMaterials& materials = fw::Seam<ITemplateMaterials>::get();
    const QString none = materials.configIDForRef(document(), "-1");
    // An undocked gap has no rooms to match, and its six keys are reset even when it has no root
    // container.
    if (!_wall) {
        for (const char* k : kRevealKeys)
            ObjectExt::bcPutString(this, none, QString::fromLatin1(k));
        return;
    }
    // The back is the wall's left face (negative z), the front its right face.
    auto* backRoom = _wall->hasLeftSideCeiling() ? dynamic_cast<IWallSideRoom*>(_wall->leftSideCeiling(a)) : nullptr;
    auto* frontRoom = _wall->hasRightSideCeiling() ? dynamic_cast<IWallSideRoom*>(_wall->rightSideCeiling(a)) : nullptr;
    const QString brick = materials.brickConfigID(document());
    const QString backSides = backRoom ? _wall->stringForPropertyKey("mconfig_id_leftTexture") : brick;
    const QString frontSides = frontRoom ? _wall->stringForPropertyKey("mconfig_id_rightTexture") : brick;
    const QString backFloor = backRoom ? backRoom->floorConfigIDForWalls() : none;
    const QString frontFloor = frontRoom ? frontRoom->floorConfigIDForWalls() : none;
    const QString backCeiling = backRoom ? backRoom->ceilingConfigIDForWalls() : brick;
    const QString frontCeiling = frontRoom ? frontRoom->ceilingConfigIDForWalls() : brick;
    const float sill = sillHeightForReveal();
    bool top = false;
    if (_properties->containsKey("height")) {
        // The two ends of a wall can differ in height, so its top is taken as their mean: 250 and
        // 270 give 260. A sill of 100 with a height of 160 meets that within 0.1, so the top takes
        // the ceiling's material.
        const float wallTop = (_wall->originHeight() + _wall->destinationHeight()) / 2;
        top = std::fabs(wallTop - (sill + height())) < 0.1f;
    } else {
        fw::logf("%s - %@", function, "attributes 'offset_unten' / 'height' not defined in gap xml model!");
    }
    if (!rootContainer())
        return;
    // A sill within 0.1 of zero counts as standing on the floor, and the bottom then takes the
    // floor's material instead of that of the sides.
    const bool raised = std::fabs(sill) >= 0.1f;
    const QString values[6] = {backSides,  top ? backCeiling : backSides,   raised ? backSides : backFloor,
                               frontSides, top ? frontCeiling : frontSides, raised ? frontSides : frontFloor};
    for (int i = 0; i < 6; ++i)
        ObjectExt::bcPutString(this, values[i], QString::fromLatin1(kRevealKeys[i]));
}

// ---------------------------------------------------------------------------
// Window light

void Gap::sf_removeWindowLightSourceNode(SFContext* context)
{
    void* light = _gapRefs ? _gapRefs->lightSourceNode : nullptr;
    if (!light)
        return;
    // A light that never reached the scene is deleted without asking the scene to.
    fw::Seam<ITemplateObjectScene>::get().deleteWindowLight(light, _gapRefs->lightSourceNodeInScene, servicesOf(context));
    _gapRefs->lightSourceNode = nullptr;
    _gapRefs->lightSourceNodeInScene = false;
}

void Gap::sf_rebuildWindowLightSourceNode(SFContext* context)
{
    static const char* const function = "-[Gap(SF) sf_rebuildWindowLightSourceNode:]";
    if (!_gapRefs) {
        fw::logf("%s - %@ == NULL", function, "_gapRefs");
        return;
    }
    // Removal comes before the checks, so a gap that was undocked or no longer emits light ends up
    // without one.
    sf_removeWindowLightSourceNode(context);
    if (!_wall || !isLightEmitter())
        return;
    const std::optional<int> k = daylightDirection();
    if (!k || *k == 0)
        return;
    ITemplateObjectScene& scene = fw::Seam<ITemplateObjectScene>::get();
    AccessorServices* a = servicesOf(context);
    _gapRefs->lightSourceNode = scene.makeWindowLight(*k, floatForPropertyKey("width"), height(), a);
    if (!_gapRefs->lightSourceNode) {
        fw::logf("%s - %@ == NULL", function, "_gapRefs->lightSourceNode");
        return;
    }
    // Without a configuration the light exists but stays out of the scene, with
    // lightSourceNodeInScene false; sf_updateWindowLight inserts it once there is one.
    if (!_gapRefs->lightConfigWrap)
        return;
    // The configuration goes on before the insertion; false says the light is not in the scene
    // yet, as lightSourceNodeInScene does in sf_updateWindowLight.
    scene.applyWindowLightConfig(_gapRefs->lightSourceNode, _gapRefs->lightConfigWrap.get(), false, a);
    scene.insertWindowLight(_gapRefs->lightSourceNode, a);
    _gapRefs->lightSourceNodeInScene = true;
}

void Gap::sf_updateWindowLight(SFContext* context)
{
    if (!_gapRefs->lightConfigWrap) {
        fw::logf("%s - %@ == NULL", "-[Gap(SF) sf_updateWindowLight:]", "_gapRefs->lightConfigWrap");
        return;
    }
    void* light = _gapRefs->lightSourceNode;
    if (!light)
        return;
    ITemplateObjectScene& scene = fw::Seam<ITemplateObjectScene>::get();
    AccessorServices* a = servicesOf(context);
    scene.applyWindowLightConfig(light, _gapRefs->lightConfigWrap.get(), _gapRefs->lightSourceNodeInScene, a);
    // A light made before its configuration came goes into the scene now.
    if (!_gapRefs->lightSourceNodeInScene) {
        scene.insertWindowLight(light, a);
        _gapRefs->lightSourceNodeInScene = true;
    }
}

void Gap::sf_updateSunlightMode(ISFQueue* marker)
{
    if (!_gapRefs->lightSourceNode || !emitsDayLight())
        return;
    const std::optional<int> k = daylightDirection();
    if (!k || *k == 0)
        return;
    ITemplateObjectScene& scene = fw::Seam<ITemplateObjectScene>::get();
    AccessorServices* a = servicesOf(marker ? marker->context() : nullptr);
    // The mode is read from the scene and written as a single property, so the light need not be
    // rebuilt.
    scene.setIntProperty(_gapRefs->lightSourceNode, "sunlightIntensityMode", scene.sunlightIntensityMode(a), a);
}
