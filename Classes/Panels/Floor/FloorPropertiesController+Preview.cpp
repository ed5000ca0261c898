// The floor sheet's preview objects: built once as the sheet opens, the levels whose heights
// changed updated in place, built anew when the levels or their order changed, and repainted for a
// new selection or transparency.
#include "Classes/Panels/Floor/FloorPropertiesController.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FPCopyPreview.h"
#include "Classes/Panels/Floor/FPLevelDisplay.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Containers/DisplayingStubs.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

#include <algorithm>

// --- the preview's objects -------------------------------------------------------------------------------

void FloorPropertiesController::doConstructObjects3D(GLPanelScene* scene, AccessorDoc& accessor)
{
    static const char* const op = "-[FloorPropertiesController doConstructObjects3D:accessor:]";
    // The panel's scene asks for the first build inside a message group and for a rebuild right
    // after it: the preview is built once, at the rebuild, where the scene takes its meshes into
    // its picking tree as they come (a group's meshes are sorted into it all at once, at the first
    // frame, in time that grows faster than the plan).
    if (!_firstBuildAsked) {
        _firstBuildAsked = true;
        _firstBuildDeferred = true;
        return;
    }
    if (!scene) {
        fw::logf("%s - %@ == NULL", op, "_scene");
    } else if (_assemblyContainer) {
        fw::logf("%s - %@ != NULL", op, "_assemblyContainer");
    } else {
        _assemblyContainer = FloorAssemblyContainer::Create(this);
        SceneNode* graph = scene->sceneNode();
        if (!_assemblyContainer) {
            fw::logf("%s - %@ == NULL", op, "_assemblyContainer");
        } else if (!graph) {
            fw::logf("%s - %@ == NULL", op, "sceneNode");
        } else {
            // The stand-ins, the containers and the materials ask each level for the same lists
            // of items: read once for the build.
            const std::vector<EditingFloorStub*> levels = floorStubs();
            for (EditingFloorStub* level : levels)
                level->display().holdItemLists();
            struct Release {
                const std::vector<EditingFloorStub*>& levels;
                ~Release()
                {
                    for (EditingFloorStub* level : levels)
                        level->display().releaseItemLists();
                }
            } release{levels};
            // The containers read the levels' heights and planes through the levels' stand-ins.
            for (EditingFloorStub* level : levels)
                level->display().rebuildDisplayingStubs();
            _assemblyContainer->Construct(graph, this, &accessor);
            _materialsShown = _materialsState();
            ++_previewConstructions;
            _builtLevels = _currentLevels();
            showMirrorsFromTheFirstFrame(_assemblyContainer);
            ObjectNodeWriteContext context(graph);
            context.InsertSubNode(graph, _assemblyContainer);
            context.Clear();
            for (EditingFloorStub* level : floorStubs())
                if (!level->showsOwnItems())
                    if (EditingFloorStub* items = level->itemsLevel()) {
                        _copyPreviews.push_back(std::make_unique<FPCopyPreview>(level, items, document()));
                        _copyPreviews.back()->construct(graph, level == selectedLevel(), accessor);
                    }
        }
    }
    if (GLPanelGLView* view = glView())
        view->setNeedsDisplay(true);
}

void FloorPropertiesController::showMirrorsFromTheFirstFrame(AssemblyContainer* assembly)
{
    // A mirror plane is captured in the frames that begin with it in use, and a frame that finds
    // it used asks for another: marked in use as it is built, the first frame already shows the
    // reflections in the levels' floors instead of a second frame of the whole preview.
    if (assembly)
        for (IDisplayingLevel* level : assembly->GetLevels())
            if (ReflectionPlaneNode* plane = assembly->GetReflectionPlaneForFloorUnique(level->unique()))
                plane->IncrementUseCount();
}

void FloorPropertiesController::doDeconstructObjects3D(GLPanelScene* scene)
{
    for (const auto& preview : _copyPreviews)
        preview->deconstruct(scene ? scene->sceneNode() : nullptr);
    _copyPreviews.clear();
    if (!_assemblyContainer) {
        fw::logf("%s - %@ == NULL", "-[FloorPropertiesController doDeconstructObjects3D:]", "_assemblyContainer");
        return;
    }
    SceneNode::DeleteNodeIn(scene ? scene->sceneNode() : nullptr, _assemblyContainer);
    _assemblyContainer = nullptr;
    for (EditingFloorStub* level : floorStubs())
        level->display().releaseDisplayingStubs();
}

void FloorPropertiesController::doUpdateScreen_Vertices(GLPanelScene* scene, AccessorDoc& accessor, bool)
{
    // The walls, junctions and openings are built on their level's start height and the room
    // surfaces from the ceilings' planes, so a changed height is shown by building the levels anew.
    if (!scene || !_assemblyContainer)
        return;
    if (!_updateChangedLevelsInPlace(scene->sceneNode(), accessor))
        destroyAndRebuildObject3D(accessor);
    if (GLPanelGLView* view = glView())
        view->setNeedsDisplay(true);
}

std::vector<FloorPropertiesController::BuiltLevel> FloorPropertiesController::_currentLevels() const
{
    std::vector<BuiltLevel> out;
    for (EditingFloorStub* level : floorStubs())
        out.push_back({level, level->unique(), level->stackHeightStart(), level->stackHeightSize(), level->fpDelta(),
                       level->ceilingPanelThickness()});
    return out;
}

bool FloorPropertiesController::_updateChangedLevelsInPlace(SceneNode* graph, AccessorDoc& accessor)
{
    const std::vector<BuiltLevel> now = _currentLevels();
    // The same levels in the same order, no copy shown by a preview of its own.
    if (!graph || !_copyPreviews.empty() || now.size() != _builtLevels.size())
        return false;
    const std::vector<EditingFloorStub*> levels = floorStubs();
    std::vector<EditingFloorStub*> changed;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i].unique != _builtLevels[i].unique)
            return false;
        if (!(now[i] == _builtLevels[i]))
            changed.push_back(levels[i]);
    }
    // A stair's flights and openings are sized to its storeys and the one above them: a change
    // there builds the stair anew, with the preview.
    const auto isChanged = [&](EditingFloorStub* level) {
        return level && std::find(changed.begin(), changed.end(), level) != changed.end();
    };
    for (EditingFloorStub* level : levels)
        for (DisplayingStub* stub : level->display().displayingStubs())
            if (auto* stair = dynamic_cast<DisplayingStairStub*>(stub)) {
                const std::vector<EditingFloorStub*> storeys = stair->stairPanelFloors();
                if (std::any_of(storeys.begin(), storeys.end(), isChanged) ||
                    (!storeys.empty() && isChanged(storeys.back()->overlyingLevel())))
                    return false;
            }
    graph->GetLock().LockWrite();
    for (EditingFloorStub* level : changed)
        level->display().doUpdateScreen(accessor, false);
    graph->GetLock().UnlockWrite();
    _levelsUpdatedInPlace += int(changed.size());
    _builtLevels = now;
    return true;
}

void FloorPropertiesController::destroyAndRebuildObject3D(AccessorDoc& accessor)
{
    if (_firstBuildDeferred) {
        _firstBuildDeferred = false;
        doConstructObjects3D(scene(), accessor);
        return;
    }
    // A rebuild asked for when nothing changed would build the same objects again: the materials
    // (the selection's highlight, which may have changed with it) are brought up to date instead.
    if (_assemblyContainer && _builtLevels == _currentLevels()) {
        doUpdateScreen_Materials(scene(), accessor);
        return;
    }
    GLListPanelController::destroyAndRebuildObject3D(accessor);
}

void FloorPropertiesController::doUpdateScreen_Materials(GLPanelScene* scene, AccessorDoc& accessor)
{
    SceneNode* graph = scene ? scene->sceneNode() : nullptr;
    if (!graph || !_assemblyContainer)
        return;
    // The materials follow the selected level and the two transparency preferences: when none of
    // them changed since the preview was built or last repainted, it shows them already.
    const QString state = _materialsState();
    if (state == _materialsShown)
        return;
    _materialsShown = state;
    graph->GetLock().LockWrite();
    _assemblyContainer->UpdateMaterials(this, nullptr, &accessor);
    for (const auto& preview : _copyPreviews)
        preview->updateMaterials(preview->copy() == selectedLevel(), accessor);
    graph->GetLock().UnlockWrite();
    if (GLPanelGLView* view = glView())
        view->setNeedsDisplay(true);
}

